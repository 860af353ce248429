/*
 * Draws a single line that each Draw rewrites after a carriage return. Update limits redraws to
 * the interval; Finish draws once more regardless and ends the line.
 */
#include "tools/render/Progress.h"

namespace render
{
namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
} // namespace

Progress::Progress(std::FILE* terminal, bool enabled, int64_t totalFrames, double rate)
  : mTerminal(terminal), mEnabled(enabled), mTotal(totalFrames), mRate(rate), mStart(Clock::now())
{
}

void Progress::Update(int64_t framesDone)
{
  if (!mEnabled) return;
  const auto now = Clock::now();
  // The first call always draws, since mDrawn is still false.
  if (mDrawn && now - mLastDraw < kRedrawInterval) return;
  mLastDraw = now;
  Draw(framesDone);
}

void Progress::Finish(int64_t framesDone)
{
  if (!mEnabled) return;
  Draw(framesDone);
  std::fputc('\n', mTerminal);
  std::fflush(mTerminal);
}

void Progress::Draw(int64_t framesDone)
{
  mDrawn = true;
  const double elapsed = std::chrono::duration<double>(Clock::now() - mStart).count();
  const double audioSeconds = static_cast<double>(framesDone) / mRate;
  // Example: 75.3 s elapsed shows as 1:15.3, and %04.1f pads 5.2 s to 05.2.
  const int minutes = static_cast<int>(elapsed / 60.0);
  const double seconds = elapsed - 60.0 * minutes;
  char done[48];
  // A known length shows a percentage; a stream, whose total is not positive, shows seconds of
  // audio.
  if (mTotal > 0)
    std::snprintf(done, sizeof(done), "%3d%%", static_cast<int>(100.0 * static_cast<double>(framesDone) /
                                                                 static_cast<double>(mTotal)));
  else
    std::snprintf(done, sizeof(done), "%.1f s of audio", audioSeconds);
  char factor[32] = "";
  if (elapsed > 0.0) std::snprintf(factor, sizeof(factor), ", %.1fx real time", audioSeconds / elapsed);
  // The trailing spaces blank out what a longer previous line left behind.
  std::fprintf(mTerminal, "\r%s, %d:%04.1f elapsed%s   ", done, minutes, seconds, factor);
  std::fflush(mTerminal);
}
} // namespace render
