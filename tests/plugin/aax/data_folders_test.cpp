/*
 * Checks that a newly built AAX plug-in makes its own format subfolder under the shared data
 * folder, inside a scoped data home. It also checks that the default preset is read only from that
 * subfolder. A preset saved in a sibling VST2 folder leaves Mix at its default of 100, while one
 * saved to the format folder brings it up as 60.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "plugin/Ombrelnogpu.h"
#include "tests/support/DataHome.h"

namespace
{
// Wraps the raw pointer from CreatePluginInstance so each test owns its instance, built from an
// empty InstanceInfo.
std::unique_ptr<Ombrelnogpu> MakePlugin() { return std::unique_ptr<Ombrelnogpu>(CreatePluginInstance({})); }

TEST(DataFolders, TheAAXDeliverableHasItsOwnFormatFolder)
{
  testsupport::ScopedDataHome home;
  auto plugin = MakePlugin();
  EXPECT_EQ(plugin->mDataFolder, home.DataFolder());
  EXPECT_EQ(plugin->mFormatDataFolder, home.DataFolder() + "/AAX");
  EXPECT_TRUE(std::filesystem::is_directory(plugin->mFormatDataFolder));
}

TEST(DefaultPreset, EachFormatReadsOnlyItsOwnFile)
{
  testsupport::ScopedDataHome home;
  {
    // A default preset in the VST 2 folder is not the AAX deliverable's.
    auto writer = MakePlugin();
    // Each writer sits in its own scope, so it is destroyed before the next instance is built to
    // read the default preset.
    writer->GetParam(kProc_mix)->Set(25.0);
    std::filesystem::create_directories(home.DataFolder() + "/VST2");
    ASSERT_TRUE(writer->SaveDefaultPresetXML(*writer, home.DataFolder() + "/VST2"));
  }
  EXPECT_EQ(MakePlugin()->GetParam(kProc_mix)->Value(), 100.0);
  {
    auto writer = MakePlugin();
    writer->GetParam(kProc_mix)->Set(60.0);
    ASSERT_TRUE(writer->SaveDefaultPresetXML(*writer, writer->mFormatDataFolder));
  }
  EXPECT_EQ(MakePlugin()->GetParam(kProc_mix)->Value(), 60.0);
}
} // namespace
