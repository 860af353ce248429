#pragma once

#include <cstdint>
#include <string>

#include "tools/render/OutputFormat.h"

namespace render
{
// Writes a sound file through a temporary file in the target's folder, renamed over the target
// only by Commit: until then an existing file at the target stays as it was, and a writer that
// goes without Commit removes its temporary file.
class SoundFileWriter
{
public:
  SoundFileWriter() = default;
  ~SoundFileWriter();
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  bool Open(const std::string& path, const OutputFormat& format, int rate, int channels, std::string& error);
  bool Write(const double* interleaved, int64_t frames, std::string& error);
  bool Commit(std::string& error);

  // Samples beyond full scale written to an integer format, and so clipped.
  int64_t Clipped() const { return mClipped; }

private:
  void Discard();

  void* mFile = nullptr;
  std::string mPath, mTempPath;
  OutputFormat mFormat;
  int mChannels = 0;
  int64_t mClipped = 0;
};
} // namespace render
