#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/vst2host/Vst2Instance.h"
#include "tools/vst2host/Vst2Library.h"

// The built VST 2 library driven through its binary interface only, as a host drives it.
namespace conformance
{
using Planar = std::vector<std::vector<float>>;

// Loaded once per test program.
vst2host::Vst2Library& Library();

// A host the plug-in knows and reports its latency to at once (others hear of it at the next idle
// tick, from the plug-in's timer).
inline constexpr const char* kHost = "PreSonus Studio One";

// Created, opened, given the rate and announced block size, and resumed; null on failure.
std::unique_ptr<vst2host::Vst2Instance> Start(double rate = 48000.0, int announcedBlock = 512,
                                              const std::string& host = kHost);

// Host parameter indices the suite names.
enum Param : int
{
  kGUIScale = 0,
  kOversampling = 2,
  kBypass = 3,
  kClipOn = 4,
  kClipCeiling = 5,
  kMeterMode = 7,
  kSatOn = 15,
  kSatMode = 17,
  kSatStages = 18,
  kSatEven = 19,
  kSatOdd = 20,
  kSatFluctuation = 21,
  kInputTrim = 23,
  kMix = 29,
};

// Sets a parameter from its display text ("2x", "warm", "3"); fails the test when refused.
void Set(vst2host::Vst2Instance& plug, int param, const char* text);
// "off", "2x" or "4x" for 0, 1, 2.
const char* OversamplingText(int factorIndex);
// A chain with every stage doing work: input trim, "warm" saturation over three stages, the clipper.
void Colour(vst2host::Vst2Instance& plug);

// Stereo test signal: two tones at -6 dBFS with a slow swell, deterministic.
Planar Tones(int frames, double rate);

// Feeds `input` through processReplacing in blocks of the given sizes (cycled), optionally counting
// the allocations made inside each processing call. Returns the output; adds to *allocations.
Planar Process(vst2host::Vst2Instance& plug, const Planar& input, const std::vector<int>& blocks,
               long* allocations = nullptr);

// Block sizes between 1 and maxBlock, drawn from a fixed seed.
std::vector<int> RandomBlocks(int maxBlock, uint32_t seed);

bool IsSubnormal(float v);
// Index of the largest magnitude in a channel.
size_t PeakIndex(const std::vector<float>& channel);
} // namespace conformance
