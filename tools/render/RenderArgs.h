#pragma once

#include <string>
#include <utility>
#include <vector>

namespace render
{
constexpr int kDefaultBlock = 512;
constexpr int kMaxBlock = 1 << 20;
constexpr double kDefaultRate = 48000.0;

struct RenderArgs
{
  std::string input;  // "-" generates a test signal
  std::string output;
  std::vector<std::pair<std::string, std::string>> settings; // host name, value text
  double rate = 0.0;  // 0: the file's rate (or kDefaultRate for a generated signal)
  int block = kDefaultBlock;
};

// Parses the command line (without the program name). On failure returns false with a message.
bool ParseArgs(const std::vector<std::string>& args, RenderArgs& out, std::string& error);

const char* Usage();
} // namespace render
