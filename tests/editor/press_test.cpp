/*
 * Runs a table of presses on the opened editor. Each case moves the pointer to a window point and
 * checks which control index is under it; for the corner resizer it instead checks that no index
 * is reported and that a press starts resizing. It then clicks, double clicks or presses and
 * releases, and compares the actions sent from the UI, any URL opened, any menu opened and whether
 * the meters were cleared. SetUp opens the session at the case's scale and sets every meter
 * envelope and the clip envelope to 0.5, so a reset shows as zeros. Two plain tests cover the
 * meter-type tooltip and a link press while offline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "PanelProbe.h"
#include "editor/LayoutTable.h"

using namespace iplug::igraphics;

namespace
{
// Sentinel for cases aimed at the corner resizer; the test expects GetMouseOver to give -1 there,
// so -2 cannot match that or any real index.
constexpr int kResizer = -2; // the corner resizer has no index

struct PressCase
{
  const char* name;
  float x, y;
  // Control index expected under the pointer, or kResizer.
  int reaches;
  // Action ids expected from SentFromUI, in order; empty means the press must send nothing.
  std::vector<int> sent;
  const char* url;       // recorded link, or null
  const char* menuFirst; // first item of the menu that opens, or null
  // True when the press must leave every meter's value and max at exactly zero.
  bool resetsMeters;
};

// Parameter tuple: the case, the draw scale, and whether to double click instead of click.
class PressTable : public ::testing::TestWithParam<std::tuple<PressCase, float, bool>>
{
protected:
  void SetUp() override
  {
    const float scale = std::get<1>(GetParam());
    s = std::make_unique<EditorSession>(nullptr, false);
    // Scale 1 is what a fresh session opens at, so only other scales go through the GUI scale
    // parameter and a preset-recall report before Open.
    if (scale != 1.f)
    {
      s->Plugin().GetParam(kGUI_scale)->Set(scale);
      s->Host().ReportAll(iplug::kPresetRecall);
    }
    s->Open();
    ASSERT_EQ(s->UI().GetDrawScale(), scale);
    // Both value and max are set so MetersCleared can tell a reset from untouched meters; the clip
    // envelope is primed too so the test can require a meter reset to leave it at 0.5.
    for (auto& m : s->Plugin().mMeters) m.mEnvelope.mValue = m.mEnvelope.mMax = 0.5;
    s->Plugin().mClipEnvelope.mValue = s->Plugin().mClipEnvelope.mMax = 0.5;
  }

  bool MetersCleared()
  {
    for (auto& m : s->Plugin().mMeters)
      if (m.mEnvelope.mValue != 0.0 || m.mEnvelope.mMax != 0.0) return false;
    return true;
  }

  std::unique_ptr<EditorSession> s;
};

TEST_P(PressTable, ReachesAndActsOnce)
{
  const PressCase& c = std::get<0>(GetParam());
  const bool doubleClick = std::get<2>(GetParam());
  s->Host().Move(c.x, c.y);
  // The resizer has no index, so the mouse-over check expects -1 for it.
  if (c.reaches == kResizer)
    EXPECT_EQ(s->UI().GetMouseOver(), -1);
  else
    EXPECT_EQ(s->UI().GetMouseOver(), c.reaches);

  // The resizer case is a press and release whatever the double-click flag is, because a double
  // click on the grip is a separate gesture that changes the scale.
  if (c.reaches == kResizer)
  {
    s->Host().Press(c.x, c.y);
    EXPECT_TRUE(s->UI().GetResizingInProgress());
    s->Host().Release(c.x, c.y);
  }
  else if (doubleClick)
    s->Host().DoubleClick(c.x, c.y);
  else
    s->Host().Click(c.x, c.y);

  // Single and double clicks share these expectations, so a double click must act exactly once.
  EXPECT_EQ(SentFromUI(s->Plugin()), c.sent);
  const auto& urls = s->Host().Services().openedUrls;
  if (c.url)
    EXPECT_EQ(urls, std::vector<std::string>{c.url});
  else
    EXPECT_TRUE(urls.empty());
  const auto items = OpenMenuItems(s->UI());
  if (c.menuFirst)
  {
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].first, c.menuFirst);
  }
  else
    EXPECT_TRUE(items.empty());
  EXPECT_EQ(MetersCleared(), c.resetsMeters);
  EXPECT_EQ(s->Plugin().mClipEnvelope.mValue, 0.5);
  // No press in the table may inform the host of a parameter change.
  EXPECT_TRUE(s->Host().Host().ParamInforms().empty());
  // Index 12 is the update button: its press raises the request flag, and the next idle tick must
  // lower it.
  if (c.reaches == 12)
  {
    EXPECT_TRUE(s->Plugin().mUpdateCheckRequested.IsRaised());
    s->Host().IdleTick();
    EXPECT_FALSE(s->Plugin().mUpdateCheckRequested.IsRaised());
  }
}

// Several points lie where controls overlap, and the names say which one must win, e.g. (60, 143)
// passes through the read-out to face 39.
const PressCase kPresses[] = {
  {"Resizer", 460, 442, kResizer, {}, nullptr, nullptr, false},
  {"UpdateOverLinks", 456, 20, 12, {kAct_updatecheck}, nullptr, nullptr, false},
  {"Announcement", 380, 10, 9, {}, layout::kAnnouncementURL, nullptr, false},
  {"HomeOverAnnouncement", 420, 24, 10, {}, "https://kestrune.example/", nullptr, false},
  {"Title", 70, 16, 8, {kAct_titleclick}, nullptr, nullptr, false},
  {"LeftFace", 60, 100, 39, {kAct_meterreset}, nullptr, nullptr, true},
  {"RightFace", 400, 100, 51, {kAct_meterreset}, nullptr, nullptr, true},
  {"ThroughReadOut", 60, 143, 39, {kAct_meterreset}, nullptr, nullptr, true},
  {"FaceOverTrimLink", 75, 177, 39, {kAct_meterreset}, nullptr, nullptr, true},
  {"LeftMeterType", 126, 133, 40, {}, nullptr, "PEAK", false},
  {"RightMeterType", 346, 133, 52, {}, nullptr, "PEAK", false},
  {"Placement", 187, 274, 54, {}, nullptr, "Stereo", false},
  {"Mode", 154, 322, 55, {}, nullptr, "clean", false},
};

// Builds names such as "Title_Double" or "HomeOverAnnouncement_Scale2".
std::string CaseName(const ::testing::TestParamInfo<std::tuple<PressCase, float, bool>>& info)
{
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == 1.f ? "" : "_Scale2") +
         (std::get<2>(info.param) ? "_Double" : "");
}

INSTANTIATE_TEST_SUITE_P(Scale1, PressTable,
                         ::testing::Combine(::testing::ValuesIn(kPresses), ::testing::Values(1.f),
                                            ::testing::Bool()),
                         CaseName);
// Reruns kPresses[0], [3] and [9] (resizer, home link, left meter type) at scale 2, single click
// only; the same window points must reach the same controls.
INSTANTIATE_TEST_SUITE_P(Scale2, PressTable,
                         ::testing::Combine(::testing::Values(kPresses[0], kPresses[3], kPresses[9]),
                                            ::testing::Values(2.f), ::testing::Values(false)),
                         CaseName);

TEST(PressTable, MeterTypeTooltip)
{
  EditorSession s;
  s.Host().Move(126, 133);
  // One second of time passes before the frame, so the tooltip has time to appear.
  s.Host().AdvanceTime(1.0);
  s.Host().DrawFrame();
  EXPECT_EQ(s.UI().GetControl(s.UI().GetMouseOver())->GetTooltip(), "Meter mode PEAK/RMS/EBU ML/EBU SL/VU");
}

TEST(PressTable, LinksNeedAConnection)
{
  EditorSession s;
  // With the services offline, the home link press must open nothing and send no action.
  s.Host().Services().online = false;
  s.Host().Click(420, 24);
  EXPECT_TRUE(s.Host().Services().openedUrls.empty());
  EXPECT_TRUE(SentFromUI(s.Plugin()).empty());
}
} // namespace
