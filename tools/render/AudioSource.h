#pragma once

#include <cstddef>
#include <cstdint>

namespace render
{
// Audio read in blocks of interleaved frames.
class AudioSource
{
public:
  virtual ~AudioSource() = default;
  virtual int Channels() const = 0;
  virtual double Rate() const = 0;
  // The length in frames, or -1 when not known ahead (a stream).
  virtual int64_t Frames() const = 0;
  // Up to `frames` frames; fewer only at the end. -1 on a read error (after some frames, the
  // input ends there).
  virtual int64_t Read(double* interleaved, int64_t frames) = 0;
};
} // namespace render
