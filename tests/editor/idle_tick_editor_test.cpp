#include <gtest/gtest.h>

#include "MeterProbe.h"
#include "editor/UpdateIndicator.h"

using namespace iplug::igraphics;

// The idle tick's editor steps: the host-bypass watch, the update indicator, the meter refresh.
namespace
{
constexpr int kLeftRef = 32, kLeftNeedle = 37, kLeftOff = 30, kRightOff = 42;

TEST(IdleTickEditor, MeterTypeChangedWhileClosedShowsOnOpening)
{
  EditorSession s(nullptr, false);
  s.Host().SetParamPlainFromHost(kMeter_mode, kMeterVu);
  s.Host().IdleTick();
  s.Open();
  EXPECT_TRUE(Shown(s, 24));
  EXPECT_FALSE(Shown(s, 28));
  s.Host().IdleTick();
  EXPECT_EQ(TextOf(s, kLeftRef), "-18");
}

// The host's bypass stops the blocks and changes no parameter: the tick alone must notice it,
// both ways.
TEST(IdleTickEditor, HostBypassReachesFacesAndNeedlesWithinOneTick)
{
  EditorSession s;
  for (int m = 0; m < 4; ++m) SetMeter(s.Plugin(), m, 0.5, 0.5, 0.5);
  RefreshMeters(s);
  ASSERT_GT(FrameOf(s, kLeftNeedle), 1);

  s.Host().SetBypassed(true);
  s.Host().IdleTick();
  EXPECT_EQ(FrameOf(s, kLeftNeedle), 1);
  EXPECT_EQ(TextOf(s, kLeftRef), "    ");
  EXPECT_TRUE(Shown(s, kLeftOff));
  EXPECT_TRUE(Shown(s, kRightOff));

  s.Host().SetBypassed(false);
  s.Host().IdleTick();
  EXPECT_GT(FrameOf(s, kLeftNeedle), 1);
  EXPECT_FALSE(Shown(s, kLeftOff));
  EXPECT_FALSE(Shown(s, kRightOff));
}

// Seen while the editor is closed, the flag still leaves the work for the opening.
TEST(IdleTickEditor, HostBypassSeenWhileClosed)
{
  EditorSession s(nullptr, false);
  s.Host().IdleTick();
  s.Host().SetBypassed(true);
  s.Host().IdleTick();
  s.Open();
  s.Host().IdleTick();
  EXPECT_TRUE(Shown(s, kLeftOff));
  EXPECT_EQ(TextOf(s, kLeftRef), "    ");
}

TEST(IdleTickEditor, UpdateIndicatorFollowsTheFlag)
{
  EditorSession s;
  int idx = -1;
  s.Host().OnUIThread([&] { idx = s.UI().AttachControl(new IControl(IRECT(0, 0, 10, 10))); });
  IControl* c = s.Control(idx);
  struct Step
  {
    bool available;
    double value;
    bool dirty;
  };
  const Step steps[] = {{true, 1.0, true}, {true, 1.0, false}, {false, 0.0, true}, {false, 0.0, false}};
  for (const Step& step : steps)
  {
    s.Host().DrawFrame();
    ASSERT_FALSE(c->IsDirty());
    s.Host().OnUIThread([&] { UpdateIndicator(s.UI(), idx, step.available); });
    EXPECT_EQ(c->GetValue(), step.value) << step.available;
    EXPECT_EQ(c->IsDirty(), step.dirty) << step.available;
  }

  // The real button ignores values.
  const int button = s.Plugin().mUpdateControlIdx;
  ASSERT_GE(button, 0);
  for (bool available : {true, false})
  {
    s.Host().OnUIThread([&] { UpdateIndicator(s.UI(), button, available); });
    EXPECT_EQ(s.Control(button)->GetValue(), 0.0);
  }
}
} // namespace
