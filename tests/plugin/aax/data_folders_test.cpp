#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "plugin/Ombrelnogpu.h"
#include "tests/support/DataHome.h"

namespace
{
TEST(DataFolders, TheAAXDeliverableHasItsOwnFormatFolder)
{
  testsupport::ScopedDataHome home;
  std::unique_ptr<Ombrelnogpu> plugin(CreatePluginInstance({}));
  EXPECT_EQ(plugin->mDataFolder, home.DataFolder());
  EXPECT_EQ(plugin->mFormatDataFolder, home.DataFolder() + "/AAX");
  EXPECT_TRUE(std::filesystem::is_directory(plugin->mFormatDataFolder));
}
} // namespace
