#include "tools/render/SoundFileWriter.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace render
{
namespace
{
namespace fs = std::filesystem;

SNDFILE* Handle(void* file) { return static_cast<SNDFILE*>(file); }

// A new, empty, hidden file beside `path`; "" when none can be made there.
std::string CreateTempFileBeside(const std::string& path)
{
  const fs::path target(path);
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt)
  {
    // Appended piece by piece: g++ 12 at -O3 warns falsely about "." + a temporary string.
    std::string name = ".";
    name += target.filename().string();
    name += ".render-";
    name += std::to_string(random());
    const fs::path temp = target.parent_path() / name;
    // "x": fails when the name exists, so no other file is ever taken over.
    if (std::FILE* f = std::fopen(temp.c_str(), "wbx"))
    {
      std::fclose(f);
      return temp.string();
    }
    std::error_code ec;
    if (!fs::exists(temp, ec)) return "";
  }
  return "";
}
} // namespace

SoundFileWriter::~SoundFileWriter() { Discard(); }

bool SoundFileWriter::Open(const std::string& path, const OutputFormat& format, int rate, int channels,
                           std::string& error)
{
  Discard();
  if (!CanWrite(format, rate, channels))
  {
    error = "libsndfile cannot write " + format.name + " at " + std::to_string(rate) + " Hz with " +
            std::to_string(channels) + " channel(s)";
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(path, ec))
  {
    error = "cannot write " + path + ": it is a folder";
    return false;
  }
  mTempPath = CreateTempFileBeside(path);
  if (mTempPath.empty())
  {
    error = "cannot write in the folder of " + path;
    return false;
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format.format;
  mFile = sf_open(mTempPath.c_str(), SFM_WRITE, &info);
  if (!mFile)
  {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    Discard();
    return false;
  }
  // Integer samples clip at full scale instead of wrapping.
  sf_command(Handle(mFile), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  mPath = path;
  mFormat = format;
  mChannels = channels;
  mClipped = 0;
  return true;
}

bool SoundFileWriter::Write(const double* interleaved, int64_t frames, std::string& error)
{
  if (mFormat.integer)
  {
    const int64_t samples = frames * mChannels;
    for (int64_t i = 0; i < samples; ++i)
      if (std::fabs(interleaved[i]) > 1.0) ++mClipped;
  }
  if (sf_writef_double(Handle(mFile), interleaved, frames) != frames)
  {
    error = "cannot write the samples of " + mPath + ": " + sf_strerror(Handle(mFile));
    return false;
  }
  return true;
}

bool SoundFileWriter::Commit(std::string& error)
{
  sf_write_sync(Handle(mFile));
  const int closed = sf_close(Handle(mFile));
  mFile = nullptr;
  std::error_code ec;
  if (closed == 0) fs::rename(mTempPath, mPath, ec);
  if (closed != 0 || ec)
  {
    error = "cannot write " + mPath + (ec ? ": " + ec.message() : std::string());
    Discard();
    return false;
  }
  mTempPath.clear();
  return true;
}

void SoundFileWriter::Discard()
{
  if (mFile) sf_close(Handle(mFile));
  mFile = nullptr;
  if (!mTempPath.empty())
  {
    std::error_code ec;
    fs::remove(mTempPath, ec);
  }
  mTempPath.clear();
}
} // namespace render
