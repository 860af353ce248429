#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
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
// that takes no new file. libsndfile writes through callbacks of ours, so every byte's fate is
// known: any failed write fails the commit, whatever libsndfile reports.
class SoundFileWriter
{
public:
  SoundFileWriter();
  ~SoundFileWriter();
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  // Once stop is raised no more is written, and Commit commits nothing.
  bool Open(const std::string& path, const OutputFormat& format, int rate, int channels, std::string& error,
            const std::atomic<bool>* stop = nullptr);
  bool Write(const double* interleaved, int64_t frames, std::string& error);
  bool Commit(std::string& error);

  // What a render that stops before a successful Commit leaves of the target, for its message.
  std::string Leftover() const;

  // Samples beyond full scale written to an integer format, and so clipped.
  int64_t Clipped() const { return mClipped; }

  struct Target; // the descriptor as libsndfile sees it

private:
  void Discard();

  void* mFile = nullptr;
  os::FileWriter mOut;
  std::unique_ptr<Target> mTarget;
  const std::atomic<bool>* mStop = nullptr;
  bool mInPlace = false;
  std::string mPath;
  OutputFormat mFormat;
  int mChannels = 0;
  int64_t mClipped = 0;
};
} // namespace render
