#pragma once

#include <cstdint>
#include <string>

#include "platform/os/FileWriter.h"
#include "tools/render/OutputFormat.h"

namespace render
{
// Writes a sound file as sox would, with os::FileWriter: through a link to its target, never over a
// file the user may not write, keeping the mode of the file it replaces. Where the folder allows
// it the samples go to a temporary file that only Commit renames over the target, so an existing
// file stays as it was until then and a writer that goes without Commit removes its temporary
// file. A device or FIFO is written into, never replaced, and so is a writable file in a folder
// that takes no new file.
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

  // What a render that stops before Commit leaves of the target, for its message.
  std::string Leftover() const;

  // Samples beyond full scale written to an integer format, and so clipped.
  int64_t Clipped() const { return mClipped; }

private:
  void Discard();

  void* mFile = nullptr;
  os::FileWriter mOut;
  std::string mPath;
  OutputFormat mFormat;
  int mChannels = 0;
  int64_t mClipped = 0;
};
} // namespace render
