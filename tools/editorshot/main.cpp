#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/editorshot/ShotArgs.h"
#include "tools/editorshot/ShotSession.h"

// editorshot OUT.png [--dump OUT.txt] [--set "Name=value"]... [--do "EVENT"]...
// Opens the editor headless with the plug-in in-process, plays the events and writes the
// picture at the editor's scale, and the dump when asked.
int main(int argc, char** argv)
{
  ShotArgs args;
  std::string error;
  if (!ParseShotArgs(std::vector<std::string>(argv + 1, argv + argc), args, error))
  {
    std::fprintf(stderr, "editorshot: %s\nusage: editorshot OUT.png [--dump OUT.txt] [--set \"Name=value\"]... "
                         "[--do \"EVENT\"]...\n",
                 error.c_str());
    return 2;
  }
  ShotSession session;
  for (const std::string& set : args.sets)
    if (!session.Set(set, error))
    {
      std::fprintf(stderr, "editorshot: %s\n", error.c_str());
      return 2;
    }
  if (!session.OpenEditor())
  {
    std::fprintf(stderr, "editorshot: the editor did not open\n");
    return 1;
  }
  for (const std::string& event : args.events)
    if (!session.Do(event, error))
    {
      std::fprintf(stderr, "editorshot: %s\n", error.c_str());
      return 2;
    }
  if (!args.dump.empty())
  {
    std::ofstream dump(args.dump);
    dump << session.Dump();
    if (!dump)
    {
      std::fprintf(stderr, "editorshot: cannot write %s\n", args.dump.c_str());
      return 1;
    }
  }
  if (!session.WritePNG(args.png))
  {
    std::fprintf(stderr, "editorshot: cannot write %s (is the editor closed?)\n", args.png.c_str());
    return 1;
  }
  return 0;
}
