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
// file the user may not write, keeping the mode of the file it replaces. The samples go to a new
// file that only Commit gives the target's place (renamed over it, or copied into it), so an
// existing file stays as it was until then and a writer that goes without Commit leaves nothing.
// A device or FIFO is written into straight. libsndfile writes through callbacks of ours, so every
// byte's fate is known: any failed write fails the commit, whatever libsndfile reports. A format
// whose sizes are 32-bit fails before it passes 4 GiB; a WAV that would pass it is RF64.
class SoundFileWriter
{
public:
  SoundFileWriter();
  ~SoundFileWriter();
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  // OUT is path, or, where fd is not -1, that descriptor of this process itself (path unused):
  // written where its open file stands, never reopened by name. frames: the frames that will be
  // written, -1 when unknown. A length that the format cannot hold fails here. shown names the
  // target in messages. Once stop is raised no more is written, and Commit commits nothing.
  bool Open(const std::string& path, int fd, const std::string& shown, const OutputFormat& format, int rate,
            int channels, int64_t frames, std::string& error, const std::atomic<bool>* stop = nullptr);
  bool Write(const double* interleaved, int64_t frames, std::string& error);
  bool Commit(std::string& error);

  // What a render that stops before a successful Commit leaves of the target, for its message.
  std::string Leftover() const;

  // Samples beyond full scale written to an integer format, and so clipped.
  int64_t Clipped() const { return mClipped; }

  struct Target; // the descriptor as libsndfile sees it

private:
  void Discard();
  // What the file system said, with where the render goes first when that is not OUT's folder.
  std::string Reason(int error) const;

  void* mFile = nullptr;
  os::FileWriter mOut;
  std::unique_ptr<Target> mTarget;
  const std::atomic<bool>* mStop = nullptr;
  bool mInPlace = false;
  std::string mPath;
  OutputFormat mFormat;
  int mChannels = 0;
  int64_t mClipped = 0;
  std::string mTooLarge; // what to say when the render passes them
};
} // namespace render
