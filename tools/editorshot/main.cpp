/*
 * Runs editorshot from the command line. It parses the arguments, builds the audio and drives a
 * ShotSession through its steps in a fixed order. Sets come before SetAudio, SetAudio comes before
 * OpenEditor, and the opening audio plays before the events. The dump is written before the PNG.
 * Exit status is 2 for a bad command line, audio spec, set or event, and 1 when the editor, audio
 * playback or an output file fails.
 */
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tools/editorshot/ShotArgs.h"
#include "tools/editorshot/ShotSession.h"

namespace
{
const char* const kUsage =
  "usage: editorshot OUT.png [--dump OUT.txt] [--set \"Name=value\"]... [--outputs 1|2] [--rate R]\n"
  "                  [--audio sine:AMP[:FREQ]|FILE] [--seconds T] [--do \"EVENT\"]...\n"
  "       editorshot --help\n";

const char* const kHelp =
  "\n"
  "Opens the Ombrelnogpu editor headless with the plug-in in-process, plays T seconds of audio\n"
  "(a stereo sine, 1 kHz unless FREQ is given, or a sound file; silence at 48 kHz without --audio)\n"
  "in 20 ms slices, each followed by an idle tick, then the events, and writes the editor as a PNG.\n"
  "\n"
  "events, in editor pixels: hover|press|release|click|dblclick X Y, drag X0 Y0 X1 Y1, wheel X Y D,\n"
  "  pick N or N/M (a row of the open menu), escape, tick [N], automate Name=value, audio T,\n"
  "  host-bypass 0|1, close, open\n"
  "--dump lists the controls, the scale and cursor, an open menu, opened links, every parameter\n"
  "change and the meters.\n"
  "\n"
  "Exit status: 0 done, 1 the editor or a file failed, 2 a bad command line or event.\n";

// Prints the message with the tool's prefix to stderr and returns the code for main to return.
int Fail(const std::string& error, int code)
{
  std::fprintf(stderr, "editorshot: %s\n", error.c_str());
  return code;
}
} // namespace

// Opens the editor headless with the plug-in in-process, plays the audio and the events, and
// writes the picture at the editor's scale, and the dump when asked.
int main(int argc, char** argv)
{
  ShotArgs args;
  std::string error;
  // argv[0] is left out of the parsed words.
  if (!ParseShotArgs(std::vector<std::string>(argv + 1, argv + argc), args, error))
  {
    std::fprintf(stderr, "editorshot: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (args.help)
  {
    // Help goes to stdout and exits with 0 without opening anything.
    std::printf("%s%s", kUsage, kHelp);
    return 0;
  }
  std::unique_ptr<ShotAudio> audio =
    args.audio.empty() ? ShotAudio::Silence(args.rate) : ShotAudio::Open(args.audio, args.rate, error);
  if (!audio) return Fail(error, 2);

  ShotSession session;
  for (const std::string& set : args.sets)
    if (!session.Set(set, error)) return Fail(error, 2);
  session.SetAudio(std::move(audio), args.outputs);
  if (!session.OpenEditor()) return Fail("the editor did not open", 1);
  if (args.seconds > 0.0 && !session.PlayAudio(args.seconds, error)) return Fail(error, 1);
  for (const std::string& event : args.events)
    if (!session.Do(event, error)) return Fail(error, 2);
  if (!args.dump.empty())
  {
    std::ofstream dump(args.dump);
    dump << session.Dump();
    // The stream is checked after the write, so a failed open and a failed write are both
    // reported.
    if (!dump) return Fail("cannot write " + args.dump, 1);
  }
  if (!session.WritePNG(args.png)) return Fail("cannot write " + args.png + " (is the editor closed?)", 1);
  return 0;
}
