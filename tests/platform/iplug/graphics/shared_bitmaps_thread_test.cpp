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
#include "platform/iplug/graphics/packed/PackedBitmap.h"

// Bitmaps are decoded once per process, at their first draw, and shared by every editor on
// every thread. PNGs are decoded whole; packed bitmaps only in the bands of rows drawn.
namespace
{
using namespace iplug::igraphics;

constexpr uint32_t kFrameColors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

std::vector<uint32_t> StripPixels()
{
  std::vector<uint32_t> px(16 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 16; ++x) px[static_cast<size_t>(y) * 16 + x] = kFrameColors[y / 16];
  return px;
}

std::string PngStrip() { return EncodePng(16, 64, StripPixels()); }
// Bands of 8 rows: two to a frame.
std::string PackedStrip() { return PackBitmap(16, 64, StripPixels().data(), 8); }

// Band 5 (the upper half of frame 3) damaged: its stream cut short, the size kept.
std::string PackedStripWithDamagedFrame3()
{
  std::string s = PackedStrip();
  PackedBitmap p;
  PackedBitmap::Parse(reinterpret_cast<const unsigned char*>(s.data()), s.size(), p);
  const auto offset = [&](int i) {
    const auto* d = reinterpret_cast<const unsigned char*>(s.data()) + 24 + 4 * i;
    return static_cast<size_t>(d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24);
  };
  for (size_t i = offset(5); i < offset(6); ++i) s[i] = 0;
  return s;
}

// In both forms: "SHARED@2X.PNG" (4 solid frames of 8 x 8), "UNUSED@2X.PNG" (the same picture,
// other bytes), "DAMAGED@2X.PNG" (a good header, the pixel data cut off; packed: frame 3 damaged).
// Lives for the process, as resources do.
struct Resources
{
  std::string shared, unused, damaged;
  std::vector<EmbeddedResource> entries;
  ResourceTable table;
  explicit Resources(bool packed)
    : shared(packed ? PackedStrip() : PngStrip()), unused(packed ? PackedStrip() : PngStrip()),
      damaged(packed ? PackedStripWithDamagedFrame3() : PngStrip().substr(0, 60))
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

struct Form
{
  const char* name;
  bool packed;
};
const Form kForms[] = {{"png", false}, {"packed", true}};

// The form the running test is instantiated with.
bool gPacked = false;

const Resources& Res()
{
  static Resources png(false), packed(true);
  return gPacked ? packed : png;
}

const SharedPng* PngOf(size_t entry) { return SharedPng::For(Res().entries[entry].data, Res().entries[entry].size); }

class SharedBitmaps : public ::testing::TestWithParam<Form>
{
protected:
  void SetUp() override { gPacked = GetParam().packed; }
};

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

TEST_P(SharedBitmaps, EditorsOnManyThreadsShareOneDecodeAndDrawTheSamePixels)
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
          // Its own frame's rows, raced with the other threads' (other bands and the same).
          const int frame = (t + opening) % 4;
          decoded[static_cast<size_t>(t)] = PngOf(0)->Rows(16 * frame, 16 * frame + 16);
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

TEST_P(SharedBitmaps, APictureThatFailsToDecodeKeepsItsSizeAndDrawsNothing)
{
  SmallEditor e("damaged.png", 3);
  ASSERT_TRUE(e.bitmap.IsValid());
  EXPECT_EQ(e.bitmap.FW(), 8);
  EXPECT_EQ(e.Middle(), 0xFF000000u);   // the cleared frame, opaque black
  EXPECT_TRUE(PngOf(2)->WasDecoded());
  EXPECT_EQ(PngOf(2)->Decoded(), nullptr);
  if (GetParam().packed)
  {
    // The damage is confined to its band: the frames around it still draw.
    SmallEditor other("damaged.png", 4);
    EXPECT_EQ(other.Middle(), kFrameColors[3]);
    EXPECT_FALSE(PngOf(2)->RowsDecoded(32, 48));
  }
}

// A packed bitmap decodes only the bands of the frames drawn: opening an editor that shows one
// knob position does not wait for the other hundred.
TEST(SharedPackedBitmaps, DrawingAFrameDecodesOnlyItsRows)
{
  static const std::string strip = PackedStrip(); // lives on, as resources do
  const EmbeddedResource entry{"ONLYDRAWN@2X.PNG", reinterpret_cast<const unsigned char*>(strip.data()), strip.size()};
  const ResourceTable table{&entry, 1};
  const SharedPng* png = SharedPng::For(entry.data, entry.size);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->Width(), 16);
  EXPECT_EQ(png->Height(), 64);
  EXPECT_FALSE(png->WasDecoded());

  IGEditorDelegate delegate;
  IGEditorDelegate::EditorLock lock{delegate};
  IGraphics g{delegate, 8, 8, 60, 1.f, &table};
  g.AttachControl(new Picture(g.LoadBitmap("onlydrawn.png", 4), 2));
  g.OpenWindow(nullptr);
  g.DrawFrameNow();
  const BackBufferView b = g.GetBackBuffer();
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(b.data + static_cast<size_t>(b.height / 2) * b.stride)[b.width / 2],
            kFrameColors[1]);
  EXPECT_TRUE(png->WasDecoded());
  EXPECT_TRUE(png->RowsDecoded(16, 32));
  EXPECT_FALSE(png->RowsDecoded(0, 16));
  EXPECT_FALSE(png->RowsDecoded(32, 64));
  // Whole, later, on demand.
  ASSERT_NE(png->Decoded(), nullptr);
  EXPECT_TRUE(png->RowsDecoded(0, 64));
}

INSTANTIATE_TEST_SUITE_P(Forms, SharedBitmaps, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
