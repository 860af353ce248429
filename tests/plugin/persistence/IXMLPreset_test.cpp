/*
 * Tests two IXMLPreset lookups on a RecordingPlugin. CheckPluginName accepts only an exact,
 * case-sensitive match of the plug-in's name. It also accepts an entry of mAltPluginNames, but
 * only while mHasAltPluginNames is set. Longer, shorter, other-case, empty and null names fail.
 * GetParamIdxByName returns a host parameter's index for an exact name and -1 otherwise, including
 * for the GUI-only Fixed GUI Scale.
 */
#include <gtest/gtest.h>

#include "tests/plugin/persistence/RecordingPlugin.h"

namespace
{
TEST(IXMLPreset, CheckPluginName)
{
  RecordingPlugin plug;
  const char* const alts[] = {"Ombrelnogpu Legacy", nullptr};
  struct Row
  {
    const char* name;
    bool withAlts;
    bool ok;
  };
  const Row rows[] = {
    {"Ombrelnogpu", false, true},         {"Ombrelnogpuu", false, false}, {"Ombrel", false, false},
    {"ombrelnogpu", false, false},        {"", false, false},             {nullptr, false, false},
    {"Ombrelnogpu Legacy", false, false}, {"Ombrelnogpu Legacy", true, true}, {"Other", true, false},
  };
  for (const Row& r : rows)
  {
    // The list stays the same for every row; only the flag that enables it varies.
    plug.mAltPluginNames = alts;
    plug.mHasAltPluginNames = r.withAlts;
    EXPECT_EQ(plug.CheckPluginName(plug, r.name), r.ok) << (r.name ? r.name : "(null)") << " " << r.withAlts;
  }
}

TEST(IXMLPreset, GetParamIdxByName)
{
  RecordingPlugin plug;
  EXPECT_EQ(IXMLPreset::GetParamIdxByName(plug, "GUI Scale"), 0);
  EXPECT_EQ(IXMLPreset::GetParamIdxByName(plug, "Clip Ceiling"), 5);
  EXPECT_EQ(IXMLPreset::GetParamIdxByName(plug, "Mix"), 29);
  EXPECT_EQ(IXMLPreset::GetParamIdxByName(plug, "mix"), -1);
  EXPECT_EQ(IXMLPreset::GetParamIdxByName(plug, "Mix "), -1);
  EXPECT_EQ(IXMLPreset::GetParamIdxByName(plug, "Fixed GUI Scale"), -1);
  EXPECT_EQ(IXMLPreset::GetParamIdxByName(plug, ""), -1);
  EXPECT_EQ(IXMLPreset::GetParamIdxByName(plug, nullptr), -1);
}
} // namespace
