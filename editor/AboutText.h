#pragma once

#include <string>

#include "editor/BuildFacts.h"

// Everything the about box tells.
struct AboutFacts
{
  BuildFacts build;
  std::string host;
  int inConnected = 0, outConnected = 0, maxIn = 0, maxOut = 0;
  int latency = 0;
  double sampleRate = 0.0;
  int blockSize = 0;
};

// The about box's seventeen lines, each ending in a line break.
std::string AboutText(const AboutFacts& facts);
