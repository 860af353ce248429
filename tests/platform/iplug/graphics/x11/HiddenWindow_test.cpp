#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// The graphics headers before the X ones: Xlib defines None as a macro.
#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"

#include "X11Fixture.h"

// A graphics object in a host's window: while the host hides the window, meters keep moving
// and nothing is drawn; shown again, the window shows the current state at once.
namespace x11test
{
namespace
{
using namespace iplug::igraphics;

constexpr int kW = 160, kH = 120;

// A needle in small: a bar whose height and colour follow its value; counts its paints.
class Bar : public IControl
{
public:
  Bar(float x, int* paints) : IControl(IRECT(x, 10.f, x + 30.f, 110.f)), mPaints(paints) {}
  void Paint(IGraphics& g) override
  {
    ++*mPaints;
    const IRECT r = GetRECT();
    const float top = r.B - static_cast<float>(GetValue()) * r.H();
    g.FillRect(IColor(255, 40, 40, 40), r);
    g.FillRect(IColor(255, static_cast<int>(GetValue() * 255.0), 200, 60), IRECT(r.L, top, r.R, r.B));
  }

private:
  int* mPaints;
};

// The same few bars in one graphics object, in a window or headless.
struct Meters
{
  IGEditorDelegate delegate;
  IGEditorDelegate::EditorLock lock{delegate};
  IGraphics g{delegate, kW, kH, 60, 1.f};
  std::vector<Bar*> bars;
  int paints = 0;

  Meters()
  {
    for (float x : {10.f, 60.f, 110.f})
    {
      bars.push_back(new Bar(x, &paints));
      g.AttachControl(bars.back());
    }
  }
  // What a meter refresh does: new values, dirty without action.
  void Move(int tick)
  {
    for (size_t i = 0; i < bars.size(); ++i)
    {
      bars[i]->SetValue(static_cast<double>((tick * 7 + static_cast<int>(i) * 13) % 50) / 49.0);
      bars[i]->SetDirty(false);
    }
  }
};

// The headless render of the values, as 0xAARRGGBB with opaque alpha.
std::vector<uint32_t> HeadlessRender(const Meters& shown)
{
  Meters headless;
  for (size_t i = 0; i < shown.bars.size(); ++i) headless.bars[i]->SetValue(shown.bars[i]->GetValue());
  headless.g.OpenWindow(nullptr);
  headless.g.SetAllControlsDirty();
  headless.g.DrawFrameNow();
  const BackBufferView b = headless.g.GetBackBuffer();
  std::vector<uint32_t> out;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      out.push_back(0xFF000000u | reinterpret_cast<const uint32_t*>(b.data + static_cast<size_t>(y) * b.stride)[x]);
  return out;
}

struct HideCase
{
  const char* name;
  // How the host hides and shows the editor; `top` is the host's top-level, `frame` our parent.
  std::function<void(X11TestClient&, unsigned long top, unsigned long frame, unsigned long& cover)> hide, show;
};

TEST_F(X11Fixture, WhileHiddenMetersMoveWithoutAFrameAndShownAgainTheWindowIsCurrent)
{
  const HideCase cases[] = {
    {"our parent unmapped",
     [](X11TestClient& c, unsigned long, unsigned long frame, unsigned long&) { c.SetMapped(frame, false); },
     [](X11TestClient& c, unsigned long, unsigned long frame, unsigned long&) { c.SetMapped(frame, true); }},
    {"the host's top-level unmapped",
     [](X11TestClient& c, unsigned long top, unsigned long, unsigned long&) { c.SetMapped(top, false); },
     [](X11TestClient& c, unsigned long top, unsigned long, unsigned long&) { c.SetMapped(top, true); }},
    {"fully covered by another window",
     [](X11TestClient& c, unsigned long, unsigned long, unsigned long& cover) { cover = c.CreateParent(kW + 20, kH + 20); },
     [](X11TestClient& c, unsigned long, unsigned long, unsigned long& cover) {
       c.DestroyWindow(cover);
       cover = 0;
     }},
  };
  for (const HideCase& hc : cases)
    for (bool moving : {true, false})
    {
      SCOPED_TRACE(std::string(hc.name) + (moving ? ", meters moving" : ", meters still"));
      const unsigned long top = client.CreateParent(kW, kH);
      const unsigned long frame = client.CreateChild(top, kW, kH);
      unsigned long cover = 0;
      {
        Meters m;
        ASSERT_NE(m.g.OpenWindow(AsParent(frame)), nullptr);
        ASSERT_TRUE(m.g.GetPlatformWindow()->CanBeSeen());
        double t = 0.0;
        int tick = 0;
        // Idle ticks (20 ms of the graphics' clock each) until `until` holds, at most 2 s.
        auto tickUntil = [&](bool move, const std::function<bool()>& until) {
          const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
          do
          {
            if (move) m.Move(++tick);
            m.g.OnFrame(t += 0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          } while (!until() && std::chrono::steady_clock::now() < end);
        };
        for (int i = 0; i < 10; ++i) tickUntil(true, [] { return true; });
        EXPECT_GT(m.paints, 0);

        hc.hide(client, top, frame, cover);
        tickUntil(moving, [&] { return !m.g.GetPlatformWindow()->CanBeSeen(); });
        ASSERT_FALSE(m.g.GetPlatformWindow()->CanBeSeen());
        m.paints = 0;
        for (int i = 0; i < 30; ++i) tickUntil(moving, [] { return true; });
        EXPECT_EQ(m.paints, 0) << "frames drawn while hidden";

        // Shown again: the first frame is whole and current, the meters where they are.
        hc.show(client, top, frame, cover);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (m.paints == 0 && std::chrono::steady_clock::now() < end)
        {
          m.g.OnFrame(t += 0.02);
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_GT(m.paints, 0);
        // Our connection has sent the pixels; the server may take the screenshot's request first.
        const unsigned long ours = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(
          m.g.GetPlatformWindow()->NativeHandle()));
        const std::vector<uint32_t> expected = HeadlessRender(m);
        std::vector<uint32_t> shot;
        for (int attempt = 0; attempt < 100 && shot != expected; ++attempt)
        {
          if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          shot = client.Screenshot(ours, kW, kH);
        }
        ASSERT_EQ(shot.size(), expected.size());
        size_t differing = 0, first = shot.size();
        for (size_t i = 0; i < shot.size(); ++i)
          if (shot[i] != expected[i]) differing++, first = std::min(first, i);
        EXPECT_EQ(differing, 0u) << "first at " << first % kW << "," << first / kW;
        m.g.CloseWindow();
      }
      client.DestroyWindow(top);
    }
}
} // namespace
} // namespace x11test
