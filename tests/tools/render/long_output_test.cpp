// A WAV render past 4 GiB is RF64, whose sizes are 64-bit, and reads back whole: 95 minutes of
// 96 kHz stereo from a sparse input (a header over a hole), so only the output's 4.4 GB are
// written. The formats that cannot become RF64 are checked in the failure table, with their
// limit made small.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"

namespace
{
namespace fs = std::filesystem;

void Put(std::ofstream& f, uint32_t v, int bytes)
{
  for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

TEST(LongOutput, AWavPast4GiBIsRf64AndReadsBackWhole)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "minutes under a sanitizer; the normal build runs it";
#endif
  if (!std::string(OMB_TOOL_EMULATOR).empty()) GTEST_SKIP() << "hours under an emulator; the native build runs it";
  testsupport::TempFolder dir;
  constexpr uintmax_t kRoom = uintmax_t{10} << 30;
  std::error_code ec;
  if (fs::space(dir.Path(), ec).available < kRoom) GTEST_SKIP() << "needs 10 GB free in " << dir.Path();

  constexpr uint32_t kFrames = 547200000, kRate = 96000;
  constexpr uint32_t kData = kFrames * 4; // 16-bit stereo: 2.19 GB of hole
  const std::string in = dir / "long.wav", out = dir / "out.wav";
  {
    std::ofstream f(in, std::ios::binary);
    f << "RIFF";
    Put(f, 36 + kData, 4);
    f << "WAVEfmt ";
    for (const auto& [v, n] : {std::pair{16u, 4}, {1u, 2}, {2u, 2}, {kRate, 4}, {kRate * 4, 4}, {4u, 2}, {16u, 2}})
      Put(f, v, n);
    f << "data";
    Put(f, kData, 4);
  }
  fs::resize_file(in, 44 + uintmax_t{kData});

  const auto run = rendertest::RunTool({in, out, "--quiet", "--block", "65536"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_GT(fs::file_size(out), uintmax_t{1} << 32);
  SF_INFO info{};
  SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.format, SF_FORMAT_RF64 | SF_FORMAT_FLOAT);
  EXPECT_EQ(info.frames, sf_count_t{kFrames});
  // The last frames are there, where a wrapped 32-bit size would have cut the file short.
  float last[2 * 16] = {1.0f};
  ASSERT_EQ(sf_seek(file, kFrames - 16, SEEK_SET), sf_count_t{kFrames - 16});
  EXPECT_EQ(sf_readf_float(file, last, 16), 16);
  EXPECT_EQ(last[0], 0.0f);
  sf_close(file);
}
} // namespace
