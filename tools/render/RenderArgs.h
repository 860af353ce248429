#pragma once

#include <string>
#include <utility>
#include <vector>

namespace render
{
constexpr int kDefaultBlock = 512;
constexpr int kMaxBlock = 1 << 16; // the largest block the VST 2 library takes
constexpr double kDefaultRate = 48000.0;

enum class Action
{
  kRender,
  kHelp,
  kListParams,
};

struct RenderArgs
{
  Action action = Action::kRender;
  std::string input;  // a file, or "-" for a WAV stream on standard input; empty with a signal
  std::string signal; // "sweep", "sine" or "noise": a generated input instead of a file
  std::string output;
  std::vector<std::pair<std::string, std::string>> settings; // host name, value text
  double rate = 0.0; // the generated signal's rate; 0 for kDefaultRate
  int block = kDefaultBlock;
  bool align = true;
  bool quiet = false;
  std::string format;  // libsndfile container name, overriding the output's extension
  std::string subtype; // libsndfile sample format name
  std::string preset;   // a preset file to start from, "" for none
  bool defaultPreset = true; // start from the user's default preset when there is one
};

// Parses the command line (without the program name). On failure returns false with a message.
bool ParseArgs(const std::vector<std::string>& args, RenderArgs& out, std::string& error);

// The text of --help.
const char* Usage();
} // namespace render
