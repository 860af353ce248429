/*
 * Tests the file-dialog helpers on their own: tool arguments, choosing zenity or kdialog, reading
 * the chosen path and adding the extension. Then it runs the system provider against stub shell
 * scripts that form the whole PATH. Provider tests call Start, then Poll until an answer comes; an
 * answer comes once, and no child may outlive a test.
 */
#include "platform/os/FileDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/os/ChildProcess.h"
#include "platform/os/FileDialogTools.h"
#include "tests/platform/os/ChildCheck.h"
#include "tests/platform/os/StubProgram.h"

namespace
{
using os::DialogTool;
using os::FileDialogRequest;
using Args = std::vector<std::string>;

// Poll gives nullopt until there is an answer; this retries every 2 ms and gives up after 20
// seconds, so a hung dialog fails instead of blocking.
std::optional<std::string> PollUntilAnswer(os::IFileDialogProvider& dialog)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;)
  {
    if (auto answer = dialog.Poll()) return answer;
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

FileDialogRequest Request(bool save, const std::string& folder)
{
  return FileDialogRequest{save, folder, "preset.kpf", "kpf"};
}

TEST(FileDialogArguments, PerToolAndMode)
{
  // Zenity gets the folder inside --filename with a trailing slash, and kdialog gets it as a bare
  // argument; an empty or non-absolute folder becomes the root folder.
  struct Case
  {
    DialogTool tool;
    bool save;
    std::string folder;
    Args expected;
  } cases[] = {
      {DialogTool::kZenity, false, "/home/u/Presets",
       {"zenity", "--file-selection", "--filename=/home/u/Presets/", "--file-filter=Presets (*.kpf) | *.kpf"}},
      {DialogTool::kZenity, true, "/home/u/Presets",
       {"zenity", "--file-selection", "--save", "--confirm-overwrite", "--filename=/home/u/Presets/",
        "--file-filter=Presets (*.kpf) | *.kpf"}},
      {DialogTool::kKdialog, false, "/home/u/Presets", {"kdialog", "--getopenfilename", "/home/u/Presets", "*.kpf|Presets"}},
      {DialogTool::kKdialog, true, "/home/u/Presets", {"kdialog", "--getsavefilename", "/home/u/Presets", "*.kpf|Presets"}},
      {DialogTool::kZenity, false, "/", {"zenity", "--file-selection", "--filename=/", "--file-filter=Presets (*.kpf) | *.kpf"}},
      // A folder that is not absolute could start an option or depend on the host's working folder.
      {DialogTool::kKdialog, true, "--help", {"kdialog", "--getsavefilename", "/", "*.kpf|Presets"}},
      {DialogTool::kZenity, true, "",
       {"zenity", "--file-selection", "--save", "--confirm-overwrite", "--filename=/", "--file-filter=Presets (*.kpf) | *.kpf"}},
  };
  for (const Case& k : cases)
    EXPECT_EQ(os::FileDialogArguments(k.tool, Request(k.save, k.folder)), k.expected) << k.folder;
}

TEST(FindDialogTool, KdialogOnKdeElseZenityElseWhateverIsThere)
{
  // Four search folders hold empty executable files: both tools, only zenity, only kdialog, or
  // neither.
  testsupport::TempFolder both, zenityOnly, kdialogOnly, neither;
  for (const auto* folder : {&both, &zenityOnly})
  {
    testsupport::WriteFile(*folder / "zenity", "");
    std::filesystem::permissions(*folder / "zenity", std::filesystem::perms::owner_all);
  }
  for (const auto* folder : {&both, &kdialogOnly})
  {
    testsupport::WriteFile(*folder / "kdialog", "");
    std::filesystem::permissions(*folder / "kdialog", std::filesystem::perms::owner_all);
  }
  // Per the cases, X-Generic:KDE counts as KDE but KDEish does not; kdialog wins only on KDE, and
  // a lone installed tool is used on any desktop.
  struct Case
  {
    const char* desktop;
    const testsupport::TempFolder& installed;
    std::optional<DialogTool> expected;
  } cases[] = {
      {"KDE", both, DialogTool::kKdialog},
      {"X-Generic:KDE", both, DialogTool::kKdialog},
      {"KDE", zenityOnly, DialogTool::kZenity},
      {"GNOME", both, DialogTool::kZenity},
      {"GNOME", kdialogOnly, DialogTool::kKdialog},
      {nullptr, both, DialogTool::kZenity},
      {"KDEish", both, DialogTool::kZenity},
      {"KDE", neither, std::nullopt},
  };
  for (const Case& k : cases)
  {
    // The second argument is a search path, here one folder, and found->program must be the tool's
    // full path inside it.
    const auto found = os::FindDialogTool(k.desktop, k.installed.Path());
    ASSERT_EQ(found.has_value(), k.expected.has_value()) << (k.desktop ? k.desktop : "(unset)");
    if (!found) continue;
    EXPECT_EQ(found->tool, *k.expected) << (k.desktop ? k.desktop : "(unset)");
    EXPECT_EQ(found->program, k.installed / (found->tool == DialogTool::kKdialog ? "kdialog" : "zenity"));
  }
}

TEST(ChosenPathFromOutput, FirstLineWhenAbsolute)
{
  const std::string longLine = "/" + std::string(os::kMaxChildOutput - 1, 'a');
  // Only the first line counts, and it must be absolute and hold no NUL byte; an empty first line
  // fails even when an absolute path follows.
  const std::pair<std::string, std::string> cases[] = {
      {"/home/u/a b.kpf\n", "/home/u/a b.kpf"},
      {"/x/first\n/x/second\n", "/x/first"},
      {"/x/no-newline", "/x/no-newline"},
      {"relative.kpf\n", ""},
      {"\n/x/y\n", ""},
      {"", ""},
      {std::string("/x/a\0b\n", 7), ""},
      {longLine, ""}, // cut off by the output limit
  };
  for (const auto& [output, expected] : cases) EXPECT_EQ(os::ChosenPathFromOutput(output), expected) << output.substr(0, 40);
}

TEST(WithExtension, AddsTheExtensionOnlyWhenMissing)
{
  // The match is case-sensitive and looks only at the last component: name.KPF and a bare .kpf
  // name still gain the extension, a folder named p.kpf counts for nothing, and a trailing slash
  // leaves the path as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"/p/name", "/p/name.kpf"},         {"/p/name.kpf", "/p/name.kpf"},   {"/p/name.KPF", "/p/name.KPF.kpf"},
      {"/p/name.txt", "/p/name.txt.kpf"}, {"/p/.kpf", "/p/.kpf.kpf"},       {"/p.kpf/name", "/p.kpf/name.kpf"},
      {"/p/", "/p/"},                     {"name", "name.kpf"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(os::WithExtension(path, "kpf"), expected) << path;
}

// The real provider against stand-in dialog programs first on PATH.
class SystemFileDialog : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(childcheck::NoChildLeft()); }
  void TearDown() override { EXPECT_TRUE(childcheck::NoChildLeft()); }

  // Members are built in order, so PATH already points at the stubs when the provider is made; the
  // provider is destroyed first, before PATH and the desktop variable are restored.
  stubprogram::StubPath stubs;
  childcheck::ScopedEnv desktop{"XDG_CURRENT_DESKTOP", "GNOME"};
  std::unique_ptr<os::IFileDialogProvider> dialog = os::MakeSystemFileDialogProvider();
};

// Every argument reaches the program byte for byte; nothing in it is run.
TEST_F(SystemFileDialog, ArgumentsReachTheToolUnchanged)
{
  const std::string marker = stubs / "pwned";
  // The folder name holds quotes, command substitutions and a semicolon that would create the
  // marker file if any shell evaluated them.
  const std::string folder = stubs / ("it's \"a\" $(touch " + marker + ") `touch " + marker + "`; dir");
  struct Case
  {
    const char* desktop;
    const char* tool;
    bool save;
    Args expected;
  } cases[] = {
      {"KDE", "kdialog", false, {"--getopenfilename", folder, "*.kpf|Presets"}},
      {"GNOME", "zenity", true,
       {"--file-selection", "--save", "--confirm-overwrite", "--filename=" + folder + "/",
        "--file-filter=Presets (*.kpf) | *.kpf"}},
  };
  stubs.Add("kdialog", "/chosen/one.kpf\n");
  stubs.Add("zenity", "/chosen/two.kpf\n");
  for (const Case& k : cases)
  {
    childcheck::ScopedEnv env("XDG_CURRENT_DESKTOP", k.desktop);
    dialog->Start(Request(k.save, folder));
    EXPECT_TRUE(dialog->Running());
    EXPECT_TRUE(PollUntilAnswer(*dialog).has_value());
    EXPECT_EQ(stubs.Arguments(k.tool), k.expected) << k.tool;
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(SystemFileDialog, AnswerFromOutputAndExitStatus)
{
  struct Case
  {
    const char* output;
    int status;
    const char* expected;
  } cases[] = {
      {"/home/u/My Presets/warm.kpf\n", 0, "/home/u/My Presets/warm.kpf"},
      {"", 1, ""},                 // cancelled
      {"/home/u/x.kpf\n", 1, ""},  // a failing tool's output is no choice
      {"warm.kpf\n", 0, ""},       // relative
  };
  for (const Case& k : cases)
  {
    stubs.Add("zenity", k.output, k.status);
    dialog->Start(Request(false, "/home/u"));
    EXPECT_EQ(PollUntilAnswer(*dialog), std::optional<std::string>(k.expected)) << k.output;
    EXPECT_FALSE(dialog->Running());
    EXPECT_EQ(dialog->Poll(), std::nullopt) << "one answer per dialog";
  }
}

TEST_F(SystemFileDialog, NoToolInstalledAnswersEmptyAtOnce)
{
  // With no stub added, no dialog tool is on PATH; Start still reports running, and the first Poll
  // gives the empty answer.
  dialog->Start(Request(true, "/home/u"));
  EXPECT_TRUE(dialog->Running());
  EXPECT_EQ(dialog->Poll(), std::optional<std::string>(""));
  EXPECT_FALSE(dialog->Running());
  EXPECT_EQ(dialog->Poll(), std::nullopt);
}

TEST_F(SystemFileDialog, AnswerAtALaterPoll)
{
  // The stub waits for its release file, so no answer can come before Release.
  stubs.Add("zenity", "/home/u/late.kpf\n", 0, true);
  dialog->Start(Request(false, "/home/u"));
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(dialog->Poll(), std::nullopt);
    EXPECT_TRUE(dialog->Running());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  stubs.Release("zenity");
  EXPECT_EQ(PollUntilAnswer(*dialog), std::optional<std::string>("/home/u/late.kpf"));
}

// Closing the editor mid-dialog: no child is left and no answer comes.
TEST_F(SystemFileDialog, CancelOrDestructionMidDialogLeavesNoChild)
{
  stubs.Add("zenity", "/home/u/never.kpf\n", 0, true);
  dialog->Start(Request(false, "/home/u"));
  EXPECT_EQ(dialog->Poll(), std::nullopt);
  // NoChildLeft is checked right after Cancel, so Cancel must end and reap the child before it
  // returns.
  dialog->Cancel();
  EXPECT_FALSE(dialog->Running());
  EXPECT_TRUE(childcheck::NoChildLeft());
  // The stub is released after Cancel; a dialog that was cancelled must still give no answer.
  stubs.Release("zenity");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(dialog->Poll(), std::nullopt);

  // The release file is removed so the next stub blocks again; dropping the provider must then end
  // that child.
  std::filesystem::remove(stubs / "zenity.go");
  dialog->Start(Request(false, "/home/u"));
  dialog.reset();
  EXPECT_TRUE(childcheck::NoChildLeft());
}

// A second dialog ends the first; only the second one's answer comes.
TEST_F(SystemFileDialog, StartingAgainEndsTheRunningDialog)
{
  stubs.Add("zenity", "/home/u/first.kpf\n", 0, true);
  dialog->Start(Request(false, "/home/u"));
  stubs.Add("kdialog", "/home/u/second.kpf\n");
  // The second Start sees KDE and uses kdialog, which answers at once, while the blocked zenity
  // stub must be ended by that Start.
  childcheck::ScopedEnv env("XDG_CURRENT_DESKTOP", "KDE");
  dialog->Start(Request(false, "/home/u"));
  EXPECT_EQ(PollUntilAnswer(*dialog), std::optional<std::string>("/home/u/second.kpf"));
}

// Hosts that reap every child (or ignore SIGCHLD) take the exit status; the answer still comes.
TEST_F(SystemFileDialog, AnswerWhenTheHostReapsChildren)
{
  // With SIGCHLD ignored, the kernel reaps the stub and its exit status is lost, yet the answer
  // from its output must still come.
  childcheck::ScopedAutoReap autoReap;
  stubs.Add("zenity", "/home/u/reaped.kpf\n");
  dialog->Start(Request(false, "/home/u"));
  EXPECT_EQ(PollUntilAnswer(*dialog), std::optional<std::string>("/home/u/reaped.kpf"));
}
} // namespace
