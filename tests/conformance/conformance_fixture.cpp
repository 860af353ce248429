/*
 * Shared helpers for the conformance tests: they load the VST 2 library, create and start
 * instances, set parameters by their text, build test signals and drive processReplacing block by
 * block. Start goes through Library, so all instances in a test program come from one load.
 * Process is how audio reaches the plug-in here, and it counts only the allocations made during
 * each processReplacing call.
 */
#include "tests/conformance/ConformanceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/formats/vst2/VstAbi.h"
#include "tests/support/AllocationCounter.h"

namespace conformance
{
using testsupport::AllocationWindow;
vst2host::Vst2Library& Library()
{
  // A function-local static is initialised once, even when several threads call Library at the
  // same time. A failed load is reported as a test failure, but the unloaded library is still
  // returned.
  static vst2host::Vst2Library library = [] {
    vst2host::Vst2Library lib;
    if (!lib.Load(OMB_VST2_LIBRARY)) ADD_FAILURE() << lib.Error();
    return lib;
  }();
  return library;
}

std::unique_ptr<vst2host::Vst2Instance> Start(double rate, int announcedBlock, const std::string& host)
{
  vst2host::HostInfo info;
  info.productName = host;
  info.sampleRate = rate;
  info.blockSize = announcedBlock;
  auto plug = vst2host::Vst2Instance::Create(Library(), info);
  if (!plug) return nullptr;
  plug->Open();
  plug->Start();
  return plug;
}

void Set(vst2host::Vst2Instance& plug, int param, const char* text)
{
  // Dispatch takes a writable pointer, so the text is copied first. A return of 1 means the
  // plug-in accepted the text.
  std::string copy = text;
  EXPECT_EQ(plug.Dispatch(vst2::kEffString2Parameter, param, 0, copy.data()), 1)
    << "parameter " << param << " refused \"" << text << "\"";
}

const char* OversamplingText(int factorIndex)
{
  static const char* const kTexts[] = {"off", "2x", "4x"};
  // Takes 0, 1 or 2 only.
  return kTexts[factorIndex];
}

void Colour(vst2host::Vst2Instance& plug)
{
  Set(plug, kInputTrim, "3");
  Set(plug, kSatOn, "on");
  Set(plug, kSatMode, "warm");
  Set(plug, kSatStages, "3");
  Set(plug, kSatEven, "40");
  Set(plug, kSatOdd, "60");
  Set(plug, kClipOn, "on");
  Set(plug, kClipCeiling, "-3");
}

Planar Tones(int frames, double rate)
{
  Planar out(2, std::vector<float>(static_cast<size_t>(frames)));
  constexpr double kTwoPi = 6.283185307179586;
  for (int i = 0; i < frames; ++i)
  {
    const double t = i / rate;
    const double swell = 0.5 + 0.5 * std::sin(kTwoPi * 3.0 * t);
    out[0][static_cast<size_t>(i)] = static_cast<float>(0.5 * swell * std::sin(kTwoPi * 440.0 * t));
    out[1][static_cast<size_t>(i)] = static_cast<float>(0.5 * swell * std::sin(kTwoPi * 1234.5 * t + 1.0));
  }
  return out;
}

Planar Process(vst2host::Vst2Instance& plug, const Planar& input, const std::vector<int>& blocks, long* allocations)
{
  vst2::AEffect& effect = plug.Effect();
  const size_t frames = input[0].size();
  // processReplacing takes non-const input pointers, so the caller's input is copied.
  Planar in = input;
  Planar out(2, std::vector<float>(frames, 0.0f));
  size_t next = 0;
  for (size_t start = 0; start < frames;)
  {
    // Block sizes are cycled, and the last block is cut to what is left. For example, 300 frames
    // with blocks {128} go in as 128, 128 and 44.
    const size_t n = std::min(static_cast<size_t>(blocks[next++ % blocks.size()]), frames - start);
    float* ins[2] = {in[0].data() + start, in[1].data() + start};
    float* outs[2] = {out[0].data() + start, out[1].data() + start};
    {
      AllocationWindow window;
      effect.processReplacing(&effect, ins, outs, static_cast<int32_t>(n));
      if (allocations) *allocations += window.Count();
    }
    start += n;
  }
  return out;
}

std::vector<int> RandomBlocks(int maxBlock, uint32_t seed)
{
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> size(1, maxBlock);
  std::vector<int> blocks(257);
  for (int& b : blocks) b = size(rng);
  return blocks;
}

bool IsSubnormal(float v) { return std::fpclassify(v) == FP_SUBNORMAL; }

size_t PeakIndex(const std::vector<float>& channel)
{
  size_t best = 0;
  // The strict comparison keeps the first index on ties, and an empty channel gives 0.
  for (size_t i = 1; i < channel.size(); ++i)
    if (std::fabs(channel[i]) > std::fabs(channel[best])) best = i;
  return best;
}
} // namespace conformance
