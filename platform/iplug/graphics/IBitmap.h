#pragma once

#include <memory>
#include <string>

namespace iplug::igraphics
{
// A decoded image held at double resolution (cairo surface inside the graphics layer).
struct BitmapSurface;

// A loaded bitmap: its frames, sizes in editor pixels (half the stored pixels). An empty bitmap
// (missing or damaged resource) has size 0 and draws nothing. Cheap to copy.
class IBitmap
{
public:
  IBitmap() = default;
  IBitmap(std::shared_ptr<const BitmapSurface> surface, int w, int h, int nFrames, bool framesAreHorizontal,
          std::string name);

  bool IsValid() const { return mSurface != nullptr; }
  int W() const { return mW; }
  int H() const { return mH; }
  int N() const { return mN; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  // One frame: W / N x H side by side, else W x H / N (integer division).
  int FW() const { return mN > 0 && mFramesAreHorizontal ? mW / mN : mW; }
  int FH() const { return mN > 0 && !mFramesAreHorizontal ? mH / mN : mH; }
  const std::string& GetResourceName() const { return mName; }
  const BitmapSurface* GetSurface() const { return mSurface.get(); }

private:
  std::shared_ptr<const BitmapSurface> mSurface;
  int mW = 0;
  int mH = 0;
  int mN = 1;
  bool mFramesAreHorizontal = false;
  std::string mName;
};
} // namespace iplug::igraphics
