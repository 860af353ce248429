#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MeterProbe.h"
#include "editor/IBPresetMenuKS.h"

using namespace iplug::igraphics;

// What the editor's faces and texts say: read-outs from the first frame, the off faces, the
// preset name inside its field, tooltips, and the scale a host writes.
namespace
{
constexpr int kLeftHeld = 31, kLeftRef = 32, kLeftMax = 34, kRightHeld = 43, kRightRef = 44, kRightMax = 46;
const int kReadouts[] = {kLeftHeld, kLeftRef, kLeftMax, kRightHeld, kRightRef, kRightMax};

std::vector<std::string> Readouts(EditorSession& s)
{
  std::vector<std::string> texts;
  for (int idx : kReadouts) texts.push_back(TextOf(s, idx));
  return texts;
}

// The opening frame already shows what the ticks will: the same texts before and after one.
TEST(FacesAndTexts, ReadoutsShowTheTickFormatFromTheFirstFrame)
{
  struct Case
  {
    const char* name;
    int param;
    double value;
    double level; // linear, on all four meters
    std::vector<std::string> expected;
  };
  const Case cases[] = {
    {"Silence", -1, 0, 0.0, {"-INF", "-18", "-INF", "-INF", "-18", "-INF"}},
    {"PeakReference", kMeter_mode, kMeterPeak, 0.0, {"-INF", "0", "-INF", "-INF", "0", "-INF"}},
    {"Bypassed", kProc_bypass, 1, 0.5, {"-INF", "    ", "-INF", "-INF", "    ", "-INF"}},
    {"Playing", -1, 0, 0.5, {}}, // whatever the levels read, the same before and after
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EditorSession s(nullptr, false);
    if (c.param >= 0) s.Host().SetParamPlainFromHost(c.param, c.value);
    for (int m = 0; m < 4; ++m) SetMeter(s.Plugin(), m, c.level, c.level, c.level);
    s.Open();
    const std::vector<std::string> first = Readouts(s);
    if (!c.expected.empty())
    {
      EXPECT_EQ(first, c.expected) << "before the first tick";
    }
    s.Host().IdleTick();
    EXPECT_EQ(Readouts(s), first) << "after it";
  }
}

// Bypass shows both off faces, a mono output the right one: neither may say "MONO" to a stereo
// user, so the face carries no word; these renders are for people to look at.
TEST(FacesAndTexts, OffFacesInBypassAndInMono)
{
  const std::string dir = RenderDir("faces");
  struct Case
  {
    const char* file;
    int param;
    bool leftOff, rightOff;
  };
  for (const Case& c : {Case{"off-faces-bypass.png", kProc_bypass, true, true},
                        Case{"off-face-mono.png", kProc_forcemono, false, true}})
  {
    SCOPED_TRACE(c.file);
    EditorSession s;
    for (int m = 0; m < 4; ++m) SetMeter(s.Plugin(), m, 0.3, 0.3, 0.3);
    s.SetFromHost(c.param, 1);
    s.Host().IdleTick();
    s.Host().DrawFrame();
    EXPECT_EQ(Shown(s, 30), c.leftOff);
    EXPECT_EQ(Shown(s, 42), c.rightOff);
    EXPECT_TRUE(s.Host().WritePNG(dir + "/" + c.file, 1.f));
  }
}

// However wide its letters, the shortened name stays inside its field: the title left of it and
// the arrows right of it look the same as with a one-letter name.
TEST(FacesAndTexts, ALongPresetNameStaysInItsField)
{
  const IRECT textRect(123, 7, 291, 25);
  const auto render = [&](const std::string& name, const char* png) {
    EditorSession s;
    s.Host().OnUIThread([&] {
      iplug::IPreset record = s.Plugin().mPresetLibrary.mDefaultPreset;
      std::snprintf(record.mName, sizeof(record.mName), "%s", name.c_str());
      s.Plugin().CopyPresetToSlot(record, 0);
      s.UI().SetAllControlsDirty();
    });
    s.Host().DrawFrame();
    std::vector<uint32_t> outside;
    for (float y = 0; y < 34; ++y)
      for (float x = 0; x < 468; ++x)
        if (!textRect.Contains(x, y)) outside.push_back(s.Host().ReadPixel(x, y));
    if (png)
    {
      EXPECT_TRUE(s.Host().WritePNG(RenderDir("faces") + "/" + png, 2.f));
    }
    return outside;
  };
  const auto narrow = render("I", nullptr);
  for (const char* name : {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "MMMMMMMMWWWWWWWWWWWWMMMMMMMM", "Schöne Grüße, Müller & Söhne (final mix)"})
  {
    SCOPED_TRACE(name);
    const bool first = name[0] == 'W';
    EXPECT_EQ(render(name, first ? "preset-name-long.png" : nullptr), narrow);
  }
}

// The Mode selector's tooltip names every mode it offers.
TEST(FacesAndTexts, ModeTooltipNamesTheFourModes)
{
  constexpr int kModeSelector = 55;
  EditorSession s;
  const IRECT r = s.Control(kModeSelector)->GetRECT();
  std::string modes;
  const iplug::IParam* mode = s.Plugin().GetParam(kSat_mode);
  for (int i = 0; i < mode->NDisplayTexts(); ++i) modes += std::string(i ? "/" : "") + mode->GetDisplayText(i);
  EXPECT_EQ(s.Control(kModeSelector)->GetTooltip(), "Saturation mode: " + modes);
  s.Approach(r.MW(), r.MH());
  s.Host().AdvanceTime(1.0);
  s.Host().DrawFrame();
  s.Host().DrawFrame();
  EXPECT_TRUE(s.Host().WritePNG(RenderDir("faces") + "/mode-tooltip.png", 2.f));
}

// GUI Scale cannot be automated, so a host's write reaches no mirror at once; the next tick
// resizes the editor to it, open or opened later, as a restored state does.
TEST(FacesAndTexts, TheEditorFollowsAHostsGUIScaleAtTheNextTick)
{
  struct Case
  {
    const char* name;
    bool openFirst;
    double scale;
  };
  for (const Case& c : {Case{"Open", true, 2.0}, Case{"OpenSmaller", true, 0.75}, Case{"OpenedAfterwards", false, 1.5}})
  {
    SCOPED_TRACE(c.name);
    EditorSession s(nullptr, c.openFirst);
    s.Host().SetParamPlainFromHost(kGUI_scale, c.scale);
    if (c.openFirst)
    {
      EXPECT_EQ(s.UI().GetDrawScale(), 1.f) << "not before the tick";
    }
    s.Host().IdleTick();
    if (!c.openFirst) s.Open();
    s.Host().IdleTick();
    EXPECT_EQ(s.UI().GetDrawScale(), static_cast<float>(c.scale));
    EXPECT_EQ(s.Plugin().mGUIScale.Get(), c.scale);
    EXPECT_TRUE(s.HostInforms(kGUI_scale).empty()) << "the host knows its own value";
    s.Host().IdleTick();
    EXPECT_EQ(s.UI().GetDrawScale(), static_cast<float>(c.scale)) << "and stays";
    EXPECT_EQ(s.Plugin().GetParam(kGUI_scale)->Value(), c.scale);
  }
}
} // namespace
