/*
 * Checks the plug-in's parameter definitions against a reference table, and how IParam displays,
 * parses, rounds, clamps and converts values. It also checks that mirrors start at defaults, that
 * the fixed GUI scale lives outside the host parameters, and the stereo-output rule. Each table
 * row is fetched by its idx, so idx must equal the plug-in's parameter number. A row's texts give
 * the display expected for the integer values 0, 1, 2 and so on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PluginFixture.h"

using iplug::IParam;

namespace
{
struct ParamRow
{
  int idx;
  const char* name;
  IParam::EParamType type;
  double min, max, step, def;
  const char* label;
  const char* group;
  int flags;
  std::vector<std::string> texts; // display texts of 0, 1, 2, ... (enums)
};

const IParam::EParamType kEnum = IParam::kTypeEnum, kInt = IParam::kTypeInt, kDouble = IParam::kTypeDouble;
constexpr int kStepped = IParam::kFlagStepped, kNoAuto = IParam::kFlagCannotAutomate;

const std::vector<ParamRow>& Table()
{
  // Built once, on the first call, as a function-local static. Flags are compared exactly, so a
  // row also asserts that no other flag is set.
  static const std::vector<ParamRow> rows = {
    {0, "GUI Scale", kDouble, 0.5, 3.0, 0.01, 1.0, "", "GUI", kNoAuto, {}},
    {1, "Toggle Tooltips", kEnum, 0, 1, 1, 1, "", "GUI", kNoAuto | kStepped, {"Off", "On"}},
    {2, "OS Off/2x/4x", kEnum, 0, 2, 1, 0, "", "Processing", kStepped, {"off", "2x", "4x"}},
    {3, "ByPass Off/On", kEnum, 0, 1, 1, 0, "", "Processing", kStepped, {"off", "on"}},
    {4, "Clip Off/On", kEnum, 0, 1, 1, 0, "", "Clip", kStepped, {"off", "on"}},
    {5, "Clip Ceiling", kDouble, -60, 0, 0.1, -0.1, "", "Clip", 0, {}},
    {6, "Meter Display Mode", kEnum, 0, 2, 1, 1, "", "Meter", kStepped, {"In", "Out", "In/Out"}},
    {7, "Meter Mode", kEnum, 0, 4, 1, 4, "", "Meter", kStepped, {"PEAK", "RMS", "EBU ML", "EBU SL", "VU"}},
    {8, "VU Reference", kDouble, -36, 0, 1, -18, "dBFS", "Meter", 0, {}},
    {9, "EBU SL Reference", kDouble, -36, 0, 1, -23, "dBFS", "Meter", 0, {}},
    {10, "EBU ML Reference", kDouble, -36, 0, 1, -23, "dBFS", "Meter", 0, {}},
    {11, "RMS Reference", kDouble, -36, 0, 1, -18, "dBFS", "Meter", 0, {}},
    {12, "PEAK Reference", kDouble, -36, 0, 1, 0, "dBFS", "Meter", 0, {}},
    {13, "Monitor Mode 0", kEnum, 0, 4, 1, 0, "", "Monitor", kStepped, {"Stereo", "Left", "Right", "Mid", "Side"}},
    {14, "Monitor Mode 1", kEnum, 0, 1, 1, 0, "", "Monitor", kStepped, {"Normal", "In place"}},
    {15, "Saturation Off/On", kEnum, 0, 1, 1, 0, "", "Saturation", kStepped, {"off", "on"}},
    {16, "Saturation Stereo Placement", kEnum, 0, 4, 1, 0, "", "Saturation", kStepped,
     {"Stereo", "Left", "Right", "Mid", "Side"}},
    {17, "Saturation Mode", kEnum, 0, 3, 1, 0, "", "Saturation", kStepped, {"clean", "warm", "crisp", "classic"}},
    {18, "Saturation Stages", kInt, 1, 5, 1, 1, "", "Saturation", kStepped, {}},
    {19, "Saturation Even Harmonics", kDouble, 0, 100, 1, 0, "%", "Saturation", 0, {}},
    {20, "Saturation Odd Harmonics", kDouble, 0, 100, 1, 0, "%", "Saturation", 0, {}},
    {21, "Saturation Fluctuation", kDouble, 0, 100, 1, 0, "%", "Saturation", 0, {}},
    {22, "Hide Knob Overlay Text", kEnum, 0, 1, 1, 0, "", "GUI", kStepped, {"off", "on"}},
    {23, "Input Trim", kDouble, -24, 24, 0.1, 0, "dB", "Processing", 0, {}},
    {24, "Output Trim", kDouble, -24, 24, 0.1, 0, "dB", "Processing", 0, {}},
    {25, "Force Mono Mode", kEnum, 0, 1, 1, 0, "", "Processing", kStepped, {"off", "on"}},
    {26, "Link Output to Input Trim", kEnum, 0, 1, 1, 0, "", "Processing", kStepped, {"off", "on"}},
    {27, "Online Update Check", kEnum, 0, 1, 1, 1, "", "GUI", kNoAuto | kStepped, {"Off", "On"}},
    {28, "Clip Position", kEnum, 0, 1, 1, 0, "", "Processing", kStepped, {"post output", "pre output"}},
    {29, "Mix", kDouble, 0, 100, 1, 100, "%", "Processing", 0, {}},
  };
  return rows;
}
} // namespace

class ParametersTest : public ::testing::Test
{
protected:
  std::unique_ptr<iplug::testing::HostHarness> host = MakeHostedPlugin();
  Ombrelnogpu& plugin = PluginOf(*host);
};

TEST_F(ParametersTest, EveryHostParameterAsDefined)
{
  // Both counts are checked first, so a missing or extra parameter fails before any row is
  // compared.
  ASSERT_EQ(plugin.NParams(), 30);
  ASSERT_EQ(Table().size(), 30u);
  for (const auto& row : Table())
  {
    SCOPED_TRACE(row.name);
    const IParam* p = plugin.GetParam(row.idx);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetName(), row.name);
    EXPECT_EQ(p->Type(), row.type);
    EXPECT_DOUBLE_EQ(p->GetMin(), row.min);
    EXPECT_DOUBLE_EQ(p->GetMax(), row.max);
    EXPECT_DOUBLE_EQ(p->GetStep(), row.step);
    EXPECT_DOUBLE_EQ(p->GetDefault(), row.def);
    // A newly built plug-in must hold each parameter at its default.
    EXPECT_DOUBLE_EQ(p->Value(), row.def);
    EXPECT_STREQ(p->GetLabel(), row.label);
    EXPECT_STREQ(p->GetGroup(), row.group);
    EXPECT_EQ(p->GetFlags(), row.flags);
    // Each listed integer value must show its text. The text count is checked only for rows with
    // texts, so int and double rows skip it.
    for (size_t v = 0; v < row.texts.size(); ++v) EXPECT_EQ(p->GetDisplay(static_cast<double>(v)), row.texts[v]);
    if (!row.texts.empty())
    {
      EXPECT_EQ(p->NDisplayTexts(), static_cast<int>(row.texts.size()));
    }
  }
}

TEST_F(ParametersTest, DisplayOfTypicalValues)
{
  struct Case
  {
    int idx;
    double value;
    const char* text;
  };
  // Mix shows dry and wet at its ends and a plain number between. In the other cases the decimals
  // match the step: 0.1 gives one decimal, 0.01 gives two, and 1 gives none.
  const Case cases[] = {
    {kProc_mix, 0, "dry"},          {kProc_mix, 100, "wet"},        {kProc_mix, 50, "50"},
    {kClipCeiling, -0.1, "-0.1"},   {kClipCeiling, -60, "-60.0"},   {kGUI_scale, 1, "1.00"},
    {kGUI_scale, 2.5, "2.50"},      {kProc_inputtrim, -6, "-6.0"},  {kMeter_refVU, -18, "-18"},
    {kSat_stages, 3, "3"},          {kSat_driveeven, 42, "42"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(plugin.GetParam(c.idx)->GetName());
    EXPECT_EQ(plugin.GetParam(c.idx)->GetDisplay(c.value), c.text);
  }
}

TEST_F(ParametersTest, TypedTextAcceptsDisplayTextsAndNumbers)
{
  double v = -1;
  const IParam* mix = plugin.GetParam(kProc_mix);
  // Display texts are accepted back as input, surrounding spaces are ignored, and "-6.5 dB" reads
  // as -6.5.
  EXPECT_TRUE(mix->StringToValue("dry", v));
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(mix->StringToValue(" 37 ", v));
  EXPECT_EQ(v, 37.0);
  EXPECT_TRUE(plugin.GetParam(kSat_mode)->StringToValue("crisp", v));
  EXPECT_EQ(v, 2.0);
  EXPECT_TRUE(plugin.GetParam(kProc_inputtrim)->StringToValue("-6.5 dB", v));
  EXPECT_EQ(v, -6.5);
  // Empty, non-numeric, non-finite, overflowing ("1e999") and trailing-junk texts are all refused.
  for (const char* bad : {"", "abc", "nan", "inf", "1e999", "3 apples"})
  {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(mix->StringToValue(bad, v));
  }
}

TEST_F(ParametersTest, SetRoundsSteppedClampsAndRefusesNonFinite)
{
  IParam* stages = plugin.GetParam(kSat_stages);
  // Stages has step 1 and range 1..5. 2.6 rounds to 3 and 99 clamps to 5; NaN, and infinity
  // through SetNormalized, then leave 5 in place.
  stages->Set(2.6);
  EXPECT_EQ(stages->Value(), 3.0);
  stages->Set(99);
  EXPECT_EQ(stages->Value(), 5.0);
  stages->Set(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(stages->Value(), 5.0);
  stages->SetNormalized(std::numeric_limits<double>::infinity());
  EXPECT_EQ(stages->Value(), 5.0);

  const double before = plugin.GetParam(kProc_mix)->Value();
  // SetParamFromHost returns false and changes nothing for a NaN value or an index outside
  // 0..kNumParams-1.
  EXPECT_FALSE(host->SetParamFromHost(kProc_mix, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(host->SetParamFromHost(kNumParams, 0.5));
  EXPECT_FALSE(host->SetParamFromHost(-1, 0.5));
  EXPECT_EQ(plugin.GetParam(kProc_mix)->Value(), before);

  // Normalized conversion both ways.
  const IParam* trim = plugin.GetParam(kProc_inputtrim);
  // Input Trim spans -24..24 dB, so 0 dB is halfway at 0.5, and normalised 0.75 gives -24 + 0.75 ×
  // 48 = 12 dB.
  EXPECT_DOUBLE_EQ(trim->ToNormalized(0.0), 0.5);
  EXPECT_DOUBLE_EQ(trim->FromNormalized(0.75), 12.0);
}

TEST_F(ParametersTest, MirrorsHoldTheirDefaultsAfterConstruction)
{
  for (int i = 0; i < kNumParams; ++i)
  {
    SCOPED_TRACE(plugin.GetParam(i)->GetName());
    EXPECT_EQ(MirrorOf(plugin, i), plugin.GetParam(i)->GetDefault());
  }
}

TEST_F(ParametersTest, FixedGUIScaleIsNotAHostParameter)
{
  EXPECT_EQ(plugin.GetParam(kGUI_fixedscale), nullptr);
  // GetParam has no parameter for this id; the GUI-only parameter is held in mGUIOnlyParams,
  // numbered from mGUIOnlyParamBase.
  EXPECT_EQ(plugin.mGUIOnlyParamBase, kGUI_fixedscale);
  ASSERT_EQ(plugin.mGUIOnlyParams.size(), 1u);
  const IParam& fixed = *plugin.mGUIOnlyParams[0];
  EXPECT_STREQ(fixed.GetName(), "Fixed GUI Scale");
  EXPECT_EQ(fixed.GetDefault(), 2);
  EXPECT_EQ(fixed.NDisplayTexts(), 11);
  EXPECT_EQ(fixed.GetDisplay(4), "150%");

  struct Case
  {
    int choice;
    double scale;
  };
  // Choices 0..10 (the 11 display texts) run from 0.5 to 3.0 in steps of 0.25. Choices outside
  // that range, such as 11 and -1, give 1.0.
  for (const auto& c : {Case{0, 0.5}, Case{1, 0.75}, Case{2, 1.0}, Case{9, 2.75}, Case{10, 3.0}, Case{11, 1.0}, Case{-1, 1.0}})
    EXPECT_EQ(plugin.FixedGUIScaleToScale(c.choice), c.scale) << c.choice;
}

TEST_F(ParametersTest, StereoOutputNeedsTwoOutputsAndNoForceMono)
{
  // The default two-in, two-out setup counts as stereo; one output does not, and neither do two
  // outputs with force mono on.
  EXPECT_TRUE(plugin.IsStereoOutput());
  host->SetChannels(1, 1);
  EXPECT_FALSE(plugin.IsStereoOutput());
  host->SetChannels(2, 2);
  plugin.mForceMono = 1;
  EXPECT_FALSE(plugin.IsStereoOutput());
}
