#include "tools/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tools/render/AudioFile.h"

namespace
{
TEST(Renderer, SetsParametersByHostNameAndText)
{
  render::Renderer r(48000.0, 128, 2);
  Ombrelnogpu& p = r.Plugin();
  std::string error;
  EXPECT_TRUE(r.Set("Saturation Mode", "crisp", error)) << error;
  EXPECT_EQ(p.mSatMode, kSatCrisp);
  EXPECT_EQ(p.mSaturators[1].mMode, kSatCrisp);
  EXPECT_TRUE(r.Set("Clip Ceiling", "-6", error)) << error;
  EXPECT_EQ(p.mClippers[0].mCeiling, 0.5);
  EXPECT_TRUE(r.Set("Mix", "dry", error)) << error;
  EXPECT_EQ(p.mMix, 0.0);
  EXPECT_TRUE(r.Set("OS Off/2x/4x", "4x", error)) << error;
  EXPECT_EQ(p.mOversampler.mFactor, 4);
  EXPECT_GT(r.Latency(), 0);

  EXPECT_FALSE(r.Set("Saturation Mode", "fuzzy", error));
  EXPECT_EQ(p.mSatMode, kSatCrisp);
  EXPECT_FALSE(r.Set("No Such Knob", "1", error));
  EXPECT_NE(error.find("No Such Knob"), std::string::npos);
}

TEST(Renderer, RendersAFileRoundTrip)
{
  const auto dir = std::filesystem::temp_directory_path() / "omb_render_test";
  std::filesystem::create_directories(dir);
  const std::string in = (dir / "in.wav").string(), out = (dir / "out.wav").string();

  render::Audio signal = render::GenerateTestSignal(8000.0);
  std::string error, note;
  ASSERT_TRUE(render::WriteAudio(in, signal, error, note)) << error;

  render::Audio read;
  ASSERT_TRUE(render::ReadAudio(in, read, error)) << error;
  EXPECT_EQ(read.rate, 8000.0);
  ASSERT_EQ(read.channels.size(), 2u);
  ASSERT_EQ(read.Frames(), signal.Frames());

  // Mix 0 renders the input back.
  render::Renderer r(read.rate, 100, 2);
  ASSERT_TRUE(r.Set("Mix", "0", error)) << error;
  const render::Audio rendered = r.Render(read);
  ASSERT_TRUE(render::WriteAudio(out, rendered, error, note)) << error;
  render::Audio back;
  ASSERT_TRUE(render::ReadAudio(out, back, error)) << error;
  ASSERT_EQ(back.Frames(), signal.Frames());
  for (size_t i = 0; i < back.Frames(); i += 97) EXPECT_NEAR(back.channels[1][i], signal.channels[1][i], 1e-6);

  EXPECT_FALSE(render::ReadAudio((dir / "missing.wav").string(), back, error));
  EXPECT_FALSE(render::WriteAudio((dir / "out.xyz").string(), signal, error, note));
  std::filesystem::remove_all(dir);
}
} // namespace
