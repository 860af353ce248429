#pragma once

#include <vector>

namespace iplug
{
// One channel configuration of the channel I/O string: channel count per input and output bus.
struct IOConfig
{
  std::vector<int> inBuses;
  std::vector<int> outBuses;
};

// Parses "1-1 2-2": configurations separated by spaces, inputs and outputs by '-', buses of one
// side by '.'. A configuration that does not parse is skipped.
std::vector<IOConfig> ParseChannelIOStr(const char* str);
} // namespace iplug
