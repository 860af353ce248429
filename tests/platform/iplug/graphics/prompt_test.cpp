/*
 * Drives the prompts an editor opens for a bound control: a popup menu of display texts for an
 * enumerated parameter, and a text field for other parameters. The fixture binds three probes to
 * kMode, kGain and kMix and clears the plugin log, so each test sees only the changes its own
 * input sends. SetParam sets a value from the UI side and clears the log again. ClickItem clicks
 * the centre of an item in the menu's first panel.
 */
#include "EditorFixture.h"
#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextEntryControl.h"

namespace edtest
{
namespace
{
class PromptTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    Open([this](IGraphics& g) {
      mode = Add(g, "mode", IRECT(10, 10, 60, 30), kMode);
      gain = Add(g, "gain", IRECT(80, 10, 140, 40), kGain);
      mix = Add(g, "mix", IRECT(80, 60, 140, 90), kMix);
      for (Probe* p : {mode, gain, mix}) p->baseBehaviour = true;
      // A length of 6 caps what the field takes, as the last test shows.
      gain->SetTextEntryLength(6);
      mix->SetTextEntryLength(6);
    });
    plugin->log.clear();
  }
  void SetParam(int idx, double plain)
  {
    UI([&] { plugin->SendParameterValueFromDelegate(idx, plain, false); });
    plugin->log.clear();
  }
  void ClickItem(int item)
  {
    const IRECT r = G().GetPopupMenuControl()->ItemRect(0, item);
    host->AdvanceTime(1.0);
    host->Click(r.MW(), r.MH());
  }
  ITextEntryControl& Entry() { return *G().GetTextEntryControl(); }
  Probe *mode = nullptr, *gain = nullptr, *mix = nullptr;
};
} // namespace

TEST_F(PromptTest, EnumerationsGetAMenuOfDisplayTextsWithTheCurrentOneChecked)
{
  SetParam(kMode, 2);
  host->Click(20, 20, {false, true}); // right press on a bound control
  ASSERT_FALSE(G().IsPopupMenuCollapsed());
  IPopupMenuControl& menu = *G().GetPopupMenuControl();
  // The panel opens at the control's bottom-left corner, (10, 30).
  EXPECT_EQ(menu.PanelRect(0).T, 30.f); // under the control
  EXPECT_EQ(menu.PanelRect(0).L, 10.f);
  const std::string path = RenderPath("prompt", "enum-menu.png");
  if (!path.empty()) host->WritePNG(path, 2.f);

  ClickItem(2); // the checked item again: nothing sent
  EXPECT_TRUE(G().IsPopupMenuCollapsed());
  EXPECT_TRUE(plugin->log.empty());

  host->AdvanceTime(1.0);
  host->Click(20, 20, {false, true});
  ClickItem(3);
  // Picking a different item sends exactly one change and sets the parameter to that item's index.
  EXPECT_EQ(plugin->log, (Log{"change 1 3"}));
  EXPECT_EQ(plugin->GetParam(kMode)->Int(), 3);

  plugin->log.clear();
  host->AdvanceTime(1.0);
  host->Click(20, 20, {false, true});
  // Escape closes one menu and a click outside closes the next; neither sends anything.
  host->Key(EKey::Escape);
  host->AdvanceTime(1.0);
  host->Click(20, 20, {false, true});
  host->AdvanceTime(1.0);
  host->Click(190, 140); // outside
  EXPECT_TRUE(G().IsPopupMenuCollapsed());
  EXPECT_TRUE(plugin->log.empty());
  EXPECT_EQ(plugin->GetParam(kMode)->Int(), 3);
}

TEST_F(PromptTest, OtherParametersGetATextFieldFilledWithTheDisplayText)
{
  SetParam(kGain, 1.5);
  UI([&] { gain->PromptUserInput(); });
  ASSERT_TRUE(G().TextEntryOpen());
  // The gain control is (80, 10, 140, 40), centred at (110, 25), so a 40 x 16 field spans 90 to
  // 130 across and 17 to 33 down.
  EXPECT_EQ(Entry().GetRECT(), IRECT(90, 17, 130, 33)); // 40 x 16 centred in the control
  EXPECT_EQ(Entry().GetText(), plugin->GetParam(kGain)->GetDisplay());
  EXPECT_TRUE(Entry().AllSelected());
  host->DrawFrame();
  const std::string path = RenderPath("prompt", "text-field.png");
  if (!path.empty()) host->WritePNG(path, 2.f);

  struct Case
  {
    Probe* control;
    const char* typed;
    bool changes;
    double plain;
  };
  // Text that does not parse, and empty text, leave the value unchanged and send nothing. "99"
  // ends at 24.0, the top value the case expects for gain. For mix, "dry" gives 0 and "50 %" gives
  // 50.
  const Case cases[] = {
    {gain, "abc", false, 0},  {gain, "nan", false, 0}, {gain, "inf", false, 0}, {gain, "", false, 0},
    {gain, "-6", true, -6.0}, {gain, "99", true, 24.0}, {mix, "dry", true, 0.0},  {mix, "50 %", true, 50.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.typed);
    // Both values are reset each round, so the unchanged value is known.
    SetParam(kGain, 1.5);
    SetParam(kMix, 100.0);
    UI([&] { c.control->PromptUserInput(); });
    host->Type(c.typed);
    host->Key(EKey::Enter);
    EXPECT_FALSE(G().TextEntryOpen());
    const int idx = c.control->GetParamIdx();
    const double before = idx == kGain ? 1.5 : 100.0;
    EXPECT_EQ(plugin->GetParam(idx)->Value(), c.changes ? c.plain : before);
    EXPECT_EQ(plugin->log.size(), c.changes ? 1u : 0u);
  }
}

TEST_F(PromptTest, TheFieldTakesAtMostItsLengthAndEditsWithTheUsualKeys)
{
  UI([&] { gain->PromptUserInput(); });
  host->Type("1234567");
  EXPECT_EQ(Entry().GetText(), "123456");
  host->Key(EKey::Home);
  host->Key(EKey::Delete);
  host->Key(EKey::End);
  host->Key(EKey::Backspace);
  host->Key(EKey::Left);
  host->Type("-");
  // Traced: typing gives "123456"; Delete at Home gives "23456"; Backspace at End gives "2345";
  // then "-" before the last digit gives "234-5".
  EXPECT_EQ(Entry().GetText(), "234-5");
  host->Key(EKey::Home);
  host->Key(EKey::Backspace); // nothing before the caret
  host->Key(EKey::Right);
  host->Type("\xC3\xA9\x01"); // a letter beyond ASCII counts once; control characters never go in
  // The é brings the field to six characters in seven bytes, so it still fits the length of 6; the
  // \x01 is dropped.
  EXPECT_EQ(Entry().GetText(), "2\xC3\xA9" "34-5");
  host->Key(EKey::Escape);
  EXPECT_FALSE(G().TextEntryOpen());
  // Escape closes the field and sends nothing.
  EXPECT_TRUE(plugin->log.empty());
}
} // namespace edtest
