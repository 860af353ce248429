#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/InputFile.h"
#include "tools/editorshot/ShotSession.h"

namespace
{
const char* const kUsage = "usage: editor-render [--state FILE] [--scale S] [--hit X,Y]... OUT.png\n"
                           "       editor-render --help\n";

// A state block is a few kilobytes; a preset file is bounded as the plug-in bounds it.
constexpr size_t kMaxStateBytes = size_t{1} << 20;

int Usage(const std::string& error)
{
  std::fprintf(stderr, "editor-render: %s\n%s", error.c_str(), kUsage);
  return 2;
}

// A preset file is XML text; a state block is binary and starts with its version.
bool IsPresetText(const std::string& bytes)
{
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string::npos && bytes[first] == '<';
}
} // namespace

// editor-render [--state FILE] [--scale S] [--hit X,Y]... OUT.png
// The editor of a saved state (the plug-in's state block, bare or as a VST 2 program chunk, or a
// preset file), drawn headless at the scale (the state's GUI Scale when none is given) and
// written as a PNG. Prints the window size, and for each --hit (editor pixels) what a press
// there reaches.
int main(int argc, char** argv)
{
  std::string statePath, scale, png;
  std::vector<std::string> hitTexts;
  std::vector<std::pair<float, float>> hits;
  for (int i = 1; i < argc; ++i)
  {
    const std::string a = argv[i];
    if (a == "-h" || a == "--help")
    {
      std::printf("%s\nDraws the Ombrelnogpu editor headless for a saved state or a preset file (the\n"
                  "built-in defaults without --state) at scale S (0.5 to 3; the state's GUI Scale\n"
                  "when not given) and writes it as OUT.png. Prints the window size and, for each\n"
                  "--hit (editor pixels), the control a press there reaches.\n\n"
                  "Exit status: 0 done, 1 the editor or OUT failed, 2 a bad command line or state.\n",
                  kUsage);
      return 0;
    }
    if ((a == "--state" || a == "--scale" || a == "--hit") && i + 1 >= argc) return Usage(a + " needs a value");
    if (a == "--state")
      statePath = argv[++i];
    else if (a == "--hit")
    {
      float x = 0.f, y = 0.f;
      hitTexts.push_back(argv[++i]);
      if (!ParsePoint(hitTexts.back(), x, y)) return Usage("--hit wants X,Y, not \"" + hitTexts.back() + "\"");
      hits.emplace_back(x, y);
    }
    else if (a == "--scale")
      scale = argv[++i];
    else if (a.rfind("--", 0) == 0)
      return Usage("unknown option " + a);
    else if (png.empty())
      png = a;
    else
      return Usage("more than one output file: " + a);
  }
  if (png.empty()) return Usage("no output file");

  ShotSession session;
  std::string error;
  if (!statePath.empty())
  {
    std::string bytes;
    if (!tools::ReadInputFile(statePath, "state", kMaxStateBytes, bytes, error)) return Usage(error);
    if (bytes.empty()) return Usage("the state file " + statePath + " is empty");
    const bool read = IsPresetText(bytes) ? session.LoadPreset(statePath, error)
                                          : session.Restore(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
    if (!read) return Usage(statePath + ": " + error);
  }
  if (!scale.empty() && !session.Set("GUI Scale=" + scale, error)) return Usage(error);
  if (!session.OpenEditor())
  {
    std::fprintf(stderr, "editor-render: the editor did not open\n");
    return 1;
  }
  // A host's idle ticks bring the meter readouts to what they show at rest before anyone looks.
  if (!session.Do("tick 2", error)) return Usage(error);
  // Every point is checked before anything is written.
  std::vector<std::string> hitLines(hits.size());
  for (size_t i = 0; i < hits.size(); ++i)
    if (!session.Hit(hits[i].first, hits[i].second, hitLines[i], error))
      return Usage("--hit " + hitTexts[i] + ": " + error);
  if (!session.WritePNG(png))
  {
    std::fprintf(stderr, "editor-render: cannot write %s\n", png.c_str());
    return 1;
  }
  int width = 0, height = 0;
  session.WindowSize(width, height);
  std::printf("window %d x %d\n", width, height);
  for (size_t i = 0; i < hits.size(); ++i) std::printf("hit %s %s\n", hitTexts[i].c_str(), hitLines[i].c_str());
  return 0;
}
