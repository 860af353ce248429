#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestPng.h"
#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/SharedPng.h"

// Bitmaps are decoded once per process, at their first draw, and shared by every editor on
// every thread.
namespace
{
using namespace iplug::igraphics;

constexpr uint32_t kFrameColors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

std::string Strip()
{
  std::vector<uint32_t> px(16 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 16; ++x) px[static_cast<size_t>(y) * 16 + x] = kFrameColors[y / 16];
  return EncodePng(16, 64, px);
}

// "SHARED@2X.PNG" (4 solid frames of 8 x 8), "UNUSED@2X.PNG" (the same picture, other bytes),
// "DAMAGED@2X.PNG" (a good header, the pixel data cut off). Lives for the process, as resources do.
struct Resources
{
  std::string shared = Strip();
  std::string unused = Strip();
  std::string damaged = Strip().substr(0, 60);
  std::vector<EmbeddedResource> entries;
  ResourceTable table;
  Resources()
  {
    auto add = [&](const char* n, const std::string& b) {
      entries.push_back({n, reinterpret_cast<const unsigned char*>(b.data()), b.size()});
    };
    add("SHARED@2X.PNG", shared);
    add("UNUSED@2X.PNG", unused);
    add("DAMAGED@2X.PNG", damaged);
    table = {entries.data(), entries.size()};
  }
};

const Resources& Res()
{
  static Resources r;
  return r;
}

const SharedPng* PngOf(size_t entry) { return SharedPng::For(Res().entries[entry].data, Res().entries[entry].size); }

class Picture : public IControl, public IBitmapBase
{
public:
  Picture(const IBitmap& b, int frame) : IControl(IRECT(0, 0, 8, 8)), IBitmapBase(b), mFrame(frame) {}
  void Paint(IGraphics& g) override { g.DrawBitmap(GetBitmap(), GetRECT(), mFrame); }

private:
  int mFrame;
};

// One editor of 8 x 8 showing one frame of a bitmap; the colour of its middle pixel.
struct SmallEditor
{
  IGEditorDelegate delegate;
  IGEditorDelegate::EditorLock lock{delegate};
  IGraphics g{delegate, 8, 8, 60, 1.f, &Res().table};
  IBitmap bitmap;

  SmallEditor(const char* name, int frame) : bitmap(g.LoadBitmap(name, 4))
  {
    g.AttachControl(new Picture(bitmap, frame));
    g.OpenWindow(nullptr);
  }
  uint32_t Middle()
  {
    g.SetAllControlsDirty();
    g.DrawFrameNow();
    const BackBufferView b = g.GetBackBuffer();
    return reinterpret_cast<const uint32_t*>(b.data + static_cast<size_t>(b.height / 2) * b.stride)[b.width / 2];
  }
};

TEST(SharedBitmaps, EditorsOnManyThreadsShareOneDecodeAndDrawTheSamePixels)
{
  constexpr int kThreads = 8;
  const SharedPng* png = PngOf(0);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(PngOf(0), png);
  // Opening an editor reads sizes only: nothing is decoded before something draws.
  {
    SmallEditor e("shared.png", 1);
    EXPECT_EQ(e.bitmap.FW(), 8);
    EXPECT_EQ(e.bitmap.FH(), 8);
    EXPECT_FALSE(png->WasDecoded());
  }

  std::atomic<int> ready{0};
  std::vector<uint32_t> colours(kThreads * 2);
  std::vector<const void*> decoded(kThreads);
  // Cairo's own object pools pass objects between threads with atomics a thread checker cannot
  // see: the frames are drawn one at a time, the first decode is raced.
  std::mutex drawing;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Each thread opens twice: a later opening draws from the same pixels.
      for (int opening = 0; opening < 2; ++opening)
      {
        SmallEditor e("shared.png", 1 + (t + opening) % 4);
        if (opening == 0)
        {
          ready.fetch_add(1);
          while (ready.load() < kThreads) std::this_thread::yield();
          decoded[static_cast<size_t>(t)] = PngOf(0)->Decoded();
        }
        std::lock_guard<std::mutex> lock(drawing);
        colours[static_cast<size_t>(t * 2 + opening)] = e.Middle();
      }
    });
  for (auto& th : threads) th.join();

  EXPECT_TRUE(png->WasDecoded());
  ASSERT_NE(png->Decoded(), nullptr);
  for (int t = 0; t < kThreads; ++t)
  {
    EXPECT_EQ(decoded[static_cast<size_t>(t)], png->Decoded());
    for (int opening = 0; opening < 2; ++opening)
      EXPECT_EQ(colours[static_cast<size_t>(t * 2 + opening)], kFrameColors[(t + opening) % 4]) << t << " " << opening;
  }
  // Equal bytes elsewhere are another resource; nothing drew it.
  const SharedPng* unused = PngOf(1);
  ASSERT_NE(unused, nullptr);
  EXPECT_NE(unused, png);
  EXPECT_FALSE(unused->WasDecoded());
}

TEST(SharedBitmaps, APictureThatFailsToDecodeKeepsItsSizeAndDrawsNothing)
{
  SmallEditor e("damaged.png", 1);
  ASSERT_TRUE(e.bitmap.IsValid());
  EXPECT_EQ(e.bitmap.FW(), 8);
  EXPECT_EQ(e.Middle(), 0xFF000000u);   // the cleared frame, opaque black
  EXPECT_TRUE(PngOf(2)->WasDecoded());
  EXPECT_EQ(PngOf(2)->Decoded(), nullptr);
}
} // namespace
