#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tools/editorshot/ShotSession.h"

namespace
{
int Usage(const std::string& error)
{
  std::fprintf(stderr, "editor-render: %s\nusage: editor-render [--state STATEFILE] [--scale S] [--hit X,Y]... OUT.png\n",
               error.c_str());
  return 2;
}
} // namespace

// editor-render [--state STATEFILE] [--scale S] [--hit X,Y]... OUT.png
// The editor of a saved state (the plug-in's state block, bare or as a VST 2 program chunk),
// drawn headless at the scale (the state's GUI Scale when none is given) and written as a PNG.
// Prints the window size, and for each --hit (editor pixels) what a press there reaches.
int main(int argc, char** argv)
{
  std::string statePath, scale, png;
  std::vector<std::string> hitTexts;
  std::vector<std::pair<float, float>> hits;
  for (int i = 1; i < argc; ++i)
  {
    const std::string a = argv[i];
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
    std::ifstream in(statePath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return Usage("cannot read " + statePath);
    if (bytes.empty()) return Usage("empty or missing state file " + statePath);
    if (!session.Restore(bytes, error)) return Usage(statePath + ": " + error);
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
