#include "plugin/persistence/IMPlugPaths.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/os/DataFolder.h"
#include "platform/os/Files.h"
#include "plugin/FormatName.h"
#include "plugin/Ombrelnogpu.h"

namespace
{
constexpr const char* kDataFolderName = "Ombrelnogpu";
constexpr const char* kSettingsFileName = "plugin.ini";
// The settings file holds a handful of lines; anything this large is not ours.
constexpr size_t kMaxSettingsFileBytes = 1 << 20;
// Lines are read in pieces of at most this many bytes; each piece counts as a line.
constexpr size_t kMaxLinePiece = 2047;

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads "<key>=<blanks><sign><digits>" at the start of line; the rest is ignored. A number out
// of the int range yields none.
std::optional<int> ScanLine(std::string_view line, std::string_view key)
{
  if (line.substr(0, key.size()) != key) return std::nullopt;
  size_t i = key.size();
  if (i >= line.size() || line[i] != '=') return std::nullopt;
  ++i;
  while (i < line.size() && IsCSpace(line[i])) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return std::nullopt;
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int>::min())
                                 : static_cast<int64_t>(std::numeric_limits<int>::max());
  int64_t value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
  {
    value = value * 10 + (line[i] - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<int>(negative ? -value : value);
}
} // namespace

int ScanIniInt(std::string_view text, std::string_view key, int defaultValue)
{
  int result = defaultValue;
  size_t pos = 0;
  while (pos < text.size())
  {
    size_t len = 0;
    while (len < kMaxLinePiece && pos + len < text.size())
      if (text[pos + len++] == '\n') break;
    if (const auto v = ScanLine(text.substr(pos, len), key)) result = *v;
    pos += len;
  }
  return result;
}

void IMPlugPaths::InitPaths()
{
  mDataFolder.clear();
  mFormatDataFolder.clear();
  const std::string base = os::UserDataFolderBase();
  // Without a per-user folder there is nowhere to keep files: never fall back to the root.
  if (base.empty()) return;
  // On a fresh profile the base may be missing, and its parents with it.
  for (size_t slash = base.find(os::kPathSeparator, 1);; slash = base.find(os::kPathSeparator, slash + 1))
  {
    os::CreateFolderIfMissing(base.substr(0, slash));
    if (slash == std::string::npos) break;
  }

  mDataFolder = base + os::kPathSeparator + kDataFolderName;
  CreateFolderIfMissing(mDataFolder);
  mFormatDataFolder = mDataFolder + os::kPathSeparator + FormatName(mPlugin->GetAPI());
  CreateFolderIfMissing(mFormatDataFolder);
}

void IMPlugPaths::CreateFolderIfMissing(const std::string& path)
{
  // The outcome shows later, when files in the folder cannot be opened.
  if (!path.empty()) os::CreateFolderIfMissing(path);
}

int IMPlugPaths::GetIniInt(const char* /*section*/, const char* key, int defaultValue) const
{
  if (mDataFolder.empty() || !key) return defaultValue;
  std::string text;
  if (os::ReadWholeFile(mDataFolder + os::kPathSeparator + kSettingsFileName, kMaxSettingsFileBytes, text) !=
      os::ReadResult::kOk)
    return defaultValue;
  return ScanIniInt(text, key, defaultValue);
}
