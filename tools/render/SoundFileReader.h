#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/os/FileIdentity.h"
#include "platform/os/InputPump.h"
#include "tools/render/AudioSource.h"

namespace render
{
// A sound file in any format libsndfile reads, recognised by its content; "-" reads standard input.
class SoundFileReader : public AudioSource
{
public:
  ~SoundFileReader() override;

  // Null with a message when the file cannot be read or has a channel count the plug-in does not
  // take. With stop, an input that may stall (a pipe) ends as soon as stop is raised.
  static std::unique_ptr<SoundFileReader> Open(const std::string& path, std::string& error,
                                               const std::atomic<bool>* stop = nullptr);

  int Channels() const override { return mChannels; }
  double Rate() const override { return mRate; }
  int64_t Frames() const override { return mFrames; }
  // Up to `frames` frames; what decoded before a decoding error comes first, the error next time.
  int64_t Read(double* interleaved, int64_t frames) override;

  // The container and sample format, as libsndfile describes them ("WAV (Microsoft), 24 bit").
  const std::string& Description() const { return mDescription; }
  // The length the file's header promises, in frames, when the file holds less (a cut-off
  // download or copy); -1 when the header and the file agree or the header says nothing.
  int64_t PromisedFrames() const { return mPromised; }
  // The file being read (also standard input's), to refuse writing over it.
  const os::FileIdentity& Identity() const { return mIdentity; }
  // True once a read met a decoding error (a cut-off FLAC, say) instead of the end.
  bool EndedInError() const { return mEndedInError; }
  // Why reading the input failed (a read error of the file or the pipe, which libsndfile sees
  // as its end); "" while none did.
  std::string ReadError() const;
  // The input as messages name it: its path, or "standard input".
  const std::string& Shown() const { return mShown; }

private:
  SoundFileReader() = default;

  void* mFile = nullptr;
  std::unique_ptr<os::InputPump> mPump;
  os::FileIdentity mIdentity;
  int mChannels = 0;
  double mRate = 0.0;
  int64_t mFrames = -1;
  int64_t mPromised = -1;
  bool mEndedInError = false;
  std::string mDescription;
  std::string mShown;
  std::string mSystemError; // a failed read of a file, as libsndfile tells it
};
// From libsndfile's log of reading a header: the frame count the header promised where the file
// turned out shorter, given the frames there are (0 too) and the bytes of one frame (0 for a
// format without a fixed frame size); -1 when the log tells of no such thing.
int64_t PromisedFrames(const std::string& log, int64_t frames, int frameBytes);
// The frame count a stream's header gives, as a promise to check the stream against; -1 for none
// or for the placeholder a writer that cannot go back puts there (sox: 0x7FFFF000 bytes).
int64_t StreamFrames(int64_t headerFrames, int frameBytes);
} // namespace render
