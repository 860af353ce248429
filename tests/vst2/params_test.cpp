/*
 * Checks every parameter's name, unit label and display text against the kParams table, then the
 * normalized get/set path, text-to-value parsing, out-of-range indices, buffer bounds and which
 * parameters refuse automation. Each test uses the fixture's `plug`, made fresh for that test.
 * Shown pairs a label with its display text, so a single EXPECT_EQ compares both, and operator<<
 * lets gtest print a mismatch readably.
 */
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "tests/vst2/Vst2Fixture.h"

namespace
{
// What a host shows: the unit label it puts after the display text, and that text.
struct Shown
{
  std::string label;
  std::string display;
  // The defaulted comparison checks label and then display, member by member, so a difference in
  // either one fails the match.
  bool operator==(const Shown&) const = default;
};

struct ParamText
{
  // The name shown by the host; the test also uses it as the SCOPED_TRACE tag.
  const char* name;
  Shown atMin, atDefault, atMax;
};

// Each of the 30 parameters at its minimum, its default (right after creation) and its maximum.
// A value shown by a word ("dry", "wet") takes no unit; numbers keep theirs.
const ParamText kParams[30] = {
  {"GUI Scale", {"", "0.50"}, {"", "1.00"}, {"", "3.00"}},
  {"Toggle Tooltips", {"", "Off"}, {"", "On"}, {"", "On"}},
  {"OS Off/2x/4x", {"", "off"}, {"", "off"}, {"", "4x"}},
  {"ByPass Off/On", {"", "off"}, {"", "off"}, {"", "on"}},
  {"Clip Off/On", {"", "off"}, {"", "off"}, {"", "on"}},
  {"Clip Ceiling", {"", "-60.0"}, {"", "-0.1"}, {"", "0.0"}},
  {"Meter Display Mode", {"", "In"}, {"", "Out"}, {"", "In/Out"}},
  {"Meter Mode", {"", "PEAK"}, {"", "VU"}, {"", "VU"}},
  {"VU Reference", {"dBFS", "-36"}, {"dBFS", "-18"}, {"dBFS", "0"}},
  {"EBU SL Reference", {"dBFS", "-36"}, {"dBFS", "-23"}, {"dBFS", "0"}},
  {"EBU ML Reference", {"dBFS", "-36"}, {"dBFS", "-23"}, {"dBFS", "0"}},
  {"RMS Reference", {"dBFS", "-36"}, {"dBFS", "-18"}, {"dBFS", "0"}},
  {"PEAK Reference", {"dBFS", "-36"}, {"dBFS", "0"}, {"dBFS", "0"}},
  {"Monitor Mode 0", {"", "Stereo"}, {"", "Stereo"}, {"", "Side"}},
  {"Monitor Mode 1", {"", "Normal"}, {"", "Normal"}, {"", "In place"}},
  {"Saturation Off/On", {"", "off"}, {"", "off"}, {"", "on"}},
  {"Saturation Stereo Placement", {"", "Stereo"}, {"", "Stereo"}, {"", "Side"}},
  {"Saturation Mode", {"", "clean"}, {"", "clean"}, {"", "classic"}},
  {"Saturation Stages", {"", "1"}, {"", "1"}, {"", "5"}},
  {"Saturation Even Harmonics", {"%", "0"}, {"%", "0"}, {"%", "100"}},
  {"Saturation Odd Harmonics", {"%", "0"}, {"%", "0"}, {"%", "100"}},
  {"Saturation Fluctuation", {"%", "0"}, {"%", "0"}, {"%", "100"}},
  {"Hide Knob Overlay Text", {"", "off"}, {"", "off"}, {"", "on"}},
  {"Input Trim", {"dB", "-24.0"}, {"dB", "0.0"}, {"dB", "24.0"}},
  {"Output Trim", {"dB", "-24.0"}, {"dB", "0.0"}, {"dB", "24.0"}},
  {"Force Mono Mode", {"", "off"}, {"", "off"}, {"", "on"}},
  {"Link Output to Input Trim", {"", "off"}, {"", "off"}, {"", "on"}},
  {"Online Update Check", {"", "Off"}, {"", "On"}, {"", "On"}},
  {"Clip Position", {"", "post output"}, {"", "post output"}, {"", "pre output"}},
  {"Mix", {"", "dry"}, {"", "wet"}, {"", "wet"}},
};

// Prints display first and label second, each in quotes, so an empty label still shows up in a
// failure message as "".
std::ostream& operator<<(std::ostream& os, const Shown& s) { return os << '"' << s.display << "\" \"" << s.label << '"'; }
} // namespace

TEST_F(Vst2Test, NamesLabelsAndDisplaysOfAllParameters)
{
  // Reads label and display fresh on each call, so it reflects the latest SetParameter.
  const auto shown = [&](int i) { return Shown{plug->ParamLabel(i), plug->ParamDisplay(i)}; };
  for (int i = 0; i < 30; ++i)
  {
    SCOPED_TRACE(kParams[i].name);
    EXPECT_EQ(plug->ParamName(i), kParams[i].name);
    EXPECT_EQ(shown(i), kParams[i].atDefault);
    // The default is read back as a normalized value and set again at the end of the iteration, so
    // each parameter leaves the plug-in as it found it, and the Mix check below starts from
    // defaults.
    const float def = plug->GetParameter(i);
    // 0 and 1 are the normalized ends of the range, which the table's atMin and atMax columns
    // describe.
    plug->SetParameter(i, 0.f);
    EXPECT_EQ(shown(i), kParams[i].atMin);
    plug->SetParameter(i, 1.f);
    EXPECT_EQ(shown(i), kParams[i].atMax);
    plug->SetParameter(i, def);
  }
  // Between its two words Mix is a number with its unit.
  plug->SetParameter(29, 0.5f);
  // At the normalized midpoint, Mix shows as 50 with a percent label instead of "dry" or "wet".
  EXPECT_EQ(shown(29), (Shown{"%", "50"}));
}

TEST_F(Vst2Test, ParameterTextsStayInsideTheirBuffers)
{
  for (int i = 0; i < 30; ++i)
  {
    // The buffer is filled with 'x' so that a write past a slot changes the byte at index
    // kParamLabelBytes, kParamNameBytes or kProgramNameBytes. The check relies on these being
    // below 64.
    char buf[64];
    std::memset(buf, 'x', sizeof(buf));
    plug->Dispatch(vst2::kEffGetParamLabel, i, 0, buf);
    EXPECT_EQ(buf[vst2::kParamLabelBytes], 'x') << i;
    std::memset(buf, 'x', sizeof(buf));
    plug->Dispatch(vst2::kEffGetParamName, i, 0, buf);
    EXPECT_EQ(buf[vst2::kParamNameBytes], 'x') << i;
    std::memset(buf, 'x', sizeof(buf));
    // The program name is queried once per pass, always for program 0.
    plug->Dispatch(vst2::kEffGetProgramName, 0, 0, buf);
    EXPECT_EQ(buf[vst2::kProgramNameBytes], 'x');
  }
}

TEST_F(Vst2Test, UnknownParameterIndicesAreHarmless)
{
  // -1 is below the range, 30 is one past the last index and 1 << 20 is far beyond it. Each must
  // give an empty name, a zero value and a refusal, and setting a value must do nothing visible.
  for (int idx : {-1, 30, 1 << 20})
  {
    EXPECT_EQ(plug->ParamName(idx), "");
    EXPECT_EQ(plug->GetParameter(idx), 0.0f);
    plug->SetParameter(idx, 0.5f);
    EXPECT_EQ(plug->Dispatch(vst2::kEffCanBeAutomated, idx), 0);
    // The dispatcher takes a non-const pointer, hence the cast on the literal.
    EXPECT_EQ(plug->Dispatch(vst2::kEffString2Parameter, idx, 0, const_cast<char*>("1")), 0);
  }
}

TEST_F(Vst2Test, NormalizedValuesInAndOut)
{
  // 1.0 is the last of the three oversampling choices (off, 2x, 4x).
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
  // The three oversampling choices sit at 0, 0.5 and 1, so "2x" is accepted (the call returns 1)
  // and gives 0.5.
  EXPECT_EQ(plug->Dispatch(vst2::kEffString2Parameter, kParamOversampling, 0, const_cast<char*>("2x")), 1);
  EXPECT_FLOAT_EQ(plug->GetParameter(kParamOversampling), 0.5f);
  // Index 23 is Input Trim, in dB from -24 to 24. The text "12" is taken as dB and shown with one
  // decimal. Text that does not parse, or a null pointer, returns 0 and leaves the value as it
  // was.
  EXPECT_EQ(plug->Dispatch(vst2::kEffString2Parameter, 23, 0, const_cast<char*>("12")), 1);
  EXPECT_EQ(plug->ParamDisplay(23), "12.0");
  EXPECT_EQ(plug->Dispatch(vst2::kEffString2Parameter, 23, 0, const_cast<char*>("loud")), 0);
  EXPECT_EQ(plug->ParamDisplay(23), "12.0");
  EXPECT_EQ(plug->Dispatch(vst2::kEffString2Parameter, 23, 0, nullptr), 0);
}

TEST_F(Vst2Test, OnlyTheGuiSettingsCannotBeAutomated)
{
  // Indices 0, 1 and 27 are GUI Scale, Toggle Tooltips and Online Update Check in the table; every
  // other parameter must report itself as automatable.
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(plug->Dispatch(vst2::kEffCanBeAutomated, i), (i == 0 || i == 1 || i == 27) ? 0 : 1) << i;
}
