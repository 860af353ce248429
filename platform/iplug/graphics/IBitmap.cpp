/*
 * Stores a loaded bitmap's shared surface, sizes, frame layout and name.
 */
#include "platform/iplug/graphics/IBitmap.h"

namespace iplug::igraphics
{
// A frame count below 1 is stored as 1, so FW and FH never divide by zero.
IBitmap::IBitmap(std::shared_ptr<const BitmapSurface> surface, int w, int h, int nFrames, bool framesAreHorizontal,
                 std::string name)
  : mSurface(std::move(surface)), mW(w), mH(h), mN(nFrames < 1 ? 1 : nFrames),
    mFramesAreHorizontal(framesAreHorizontal), mName(std::move(name))
{
}
} // namespace iplug::igraphics
