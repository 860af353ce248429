/*
 * Checks that the built VST 2 plug-in processes audio consistently across its entry points: float
 * against double, long host blocks against short ones, accumulating against replacing, host
 * bypass, and null buffers. It also checks that invalid block sizes and sample rates are refused.
 * Each test compares the fixture's plug with a second instance from Make or Create, both fed the
 * same deterministic stereo input from Sine or Impulse, so any difference comes from the path
 * under test.
 */
#include <cmath>

#include "tests/vst2/Vst2Fixture.h"

namespace
{
// Channel 0 is a 0.5-amplitude sine advancing 0.05 rad per frame and channel 1 a 0.3-amplitude
// cosine at 0.031 rad, so the two channels never carry the same samples.
std::vector<std::vector<float>> Sine(int frames)
{
  std::vector<std::vector<float>> in(2, std::vector<float>(static_cast<size_t>(frames)));
  for (int i = 0; i < frames; ++i)
  {
    in[0][static_cast<size_t>(i)] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    in[1][static_cast<size_t>(i)] = 0.3f * std::cos(0.031f * static_cast<float>(i));
  }
  return in;
}
} // namespace

TEST_F(Vst2Test, FloatAndDoubleProcessingAgree)
{
  // A fresh instance, so both renders start from the same untouched state.
  auto other = Make();
  ASSERT_NE(other, nullptr);
  const auto in = Sine(3000);
  const auto outFloat = plug->Render(in);
  std::vector<std::vector<double>> inDouble(2);
  // Widening float to double is exact, so both instances see identical sample values.
  for (size_t c = 0; c < 2; ++c) inDouble[c].assign(in[c].begin(), in[c].end());
  const auto outDouble = other->RenderDouble(inDouble);
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < in[c].size(); ++i)
      ASSERT_NEAR(outFloat[c][i], outDouble[c][i], 1e-6) << c << ":" << i;
}

// A host may pass more frames than it announced; they are processed in pieces.
TEST_F(Vst2Test, BlocksLongerThanAnnouncedMatchShortBlocks)
{
  vst2host::HostInfo info;
  info.productName = "host";
  info.blockSize = 4096;
  // Built with a 4096-frame host block; the calls below then set the rate, announce 512, and
  // resume, in that order.
  auto longBlocks = vst2host::Vst2Instance::Create(BuiltLibrary(), info);
  ASSERT_NE(longBlocks, nullptr);
  longBlocks->Open();
  longBlocks->Dispatch(vst2::kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  longBlocks->Dispatch(vst2::kEffSetBlockSize, 0, 512); // announces 512, then sends 4096
  longBlocks->Dispatch(vst2::kEffMainsChanged, 0, vst2::kResume);
  const auto in = Sine(8192);
  const auto a = plug->Render(in);
  const auto b = longBlocks->Render(in);
  EXPECT_EQ(a, b);
}

TEST_F(Vst2Test, AccumulatingProcessAddsToTheOutput)
{
  auto other = Make();
  const auto in = Sine(512);
  // The replacing output of an identical fresh instance is the reference; accumulating process
  // must add it onto the 1.0 already in out.
  const auto replaced = other->Render(in);
  std::vector<std::vector<float>> out(2, std::vector<float>(512, 1.0f));
  float* ins[2] = {const_cast<float*>(in[0].data()), const_cast<float*>(in[1].data())};
  float* outs[2] = {out[0].data(), out[1].data()};
  plug->Effect().process(&plug->Effect(), ins, outs, 512);
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < 512; ++i) ASSERT_FLOAT_EQ(out[c][i], 1.0f + replaced[c][i]);
}

TEST_F(Vst2Test, BadBlockSizesAndRatesAreRefused)
{
  // Zero, negative, and 2^(bits-2) frames (2^62 on a 64-bit build) must each return 0.
  for (intptr_t frames : {intptr_t{0}, intptr_t{-4}, intptr_t{1} << (sizeof(intptr_t) * 8 - 2)})
    EXPECT_EQ(plug->Dispatch(vst2::kEffSetBlockSize, 0, frames), 0) << frames;
  // Up to twice the highest rate interfaces offer; beyond that the meters' windows alone would
  // take gigabytes.
  for (float rate : {768000.0f, 1536000.0f, 48000.0f})
    EXPECT_EQ(plug->Dispatch(vst2::kEffSetSampleRate, 0, 0, nullptr, rate), 1) << rate;
  // 1536001 is the first whole rate above the accepted 1536000 limit.
  for (float rate : {0.0f, -48000.0f, std::nanf(""), INFINITY, 1536001.0f, 1e7f, 1e9f})
    EXPECT_EQ(plug->Dispatch(vst2::kEffSetSampleRate, 0, 0, nullptr, rate), 0) << rate;
  // Still processing as before.
  const auto out = plug->Render(Sine(1024));
  for (const auto& ch : out)
    for (float v : ch) ASSERT_TRUE(std::isfinite(v));
}

TEST_F(Vst2Test, HostBypassPassesTheInputThroughDelayedByTheLatency)
{
  plug->SetBypass(true);
  const auto in = Impulse(4096, 100);
  const auto out = plug->Render(in);
  // With the impulse at frame 100, the output's impulse sits at frame 100 + delay and the first
  // delay frames are zero.
  const size_t delay = static_cast<size_t>(plug->InitialDelay());
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < in[c].size(); ++i)
      ASSERT_EQ(out[c][i], i >= delay ? in[c][i - delay] : 0.0f) << c << ":" << i;
}

TEST_F(Vst2Test, NullBuffersAreIgnored)
{
  float* none[2] = {nullptr, nullptr};
  // Nothing is checked here; the test passes as long as none of these calls crashes.
  plug->Effect().processReplacing(&plug->Effect(), none, none, 64);
  plug->Effect().processReplacing(&plug->Effect(), nullptr, nullptr, 64);
  double* noneD[2] = {nullptr, nullptr};
  plug->Effect().processDoubleReplacing(&plug->Effect(), noneD, noneD, 64);
}
