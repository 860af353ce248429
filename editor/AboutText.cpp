/*
 * Builds the about box text. The product name and version come from the configuration; the build
 * facts, host, channels, delay, rate and block size come from the given facts. Fixed trademark
 * lines close it. Numeric lines go through a small printf-style helper.
 */
#include "editor/AboutText.h"

#include <cstdio>

#include "plugin/Config.h"

namespace
{
template <class... Args>
std::string Line(const char* format, Args... args)
{
  // snprintf always terminates the buffer, so a line longer than 255 characters is cut rather than
  // overrunning it.
  char buf[256];
  std::snprintf(buf, sizeof(buf), format, args...);
  return std::string(buf) + "\n";
}
} // namespace

std::string AboutText(const AboutFacts& f)
{
  // Latency is in samples, so 441 samples at 44100 Hz gives 10.0 ms. A zero or negative rate gives
  // 0 ms instead of a division by zero.
  const double delayMs = f.sampleRate > 0.0 ? f.latency * 1000.0 / f.sampleRate : 0.0;
  std::string text;
  text += std::string("Manufacturer: ") + config::kMfrName + "\n";
  text += std::string("Plugin name: ") + config::kPluginName + "\n";
  text += std::string("Version: ") + config::kVersionText + "\n";
  text += std::string("Build date: ") + f.build.date + "\n";
  text += std::string("Build time: ") + f.build.time + "\n";
  text += "\n";
  text += std::string("Format: ") + f.build.format + " " + f.build.arch + " (INTEL, CAIRO, CPU)\n";
  text += "Host: " + f.host + "\n";
  // Connected inputs and outputs come first, then in brackets the largest the configurations
  // allow, e.g. "2-2 (2-2)".
  text += Line("Channels: %d-%d (%d-%d)", f.inConnected, f.outConnected, f.maxIn, f.maxOut);
  text += Line("Plugin delay: %d smp (%.1lf ms)", f.latency, delayMs);
  text += Line("Sample Rate: %.2lf Hz", f.sampleRate);
  text += Line("Block Size: %d smp", f.blockSize);
  text += "\n";
  text += "Trademarks:\nVST/VST3: Steinberg Media Technologies GmbH\nAAX: Avid Technology Inc.\nAU: Apple Inc.\n";
  return text;
}
