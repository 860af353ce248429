/*
 * Turns a channel I/O string into configurations: each whitespace-separated token splits at its
 * first '-' into input and output sides, and each side splits at '.' into per-bus channel counts.
 */
#include "platform/iplug/IPlugChannelIO.h"

#include <sstream>
#include <string>

namespace iplug
{
namespace
{
bool ParseBuses(const std::string& side, std::vector<int>& buses)
{
  std::istringstream in(side);
  std::string bus;
  while (std::getline(in, bus, '.'))
  {
    // Only one to three digits are allowed, so stoi cannot throw; an empty bus, as in "1..2",
    // fails the whole side.
    if (bus.empty() || bus.size() > 3 || bus.find_first_not_of("0123456789") != std::string::npos) return false;
    buses.push_back(std::stoi(bus));
  }
  return !buses.empty();
}
} // namespace

std::vector<IOConfig> ParseChannelIOStr(const char* str)
{
  std::vector<IOConfig> configs;
  std::istringstream in(str ? str : "");
  std::string token;
  while (in >> token)
  {
    const size_t dash = token.find('-');
    if (dash == std::string::npos) continue;
    IOConfig config;
    if (ParseBuses(token.substr(0, dash), config.inBuses) && ParseBuses(token.substr(dash + 1), config.outBuses))
      configs.push_back(std::move(config));
  }
  return configs;
}
} // namespace iplug
