// A write through a descriptor the caller holds goes where its open file stands, as any write
// through it does: never a reopen of the file, which would start at byte 0 and ignore O_APPEND.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/FileWriter.h"
#include "tests/platform/os/FileChecks.h"
#include "tests/support/TempFolder.h"

namespace
{
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

const std::string kNew = "new contents";
const std::string kOld = "0123456789, old contents longer than the new";

// The temporary folder a test's new files go to, for as long as it lives.
class TemporaryFolderSetTo
{
public:
  explicit TemporaryFolderSetTo(const std::string& folder)
  {
    if (const char* old = std::getenv("TMPDIR"))
    {
      mOld = old;
      mHad = true;
    }
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolderSetTo() { mHad ? ::setenv("TMPDIR", mOld.c_str(), 1) : ::unsetenv("TMPDIR"); }

private:
  std::string mOld;
  bool mHad = false;
};

TEST(FileWriterThroughDescriptor, RegularFileTakesTheContentsWhereItsOffsetStands)
{
  struct Case
  {
    const char* what;
    int flags;      // besides O_WRONLY
    off_t seekTo;   // the caller's offset before the write; -1 leaves it
    std::string before, after;
  };
  const Case cases[] = {
    {"at byte 0: cut after the new contents", 0, -1, kOld, kNew},
    {"past its start: the bytes before and after stay", 0, 5, kOld,
     kOld.substr(0, 5) + kNew + kOld.substr(5 + kNew.size())},
    {"appending: after the old bytes", O_APPEND, -1, kOld, kOld + kNew},
    {"appending to an empty file: the new contents alone", O_APPEND, -1, "", kNew},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    std::filesystem::create_directory(tmp / "t");
    const TemporaryFolderSetTo temporary(tmp / "t");
    const std::string file = tmp / "out.bin";
    WriteFile(file, c.before);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | c.flags);
    ASSERT_GE(fd, 0);
    if (c.seekTo >= 0)
    {
      ASSERT_EQ(::lseek(fd, c.seekTo, SEEK_SET), c.seekTo);
    }

    os::FileWriter writer;
    ASSERT_TRUE(writer.OpenDescriptor(fd, os::NonRegularTarget::kRefuse));
    ASSERT_TRUE(writer.WriteAll(kNew));
    EXPECT_EQ(ReadFile(file), c.before) << "changed before the commit";
    ASSERT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.InPlace());
    EXPECT_EQ(ReadFile(file), c.after);
    // The caller's offset moved past the new contents: its next write follows them.
    ASSERT_EQ(::write(fd, "+", 1), 1);
    const size_t end =
      c.flags & O_APPEND ? c.after.size() : static_cast<size_t>(std::max<off_t>(c.seekTo, 0)) + kNew.size();
    EXPECT_EQ(ReadFile(file).substr(0, end + 1), c.after.substr(0, end) + "+");
    EXPECT_EQ(::close(fd), 0);
    EXPECT_TRUE(filechecks::Entries(tmp / "t").empty());
  }
}

TEST(FileWriterThroughDescriptor, PipeIsWrittenStraightAndStaysTheCallers)
{
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  os::FileWriter refused;
  EXPECT_FALSE(refused.OpenDescriptor(fds[1], os::NonRegularTarget::kRefuse));
  EXPECT_EQ(errno, EINVAL);

  os::FileWriter writer;
  ASSERT_TRUE(writer.OpenDescriptor(fds[1], os::NonRegularTarget::kWriteInto));
  EXPECT_TRUE(writer.InPlace());
  EXPECT_TRUE(writer.WriteAll(kNew));
  EXPECT_TRUE(writer.Commit());
  ASSERT_EQ(::write(fds[1], "+", 1), 1);
  ::close(fds[1]);
  char buf[64] = {};
  const ssize_t n = ::read(fds[0], buf, sizeof(buf) - 1);
  ::close(fds[0]);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), kNew + "+");
}

TEST(FileWriterThroughDescriptor, DescriptorOpenForReadingIsRefusedUntouched)
{
  TempFolder tmp;
  const std::string file = tmp / "out.bin";
  WriteFile(file, kOld);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  os::FileWriter writer;
  EXPECT_FALSE(writer.OpenDescriptor(fd, os::NonRegularTarget::kWriteInto));
  EXPECT_EQ(errno, EBADF);
  ::close(fd);
  EXPECT_EQ(ReadFile(file), kOld);
}
} // namespace
