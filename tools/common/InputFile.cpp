/*
 * Validates a path named on a command line and reads it whole under a byte cap. CheckInputFile
 * classifies the path from its file status, without opening it. ReadInputFile runs that check and
 * then reads the file, turning each failure into a message that names the file and its role.
 */
#include "tools/common/InputFile.h"

#include <filesystem>

#include "platform/os/Files.h"

namespace tools
{
bool CheckInputFile(const std::string& path, const std::string& what, size_t maxBytes, std::string& error)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code overloads do not throw. A path that cannot be found gives a status for which
  // exists is false.
  const fs::file_status status = fs::status(path, ec);
  const std::string head = "cannot read the " + what + " " + path + ": ";
  if (!fs::exists(status))
    error = head + "no such file";
  else if (fs::is_directory(status))
    error = head + "it is a folder";
  else if (!fs::is_regular_file(status))
    error = head + "it is not a regular file";
  else if (const auto size = fs::file_size(path, ec); !ec && size > maxBytes)
    error = head + "it is larger than " + std::to_string(maxBytes) + " bytes";
  else
    return true;
  return false;
}

bool ReadInputFile(const std::string& path, const std::string& what, size_t maxBytes, std::string& bytes,
                   std::string& error)
{
  if (!CheckInputFile(path, what, maxBytes, error)) return false;
  // The cap is applied again during the read, because the file can change between the check and
  // the read.
  switch (os::ReadWholeFile(path, maxBytes, bytes))
  {
    case os::ReadResult::kOk: return true;
    case os::ReadResult::kTooLarge:
      error = "cannot read the " + what + " " + path + ": it is larger than " + std::to_string(maxBytes) + " bytes";
      return false;
    // Any other result gives a message without a reason.
    default: error = "cannot read the " + what + " " + path; return false;
  }
}
} // namespace tools
