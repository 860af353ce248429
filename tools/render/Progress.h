#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace render
{
// A progress line on a terminal: percent done (frames for a stream of unknown length), elapsed
// time and real-time factor, redrawn at most ten times a second. Shows nothing when disabled.
class Progress
{
public:
  Progress(std::FILE* terminal, bool enabled, int64_t totalFrames, double rate);

  void Update(int64_t framesDone);
  // The last state, and the end of the line.
  void Finish(int64_t framesDone);

private:
  void Draw(int64_t framesDone);

  std::FILE* mTerminal;
  bool mEnabled;
  int64_t mTotal;
  double mRate;
  std::chrono::steady_clock::time_point mStart;
  std::chrono::steady_clock::time_point mLastDraw;
  bool mDrawn = false;
};
} // namespace render
