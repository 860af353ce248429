#include <cmath>
#include <cstring>

#include "tests/vst2/Vst2Fixture.h"

namespace
{
struct ParamText
{
  const char* name;
  const char* label;
  const char* display; // at the default value
};

// What a host shows for each of the 30 parameters right after creation.
const ParamText kParams[30] = {
  {"GUI Scale", "", "1.00"},
  {"Toggle Tooltips", "", "On"},
  {"OS Off/2x/4x", "", "off"},
  {"ByPass Off/On", "", "off"},
  {"Clip Off/On", "", "off"},
  {"Clip Ceiling", "", "-0.1"},
  {"Meter Display Mode", "", "Out"},
  {"Meter Mode", "", "VU"},
  {"VU Reference", "dBFS", "-18"},
  {"EBU SL Reference", "dBFS", "-23"},
  {"EBU ML Reference", "dBFS", "-23"},
  {"RMS Reference", "dBFS", "-18"},
  {"PEAK Reference", "dBFS", "0"},
  {"Monitor Mode 0", "", "Stereo"},
  {"Monitor Mode 1", "", "Normal"},
  {"Saturation Off/On", "", "off"},
  {"Saturation Stereo Placement", "", "Stereo"},
  {"Saturation Mode", "", "clean"},
  {"Saturation Stages", "", "1"},
  {"Saturation Even Harmonics", "%", "0"},
  {"Saturation Odd Harmonics", "%", "0"},
  {"Saturation Fluctuation", "%", "0"},
  {"Hide Knob Overlay Text", "", "off"},
  {"Input Trim", "dB", "0.0"},
  {"Output Trim", "dB", "0.0"},
  {"Force Mono Mode", "", "off"},
  {"Link Output to Input Trim", "", "off"},
  {"Online Update Check", "", "On"},
  {"Clip Position", "", "post output"},
  {"Mix", "%", "wet"},
};
} // namespace

TEST_F(Vst2Test, NamesLabelsAndDisplaysOfAllParameters)
{
  for (int i = 0; i < 30; ++i)
  {
    EXPECT_EQ(plug->ParamName(i), kParams[i].name) << i;
    EXPECT_EQ(plug->ParamLabel(i), kParams[i].label) << i;
    EXPECT_EQ(plug->ParamDisplay(i), kParams[i].display) << i;
  }
}

TEST_F(Vst2Test, ParameterTextsStayInsideTheirBuffers)
{
  for (int i = 0; i < 30; ++i)
  {
    char buf[64];
    std::memset(buf, 'x', sizeof(buf));
    plug->Dispatch(vst2::kEffGetParamLabel, i, 0, buf);
    EXPECT_EQ(buf[vst2::kParamLabelBytes], 'x') << i;
    std::memset(buf, 'x', sizeof(buf));
    plug->Dispatch(vst2::kEffGetParamName, i, 0, buf);
    EXPECT_EQ(buf[vst2::kParamNameBytes], 'x') << i;
    std::memset(buf, 'x', sizeof(buf));
    plug->Dispatch(vst2::kEffGetProgramName, 0, 0, buf);
    EXPECT_EQ(buf[vst2::kProgramNameBytes], 'x');
  }
}

TEST_F(Vst2Test, UnknownParameterIndicesAreHarmless)
{
  for (int idx : {-1, 30, 1 << 20})
  {
    EXPECT_EQ(plug->ParamName(idx), "");
    EXPECT_EQ(plug->GetParameter(idx), 0.0f);
    plug->SetParameter(idx, 0.5f);
    EXPECT_EQ(plug->Dispatch(vst2::kEffCanBeAutomated, idx), 0);
    EXPECT_EQ(plug->Dispatch(vst2::kEffString2Parameter, idx, 0, const_cast<char*>("1")), 0);
  }
}

TEST_F(Vst2Test, NormalizedValuesInAndOut)
{
  plug->SetParameter(kParamOversampling, 1.0f);
  EXPECT_EQ(plug->GetParameter(kParamOversampling), 1.0f);
  EXPECT_EQ(plug->ParamDisplay(kParamOversampling), "4x");
  // Stepped parameters land on their steps.
  plug->SetParameter(kParamSatStages, 0.3f);
  EXPECT_EQ(plug->ParamDisplay(kParamSatStages), "2");
  EXPECT_FLOAT_EQ(plug->GetParameter(kParamSatStages), 0.25f);
  // A value that is not a number changes nothing.
  plug->SetParameter(kParamSatStages, std::nanf(""));
  EXPECT_FLOAT_EQ(plug->GetParameter(kParamSatStages), 0.25f);
}

TEST_F(Vst2Test, StringToParameter)
{
  EXPECT_EQ(plug->Dispatch(vst2::kEffString2Parameter, kParamOversampling, 0, const_cast<char*>("2x")), 1);
  EXPECT_FLOAT_EQ(plug->GetParameter(kParamOversampling), 0.5f);
  EXPECT_EQ(plug->Dispatch(vst2::kEffString2Parameter, 23, 0, const_cast<char*>("12")), 1);
  EXPECT_EQ(plug->ParamDisplay(23), "12.0");
  EXPECT_EQ(plug->Dispatch(vst2::kEffString2Parameter, 23, 0, const_cast<char*>("loud")), 0);
  EXPECT_EQ(plug->ParamDisplay(23), "12.0");
  EXPECT_EQ(plug->Dispatch(vst2::kEffString2Parameter, 23, 0, nullptr), 0);
}

TEST_F(Vst2Test, OnlyTheGuiSettingsCannotBeAutomated)
{
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(plug->Dispatch(vst2::kEffCanBeAutomated, i), (i == 0 || i == 1 || i == 27) ? 0 : 1) << i;
}
