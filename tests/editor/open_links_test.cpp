// The plug-in menu's file links through the system opener, with xdg-open replaced by a script.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "EditorFixture.h"
#include "platform/os/UrlOpener.h"
#include "tests/platform/os/ChildCheck.h"
#include "tests/platform/os/StubProgram.h"
#include "tests/support/TempFolder.h"

namespace
{
// The working folder, where a command smuggled into a relative `touch` would leave its file.
class ScopedWorkingFolder
{
public:
  explicit ScopedWorkingFolder(const std::string& path) : mOld(std::filesystem::current_path())
  {
    std::filesystem::current_path(path);
  }
  ~ScopedWorkingFolder() { std::filesystem::current_path(mOld); }

private:
  std::filesystem::path mOld;
};

// Draws frames, whose idle reaps finished openers, until no child is left.
bool ReapedByTheEditor(EditorSession& s)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!childcheck::NoChildLeft())
  {
    if (std::chrono::steady_clock::now() > deadline) return false;
    s.Host().DrawFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool WaitUntilRan(const stubprogram::StubPath& stubs)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!stubs.Ran("xdg-open"))
  {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(OpenLinks, HostileDataFolderReachesXdgOpenAsOneEncodedArgument)
{
  ASSERT_TRUE(childcheck::NoChildLeft());
  testsupport::TempFolder tmp;
  const std::string home = tmp / "it's $(touch pwned) #1";
  std::filesystem::create_directories(home);
  childcheck::ScopedEnv xdg("XDG_DATA_HOME", home.c_str());
  ScopedWorkingFolder cwd(tmp.Path());
  const std::string folder = "file://" + tmp.Path() + "/it%27s%20%24%28touch%20pwned%29%20%231/Ombrelnogpu";
  struct Case
  {
    int item;
    std::string url;
  };
  const Case cases[] = {{4, folder + "/Ombrelnogpu%20manual.pdf"}, {8, folder}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.item);
    stubprogram::StubPath stubs;
    stubs.Add("xdg-open", "", 0, true);
    EditorSession s;
    // File links open on an offline machine too.
    s.Host().Services().online = false;
    s.Host().OnUIThread([&] { s.UI().SetUrlOpener(os::MakeSystemUrlOpener()); });
    std::filesystem::create_directories(s.Plugin().mDataFolder);
    std::ofstream(s.Plugin().mDataFolder + "/Ombrelnogpu manual.pdf") << "%PDF-1.4\n";
    PickPluginMenuItem(s, c.item);
    // The pick came back while the opener still waits for its release.
    ASSERT_TRUE(WaitUntilRan(stubs));
    EXPECT_FALSE(childcheck::NoChildLeft());
    EXPECT_EQ(stubs.Arguments("xdg-open"), std::vector<std::string>{c.url});
    stubs.Release("xdg-open");
    EXPECT_TRUE(ReapedByTheEditor(s));
    EXPECT_FALSE(std::filesystem::exists(tmp / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(stubs / "pwned"));
  }
}
} // namespace
