#include "platform/os/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/platform/os/AsUser.h"
#include "tests/support/TempFolder.h"

namespace
{
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

const std::string kNew = "new contents";

std::vector<std::string> Entries(const std::string& folder)
{
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path)
{
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

ino_t InodeOf(const std::string& path)
{
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string LinkText(const std::string& path)
{
  std::error_code ec;
  return fs::read_symlink(path, ec).string();
}

mode_t Umask()
{
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

void WriteWithMode(const std::string& path, const std::string& bytes, mode_t mode)
{
  WriteFile(path, bytes);
  ::chmod(path.c_str(), mode);
}

// One folder per case, handed to the writing user, made deletable again at the end.
struct Scene
{
  TempFolder tmp;
  std::string dir = tmp.Path();
  int reader = -1; // the reading end of a FIFO, opened before the write
  ino_t inode = 0;  // of a file that must be written in place

  std::string operator/(const char* name) const { return dir + "/" + name; }
  ~Scene()
  {
    if (reader >= 0) ::close(reader);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != decltype(it)(); it.increment(ec))
      if (it->is_directory() && !it->is_symlink()) ::chmod(it->path().c_str(), 0755);
  }
};

struct WriteCase
{
  const char* what;
  std::function<std::string(Scene&)> setUp; // the path to write
  bool written;
  std::function<void(Scene&)> check;
  os::NonRegularTarget nonRegular = os::NonRegularTarget::kRefuse;
  rlim_t fileSizeLimit = 0; // bytes; a smaller limit than the data stands for a full disk
};

const std::vector<WriteCase>& WriteCases()
{
  static const std::vector<WriteCase> cases = {
    {"a new file gets the mode a plain open gives",
     [](Scene& s) { return s / "new.kpf"; }, true,
     [](Scene& s) {
       EXPECT_EQ(ReadFile(s / "new.kpf"), kNew);
       EXPECT_EQ(ModeOf(s / "new.kpf") & 07777, 0666 & ~Umask());
       EXPECT_EQ(Entries(s.dir), std::vector<std::string>{"new.kpf"});
     }},
    {"a 0600 file is replaced and stays 0600",
     [](Scene& s) {
       WriteWithMode(s / "p.kpf", "old", 0600);
       return s / "p.kpf";
     },
     true,
     [](Scene& s) {
       EXPECT_EQ(ReadFile(s / "p.kpf"), kNew);
       EXPECT_EQ(ModeOf(s / "p.kpf") & 07777, 0600u);
       EXPECT_EQ(Entries(s.dir), std::vector<std::string>{"p.kpf"});
     }},
    {"a 0444 file is refused and left as it was",
     [](Scene& s) {
       WriteWithMode(s / "ro.kpf", "old", 0444);
       return s / "ro.kpf";
     },
     false,
     [](Scene& s) {
       EXPECT_EQ(ReadFile(s / "ro.kpf"), "old");
       EXPECT_EQ(ModeOf(s / "ro.kpf") & 07777, 0444u);
       EXPECT_EQ(Entries(s.dir), std::vector<std::string>{"ro.kpf"});
     }},
    {"a link is written through to its target, which keeps its mode",
     [](Scene& s) {
       fs::create_directory(s / "store");
       WriteWithMode(s / "store/real.kpf", "old", 0640);
       fs::create_symlink("store/real.kpf", s / "link.kpf");
       return s / "link.kpf";
     },
     true,
     [](Scene& s) {
       EXPECT_EQ(LinkText(s / "link.kpf"), "store/real.kpf");
       EXPECT_EQ(ReadFile(s / "store/real.kpf"), kNew);
       EXPECT_EQ(ModeOf(s / "store/real.kpf") & 07777, 0640u);
       EXPECT_EQ(Entries(s / "store"), std::vector<std::string>{"real.kpf"});
     }},
    {"a chain of links, one of them absolute, leads to the file written",
     [](Scene& s) {
       WriteFile(s / "real.kpf", "old");
       fs::create_symlink(s / "real.kpf", s / "one.kpf");
       fs::create_symlink("one.kpf", s / "two.kpf");
       return s / "two.kpf";
     },
     true,
     [](Scene& s) {
       EXPECT_EQ(LinkText(s / "two.kpf"), "one.kpf");
       EXPECT_EQ(LinkText(s / "one.kpf"), s / "real.kpf");
       EXPECT_EQ(ReadFile(s / "real.kpf"), kNew);
     }},
    {"a link to a missing file creates that file",
     [](Scene& s) {
       fs::create_symlink("made.kpf", s / "link.kpf");
       return s / "link.kpf";
     },
     true,
     [](Scene& s) {
       EXPECT_EQ(LinkText(s / "link.kpf"), "made.kpf");
       EXPECT_EQ(ReadFile(s / "made.kpf"), kNew);
     }},
    {"a link to a 0444 file is refused",
     [](Scene& s) {
       WriteWithMode(s / "ro.kpf", "old", 0444);
       fs::create_symlink("ro.kpf", s / "link.kpf");
       return s / "link.kpf";
     },
     false,
     [](Scene& s) {
       EXPECT_EQ(LinkText(s / "link.kpf"), "ro.kpf");
       EXPECT_EQ(ReadFile(s / "ro.kpf"), "old");
     }},
    {"a writable file in an unwritable folder is written in place (shorter)",
     [](Scene& s) {
       fs::create_directory(s / "ro");
       WriteWithMode(s / "ro/f.kpf", "old contents that are longer", 0604);
       s.inode = InodeOf(s / "ro/f.kpf");
       ::chmod((s / "ro").c_str(), 0555);
       return s / "ro/f.kpf";
     },
     true,
     [](Scene& s) {
       EXPECT_EQ(ReadFile(s / "ro/f.kpf"), kNew);
       EXPECT_EQ(InodeOf(s / "ro/f.kpf"), s.inode);
       EXPECT_EQ(ModeOf(s / "ro/f.kpf") & 07777, 0604u);
       EXPECT_EQ(Entries(s / "ro"), std::vector<std::string>{"f.kpf"});
     }},
    {"a writable file in an unwritable folder is written in place (longer)",
     [](Scene& s) {
       fs::create_directory(s / "ro");
       WriteFile(s / "ro/f.kpf", "old");
       ::chmod((s / "ro").c_str(), 0555);
       return s / "ro/f.kpf";
     },
     true, [](Scene& s) { EXPECT_EQ(ReadFile(s / "ro/f.kpf"), kNew); }},
    {"a new file in an unwritable folder is refused",
     [](Scene& s) {
       fs::create_directory(s / "ro");
       ::chmod((s / "ro").c_str(), 0555);
       return s / "ro/new.kpf";
     },
     false, [](Scene& s) { EXPECT_TRUE(Entries(s / "ro").empty()); }},
    {"a missing folder is not made",
     [](Scene& s) { return s / "missing/x.kpf"; }, false,
     [](Scene& s) { EXPECT_TRUE(Entries(s.dir).empty()); }},
    {"a FIFO is refused at once and stays",
     [](Scene& s) {
       ::mkfifo((s / "default.kpf").c_str(), 0666);
       return s / "default.kpf";
     },
     false,
     [](Scene& s) {
       EXPECT_TRUE(S_ISFIFO(ModeOf(s / "default.kpf")));
       EXPECT_EQ(Entries(s.dir), std::vector<std::string>{"default.kpf"});
     }},
    {"a FIFO with a reader is written into when asked to",
     [](Scene& s) {
       ::mkfifo((s / "fifo").c_str(), 0666);
       s.reader = ::open((s / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
       return s / "fifo";
     },
     true,
     [](Scene& s) {
       char buf[64] = {};
       EXPECT_EQ(::read(s.reader, buf, sizeof(buf)), static_cast<ssize_t>(kNew.size()));
       EXPECT_EQ(std::string(buf), kNew);
       EXPECT_TRUE(S_ISFIFO(ModeOf(s / "fifo")));
     },
     os::NonRegularTarget::kWriteInto},
    {"/dev/null is refused, never replaced",
     [](Scene&) { return std::string("/dev/null"); }, false,
     [](Scene&) { EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null"))); }},
    {"/dev/null is written into when asked to",
     [](Scene&) { return std::string("/dev/null"); }, true,
     [](Scene&) { EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null"))); }, os::NonRegularTarget::kWriteInto},
    {"/dev/full is written into and fails as a full disk does",
     [](Scene&) { return std::string("/dev/full"); }, false,
     [](Scene&) { EXPECT_TRUE(S_ISCHR(ModeOf("/dev/full"))); }, os::NonRegularTarget::kWriteInto},
    {"full disk: a new file is not left behind",
     [](Scene& s) { return s / "new.kpf"; }, false,
     [](Scene& s) { EXPECT_TRUE(Entries(s.dir).empty()); }, os::NonRegularTarget::kRefuse, 4},
    {"full disk: a replaced file keeps its contents and mode",
     [](Scene& s) {
       WriteWithMode(s / "p.kpf", "old", 0600);
       return s / "p.kpf";
     },
     false,
     [](Scene& s) {
       EXPECT_EQ(ReadFile(s / "p.kpf"), "old");
       EXPECT_EQ(ModeOf(s / "p.kpf") & 07777, 0600u);
       EXPECT_EQ(Entries(s.dir), std::vector<std::string>{"p.kpf"});
     },
     os::NonRegularTarget::kRefuse, 4},
    {"full disk: a file written in place keeps its contents",
     [](Scene& s) {
       fs::create_directory(s / "ro");
       WriteFile(s / "ro/f.kpf", "old");
       ::chmod((s / "ro").c_str(), 0555);
       return s / "ro/f.kpf";
     },
     false, [](Scene& s) { EXPECT_EQ(ReadFile(s / "ro/f.kpf"), "old"); }, os::NonRegularTarget::kRefuse, 4},
  };
  return cases;
}

TEST(WriteWholeFile, WritesAsAUserExpectsOrChangesNothing)
{
  for (const WriteCase& c : WriteCases())
  {
    SCOPED_TRACE(c.what);
    Scene scene;
    const std::string path = c.setUp(scene);
    if (path.rfind("/dev/", 0) == 0 && !fs::exists(path)) continue;
    asuser::GiveToUser(scene.dir);
    const asuser::Outcome outcome =
      asuser::Run([&] { return os::WriteWholeFile(path, kNew, c.nonRegular); }, c.fileSizeLimit);
    if (outcome == asuser::Outcome::kNoUser) GTEST_SKIP() << "running as root and cannot become an ordinary user";
    ASSERT_NE(outcome, asuser::Outcome::kDied) << "the write hung or crashed";
    EXPECT_EQ(outcome == asuser::Outcome::kTrue, c.written);
    c.check(scene);
  }
}

TEST(WriteWholeFile, ReplacesWithoutLeftovers)
{
  TempFolder tmp;
  const std::string target = tmp / "default.kpf";
  ASSERT_TRUE(os::WriteWholeFile(target, "first"));
  EXPECT_EQ(ReadFile(target), "first");
  ASSERT_TRUE(os::WriteWholeFile(target, std::string("second\0", 7)));
  EXPECT_EQ(ReadFile(target), std::string("second\0", 7));
  ASSERT_TRUE(os::WriteWholeFile(target, ""));
  EXPECT_EQ(ReadFile(target), "");
  EXPECT_EQ(Entries(tmp.Path()), (std::vector<std::string>{"default.kpf"}));
}

TEST(WriteWholeFile, FailureLeavesTheDiskAsItWas)
{
  TempFolder tmp;
  EXPECT_FALSE(os::WriteWholeFile(tmp / "missing/x.kpf", "data"));
  EXPECT_FALSE(fs::exists(tmp / "missing"));

  // A folder is never replaced: it and its content stay, no temporary is left.
  fs::create_directory(tmp / "taken");
  WriteFile(tmp / "taken/inner", "keep");
  EXPECT_FALSE(os::WriteWholeFile(tmp / "taken", "data"));
  EXPECT_EQ(ReadFile(tmp / "taken/inner"), "keep");
  EXPECT_EQ(Entries(tmp.Path()), (std::vector<std::string>{"taken"}));

  // A loop of links leads nowhere.
  fs::create_symlink("b", tmp / "a");
  fs::create_symlink("a", tmp / "b");
  EXPECT_FALSE(os::WriteWholeFile(tmp / "a", "data"));
  EXPECT_EQ(Entries(tmp.Path()), (std::vector<std::string>{"a", "b", "taken"}));

  EXPECT_FALSE(os::WriteWholeFile("", "data"));
  EXPECT_FALSE(os::WriteWholeFile(tmp.Path() + "/", "data"));
}

TEST(FileWriter, AnAbandonedWriteLeavesTheTargetAndNoTemporary)
{
  TempFolder tmp;
  WriteFile(tmp / "out.wav", "precious");
  {
    os::FileWriter writer;
    ASSERT_TRUE(writer.Open(tmp / "out.wav", os::NonRegularTarget::kWriteInto));
    EXPECT_FALSE(writer.InPlace());
    ASSERT_TRUE(writer.Truncate());
    ASSERT_EQ(::write(writer.Fd(), "half", 4), 4);
  }
  EXPECT_EQ(ReadFile(tmp / "out.wav"), "precious");
  EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{"out.wav"});
}
} // namespace
