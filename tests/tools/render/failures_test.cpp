// A render that fails, is interrupted or is refused says so with its exit status and a message,
// and leaves OUT as it was, or says that OUT is incomplete where it was written in place; nothing
// else is left in the folder. What replaces a file keeps what sox keeps.
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <sndfile.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/platform/os/AsUser.h"
#include "tests/platform/os/FileChecks.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"
#include "tests/tools/render/SoundFiles.h"

namespace
{
namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// What OUT and its folder hold, to tell "as it was" from any change.
struct FileState
{
  bool exists = false;
  std::string bytes; // of a regular file
  unsigned mode = 0;
  uint64_t inode = 0, links = 0;
  std::map<std::string, std::string> attributes; // user.* and the ACL
  std::vector<std::string> folder;              // every name beside it

  bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path)
{
  FileState s;
  struct stat st{};
  s.exists = ::stat(path.c_str(), &st) == 0;
  if (s.exists && S_ISREG(st.st_mode)) s.bytes = ReadFile(path);
  s.mode = static_cast<unsigned>(st.st_mode);
  s.inode = st.st_ino;
  s.links = st.st_nlink;
  s.attributes = filechecks::Xattrs(path);
  s.folder = filechecks::Entries(fs::path(path).parent_path().string());
  return s;
}

std::string Describe(const FileState& s)
{
  if (!s.exists) return "missing";
  char line[160];
  std::snprintf(line, sizeof(line), "%zu bytes, mode %04o, inode %llu, %llu link(s), %zu attribute(s); folder:",
                s.bytes.size(), s.mode & 07777, static_cast<unsigned long long>(s.inode),
                static_cast<unsigned long long>(s.links), s.attributes.size());
  std::string text = line;
  for (const auto& name : s.folder) text += " " + name;
  return text;
}

// The ACL "user:nobody:rw" as the kernel keeps it in system.posix_acl_access.
std::string NobodyMayWriteAcl()
{
  std::string out;
  auto put = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  put(2, 4);
  const std::array<std::array<uint32_t, 3>, 5> entries = {{{0x01, 6, 0xffffffff},
                                                           {0x02, 6, asuser::kNobody},
                                                           {0x04, 4, 0xffffffff},
                                                           {0x10, 6, 0xffffffff},
                                                           {0x20, 0, 0xffffffff}}};
  for (const auto& e : entries)
  {
    put(e[0], 2);
    put(e[1], 2);
    put(e[2], 4);
  }
  return out;
}

// What a small disk is: a tmpfs reserves room for a write, ext2 (like some network file systems)
// reserves none.
enum class DiskKind
{
  kTmpfs,
  kExt2,
};

// A file system with little room left: a tmpfs of 1 MB, or an ext2 of 8 MB in an image beside
// the mount point, in a mount namespace of its own, held by `unshare -m` for as long as this lives
// and reached through that process's root, so no mount outlives the test (the loop device goes
// with its mount). Root only; elsewhere a file size limit on the tool stands in for the tmpfs.
class SmallDisk
{
public:
  SmallDisk(const std::string& mountPoint, uint64_t leave, DiskKind kind = DiskKind::kTmpfs)
  {
    if (::geteuid() != 0) return;
    int toHolder[2], fromHolder[2];
    if (::pipe(toHolder) != 0) return;
    if (::pipe(fromHolder) != 0) return;
    const std::string image = mountPoint + ".img";
    const std::string script =
      kind == DiskKind::kTmpfs
        ? "mount -t tmpfs -o size=1m tmpfs \"$0\" && echo ready && exec cat >/dev/null"
        : "truncate -s 8M \"$1\" && mkfs.ext2 -q -F -m 0 \"$1\" >/dev/null && mount -o loop \"$1\" \"$0\" && "
          "echo ready && exec cat >/dev/null";
    std::vector<const char*> argv = {"unshare", "-m", "--propagation", "private", "sh", "-c", script.c_str(),
                                     mountPoint.c_str(), image.c_str(), nullptr};
    mPid = ::fork();
    if (mPid == 0)
    {
      ::dup2(toHolder[0], STDIN_FILENO);
      ::dup2(fromHolder[1], STDOUT_FILENO);
      for (int fd : {toHolder[0], toHolder[1], fromHolder[0], fromHolder[1]}) ::close(fd);
      ::execvp(argv[0], const_cast<char* const*>(argv.data()));
      ::_exit(127);
    }
    ::close(toHolder[0]);
    ::close(fromHolder[1]);
    mHold = toHolder[1];
    char ready[6] = {};
    const bool up = ::read(fromHolder[0], ready, 5) == 5 && std::string(ready) == "ready";
    ::close(fromHolder[0]);
    if (!up) return;
    mPath = "/proc/" + std::to_string(mPid) + "/root" + mountPoint;
    // All but `leave` bytes taken, with real blocks: a sparse file takes no room.
    struct statvfs vfs{};
    const uint64_t room = ::statvfs(mPath.c_str(), &vfs) == 0 ? uint64_t{vfs.f_bavail} * vfs.f_frsize : 0;
    const int fd = ::open((mPath + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0 || room <= leave || ::posix_fallocate(fd, 0, static_cast<off_t>(room - leave)) != 0) mPath.clear();
    if (fd >= 0) ::close(fd);
  }
  ~SmallDisk()
  {
    if (mHold >= 0) ::close(mHold);
    if (mPid > 0) ::waitpid(mPid, nullptr, 0);
  }
  // The mounted folder as this process reaches it; "" when there is none.
  const std::string& Path() const { return mPath; }

private:
  pid_t mPid = -1;
  int mHold = -1;
  std::string mPath;
};

// `producer | render - OUT` as a shell runs it: a process that leads a new process group feeds a
// WAV stream of five minutes into a pipe, faster than real time; stalled, it stops after a second
// of audio without ending. The tool joins its group, so a signal to the group reaches both.
class Producer
{
public:
  explicit Producer(bool stall)
  {
    constexpr int kRate = 48000;
    constexpr uint32_t kBytes = 300u * kRate * 4;
    std::string header;
    auto put = [&header](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) header.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // 16-bit stereo PCM at 48 kHz.
    header += "RIFF";
    put(36 + kBytes, 4);
    header += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(kRate, 4);
    put(kRate * 4, 4);
    put(4, 2);
    put(16, 2);
    header += "data";
    put(kBytes, 4);
    // A tenth of a second of a quiet tone, written every 20 ms.
    std::string block;
    for (int i = 0; i < kRate / 10; ++i)
    {
      const auto v = static_cast<uint16_t>(static_cast<int16_t>(3000.0 * std::sin(0.03 * i)));
      for (int c = 0; c < 2; ++c) block.append({static_cast<char>(v & 0xff), static_cast<char>(v >> 8)});
    }
    int fds[2];
    if (::pipe(fds) != 0) return;
    mPid = ::fork();
    if (mPid == 0)
    {
      ::setpgid(0, 0);
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::close(fds[0]);
      if (::write(fds[1], header.data(), header.size()) < 0) ::_exit(1);
      for (int blocks = 0;; ++blocks)
      {
        if (stall && blocks == 10)
          for (;;) ::pause();
        if (::write(fds[1], block.data(), block.size()) < 0) ::_exit(1);
        ::usleep(20000);
      }
    }
    ::setpgid(mPid, mPid);
    ::close(fds[1]);
    mReadFd = fds[0];
  }
  ~Producer()
  {
    if (mReadFd >= 0) ::close(mReadFd);
    if (mPid > 0)
    {
      ::kill(mPid, SIGKILL);
      ::waitpid(mPid, nullptr, 0);
    }
  }
  int ReadFd() const { return mReadFd; }
  pid_t Group() const { return mPid; }

private:
  pid_t mPid = -1;
  int mReadFd = -1;
};

// A terminal as standard input that hangs up: its bytes arrive, then every read fails with
// EIO, as a read error of any stream does. A child writes them and exits, closing the last
// handle of the terminal's other side.
class HangingUpTerminal
{
public:
  explicit HangingUpTerminal(const std::string& bytes)
  {
    int other = -1;
    if (::openpty(&mReadFd, &other, nullptr, nullptr, nullptr) != 0) return;
    termios raw{};
    ::tcgetattr(other, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(other, TCSANOW, &raw);
    // Neither side may outlive this in the tool.
    ::fcntl(mReadFd, F_SETFD, FD_CLOEXEC);
    ::fcntl(other, F_SETFD, FD_CLOEXEC);
    mPid = ::fork();
    if (mPid == 0)
    {
      for (size_t done = 0; done < bytes.size();)
      {
        const ssize_t n = ::write(other, bytes.data() + done, bytes.size() - done);
        if (n <= 0) ::_exit(1);
        done += static_cast<size_t>(n);
      }
      ::_exit(0);
    }
    ::close(other);
  }
  ~HangingUpTerminal()
  {
    if (mReadFd >= 0) ::close(mReadFd);
    if (mPid > 0)
    {
      ::kill(mPid, SIGKILL);
      ::waitpid(mPid, nullptr, 0);
    }
  }
  int ReadFd() const { return mReadFd; }

private:
  int mReadFd = -1;
  pid_t mPid = -1;
};

// A loop device over an image of `bytes`, as a device behind a descriptor; root only. "" when
// none could be set up.
class LoopDevice
{
public:
  LoopDevice(const std::string& image, off_t bytes)
  {
    if (::geteuid() != 0) return;
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ::ftruncate(fd, bytes) == 0;
    if (fd >= 0) ::close(fd);
    if (!sized) return;
    FILE* run = ::popen(("losetup -f --show '" + image + "' 2>/dev/null").c_str(), "r");
    if (!run) return;
    char line[256] = {};
    if (std::fgets(line, sizeof(line), run)) mPath = std::string(line, std::strcspn(line, "\n"));
    if (::pclose(run) != 0) mPath.clear();
  }
  ~LoopDevice()
  {
    if (!mPath.empty()) (void)!std::system(("losetup -d " + mPath).c_str());
  }
  const std::string& Path() const { return mPath; }

private:
  std::string mPath;
};

// A process holding a record lock on a file, as the shell around the command does with `lockf`
// (a process of its own: the test's own reads of the file would drop a lock of the test's).
class LockfHolder
{
public:
  explicit LockfHolder(const std::string& path)
  {
    int ready[2], hold[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(hold, O_CLOEXEC) != 0) return;
    mPid = ::fork();
    if (mPid == 0)
    {
      // Holds until the test closes its end of `hold`.
      ::close(ready[0]);
      ::close(hold[1]);
      const int fd = ::open(path.c_str(), O_RDWR);
      struct flock whole{};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      const char locked = fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &locked, 1);
      char end;
      (void)!::read(hold[0], &end, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    mHold = hold[1];
    char locked = 'n';
    mLocked = mPid > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 'y';
    ::close(ready[0]);
  }
  ~LockfHolder()
  {
    if (mHold >= 0) ::close(mHold);
    if (mPid > 0) ::waitpid(mPid, nullptr, 0);
  }
  bool Locked() const { return mLocked; }

private:
  pid_t mPid = -1;
  int mHold = -1;
  bool mLocked = false;
};

// How a row's render is stopped.
enum class Stop
{
  kNone,
  kGroupSignal, // the producer's and the tool's group gets the signal mid-render
  kToolSignal,  // only the tool, while it waits (a stalled producer, a FIFO without reader)
  kKill,        // SIGKILL to the tool mid-render: no handler runs
  kKillOnceNamed, // SIGKILL as soon as the whole render gets a name beside OUT, for its copy
  kAppendDuring, // not stopped: a line is appended to OUT through `shared` once the render reaches it
};

// What OUT is afterwards.
enum class After
{
  kAsItWas,    // every byte, its mode, inode, links, attributes, and nothing new in the folder
  kIncomplete, // written in place: the same file (inode, links, attributes), other bytes
  kChecked,    // the row's own check says
};

struct Scene
{
  testsupport::TempFolder tmp;
  std::string dir = tmp.Path(); // OUT's folder
  std::string out;
  std::vector<std::string> args;
  rendertest::ToolOptions options;
  std::unique_ptr<SmallDisk> disk;
  std::unique_ptr<Producer> producer;
  Stop stop = Stop::kNone;
  int signal = 0;
  std::string note; // how the row was set up here, when it could not be as asked
  std::string skip; // why the row cannot run here
  pid_t pid = 0;    // of the tool, once stopped
  std::vector<std::string> secondArgs; // a second render run alongside, when not empty
  rendertest::ToolResult secondRun;
  int shared = -1;  // OUT's open file, shared with the tool, for writing after it
  int held = -1;    // OUT's open file holding a lock of the test's while the tool runs
  bool lockOutFirst = false; // the two renders start while `held` has OUT's write lock
  std::string appendOnly;    // a file made append-only, made plain again afterwards
  std::function<void(Scene&)> afterHandOver; // once the folder is the ordinary user's
  std::unique_ptr<LoopDevice> loop;
  std::unique_ptr<LockfHolder> lockf;

  std::string operator/(const char* name) const { return dir + "/" + name; }
  ~Scene()
  {
    if (shared >= 0) ::close(shared);
    if (held >= 0) ::close(held);
    if (!appendOnly.empty()) SetAppendOnly(appendOnly, false);
    // Folders made read-only for the user get their mode back, so they can be removed.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(tmp.Path(), ec); !ec && it != decltype(it)(); it.increment(ec))
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
  }

  // Sets or clears the append-only flag (chattr +a) of path; false where it cannot be set.
  static bool SetAppendOnly(const std::string& path, bool on)
  {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
  }
  // Seconds of stereo noise (one unless told) beside the folder under test.
  std::string Noise(int seconds = 1)
  {
    const std::string path = tmp / (seconds == 1 ? "n.wav" : "n" + std::to_string(seconds) + ".wav").c_str();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-0.5, 0.5);
    EXPECT_TRUE(rendertest::WriteLongSound(path, 48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                           48000 * static_cast<size_t>(seconds),
                                           [&](size_t, int) { return uniform(random); }));
    return path;
  }
  // OUT's folder on an ext2 (which reserves no room) with about `leave` bytes free; root only.
  void FullExt2(uint64_t leave)
  {
    fs::create_directory(tmp / "ext2");
    disk = std::make_unique<SmallDisk>(tmp / "ext2", leave, DiskKind::kExt2);
    if (disk->Path().empty())
      skip = ::geteuid() != 0 ? "needs root to mount an ext2" : "no ext2 could be mounted here (loop device, mkfs.ext2)";
    else
      dir = disk->Path();
  }
  // OUT's folder on a file system with about `leave` bytes of room, or a file size limit of
  // that much where no tmpfs can be mounted.
  void FullDisk(uint64_t leave)
  {
    fs::create_directory(tmp / "disk");
    disk = std::make_unique<SmallDisk>(tmp / "disk", leave);
    if (!disk->Path().empty())
    {
      dir = disk->Path();
      return;
    }
    options.fileSizeLimit = leave;
    note = "(no tmpfs here: a file size limit instead) ";
  }
  // Standard input fed by a producer whose process group the tool joins.
  void FromProducer(bool stall)
  {
    producer = std::make_unique<Producer>(stall);
    options.stdinFd = producer->ReadFd();
    options.processGroup = producer->Group();
  }
  // A 24-bit FLAC cut inside its first frame: its header reads, nothing decodes.
  std::string UndecodableFlac()
  {
    const std::string path = tmp / "cut.flac";
    uint32_t seed = 1;
    EXPECT_TRUE(rendertest::WriteLongSound(path, 48000, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 240000,
                                           [&seed](size_t, int) {
                                             seed = seed * 1664525u + 1013904223u;
                                             return 0.5 * (static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
                                           }));
    fs::resize_file(path, 9000);
    return path;
  }
  // n.wav as a writer that cannot go back to its header streams it: the data size a
  // placeholder (sox's), the length unknown until the stream ends.
  std::string UnknownLengthStream()
  {
    std::string bytes = ReadFile(Noise());
    const uint32_t data = 0x7FFFF000;
    for (int i = 0; i < 4; ++i) bytes[40 + static_cast<size_t>(i)] = static_cast<char>((data >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i) bytes[4 + static_cast<size_t>(i)] = static_cast<char>(((data + 36) >> (8 * i)) & 0xff);
    const std::string path = tmp / "stream.wav";
    WriteFile(path, bytes);
    return path;
  }
  // The file limit of the 32-bit formats made small, so a case needs no 4 GiB.
  void SmallFormatLimit() { options.environment.push_back("OMB_RENDER_TEST_SIZE_LIMIT=100000"); }

  std::unique_ptr<HangingUpTerminal> terminal;
};

struct Row
{
  const char* what;
  std::function<void(Scene&)> setUp;
  int exitCode;
  const char* message; // in the tool's error output
  After after;
  std::function<void(Scene&, const FileState& before, const FileState& now, const rendertest::ToolResult&)> check;
};

void Precious(Scene& s, const char* name, mode_t mode = 0644)
{
  s.out = s / name;
  WriteFile(s.out, "precious, and not a sound file");
  ::chmod(s.out.c_str(), mode);
}

// An existing OUT with a second name, so it must keep its place: the render is copied into it.
void LinkedPrecious(Scene& s, const char* name, mode_t mode = 0644)
{
  Precious(s, name, mode);
  const std::string other = "other-name" + fs::path(name).extension().string();
  fs::create_hard_link(s.out, s / other.c_str());
}

// OUT with these bytes in a folder the user may not write, so it is written in place.
void InPlace(Scene& s, const char* name, const std::string& bytes)
{
  fs::create_directory(s / "ro");
  s.dir = s / "ro";
  s.out = s / name;
  WriteFile(s.out, bytes);
  ::chmod(s.out.c_str(), 0666);
  asuser::GiveToUser(s.tmp.Path());
  ::chmod(s.dir.c_str(), 0555);
  s.options.asUser = true;
}

// Once the process waits in the kernel for a FIFO's reader. A tool that starts slowly (under an
// emulator) has not caught its signals before then.
bool WaitsForReader(pid_t pid)
{
  const std::string wchan = "/proc/" + std::to_string(pid) + "/wchan";
  for (int i = 0; i < 30000; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(1)))
  {
    std::ifstream f(wchan);
    std::string where;
    if (std::getline(f, where) && where == "wait_for_partner") return true;
  }
  return false;
}

// Watches a folder for a name that begins with a prefix: the whole render named for its copy.
class WholeRenderNamed
{
public:
  WholeRenderNamed(const std::string& folder, std::string prefix) : mPrefix(std::move(prefix))
  {
    mFd = ::inotify_init1(IN_CLOEXEC);
    if (mFd >= 0) ::inotify_add_watch(mFd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  }
  ~WholeRenderNamed()
  {
    if (mFd >= 0) ::close(mFd);
  }
  // True once `count` such names appeared; false after `seconds` without.
  bool Wait(int seconds, int count = 1)
  {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    alignas(inotify_event) char buf[4096];
    while (mFd >= 0 && std::chrono::steady_clock::now() < until)
    {
      pollfd p{mFd, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = ::read(mFd, buf, sizeof(buf));
      for (ssize_t at = 0; at < n;)
      {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->len > 0 && std::string(e->name).rfind(mPrefix, 0) == 0 && --count == 0) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return false;
  }

private:
  int mFd = -1;
  std::string mPrefix;
};

// 1 s of noise into an existing OUT on a disk with `leave` bytes free.
void FullDiskRender(Scene& s, uint64_t leave, const char* name)
{
  const std::string in = s.Noise();
  s.FullDisk(leave);
  Precious(s, name);
  s.args = {in, s.out};
}

// render x.wav NAME --format WAV, with descriptor fd closed when the tool starts and NAME
// leading to it.
void OwnRenderThroughClosed(Scene& s, int fd, const char* name)
{
  s.out = s / "x.wav";
  WriteFile(s.out, ReadFile(s.Noise()));
  s.options.descriptors = {{fd, ""}};
  s.args = {s.out, name, "--format", "WAV"};
}

// The sound that starts `offset` bytes into OUT's bytes (and takes `size` of them, or the rest),
// as libsndfile reads it from a file of its own.
rendertest::Sound SoundAt(Scene& s, const std::string& bytes, size_t offset, size_t size = std::string::npos)
{
  rendertest::Sound sound;
  const std::string path = s.tmp / "part.snd";
  WriteFile(path, bytes.substr(std::min(offset, bytes.size()), size));
  EXPECT_TRUE(rendertest::ReadSound(path, sound)) << "no sound at byte " << offset;
  return sound;
}

// Bytes a shell's earlier commands left in a file that OUT's descriptor appends to.
const std::string kEarlier = "an earlier line of the log, not a sound file\n";
// What another process appends to OUT while the tool writes it.
const std::string kLine = "a line another process appended\n";
// Where a descriptor stands past its file's end.
constexpr off_t kPastEnd = 16 << 20;
// A group of OUT's that the ordinary user is a member of, but not its own.
constexpr gid_t kOutGroup = 4242;

// 1 s of noise into OUT, the file standard output and standard error share (`>f.au 2>&1`).
void IntoFileWithErrors(Scene& s, const char* name)
{
  const std::string in = s.Noise();
  s.out = s / "f.au";
  s.options.descriptors = {{1, s.out}, {2, "", false, 1}};
  s.args = {in, name, "--format", "AU"};
}

// The AU render of 1 s of stereo float whole at the start of OUT, and the summary after it.
void RenderThenSummary(Scene& s, const FileState&, const FileState& now, const rendertest::ToolResult&)
{
  constexpr size_t kAu = 24 + 48000 * 2 * 4;
  rendertest::Sound sound;
  ASSERT_TRUE(rendertest::ReadSound(s.out, sound));
  EXPECT_EQ(sound.format & SF_FORMAT_TYPEMASK, SF_FORMAT_AU);
  EXPECT_EQ(sound.Frames(), 48000u);
  EXPECT_EQ(now.bytes.find("rendered 48000 frames"), kAu) << now.bytes.substr(std::min(kAu, now.bytes.size()));
}

// OUT's open file of the test's own with the write lock of an open file, as a copy of another
// render holds it.
int LockedByTest(const std::string& path)
{
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  struct flock whole{};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &whole), 0) << std::strerror(errno);
  return fd;
}

// OUT's open file of the test's own with a flock, as `flock OUT command` holds it.
int FlockedByTest(const std::string& path)
{
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(::flock(fd, LOCK_EX), 0) << std::strerror(errno);
  return fd;
}

// What the tool says once another render's lock on OUT has held it up a while.
const std::string kWaiting = "waiting for another render to finish writing ";

// No lock of anyone's is left on path's file: another open of it takes both kinds at once.
bool Unlocked(const std::string& path)
{
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  struct flock whole{};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
  if (fd >= 0) ::close(fd);
  return free;
}

// The test's own open file of OUT, shared with the tool as its standard output.
void SharedStandardOutput(Scene& s, const char* name, int flags)
{
  s.out = s / name;
  s.shared = ::open(s.out.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
  ASSERT_GE(s.shared, 0);
  s.options.descriptors = {{1, "", false, s.shared}};
}

// The tool runs as the ordinary user, whose temporary folder may not be written.
void NoTemporaryFolder(Scene& s)
{
  fs::create_directory(s.tmp / "ro-tmp");
  ::chmod((s.tmp / "ro-tmp").c_str(), 0555);
  s.options.environment.push_back("TMPDIR=" + s.tmp / "ro-tmp");
  s.options.asUser = true;
}

// Two renders of 1 s of noise with standard output on one open file of OUT (`{ render & render &
// wait; } >out.au`): both leave all their bytes, one after the other (a copy is one write).
void TwoOnOneDescriptor(Scene& s, int flags)
{
  const std::string in = s.Noise();
  SharedStandardOutput(s, "all.au", flags);
  s.args = {in, "-", "--format", "AU", "--quiet"};
  s.secondArgs = {in, "-", "--format", "AU", "--quiet", "--set", "Output Trim=-6"};
}

void BothRenders(Scene& s, const FileState&, const FileState& now, const rendertest::ToolResult& run)
{
  constexpr size_t kAu = 24 + 48000 * 2 * 4;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(s.secondRun.exitCode, 0) << s.secondRun.err;
  ASSERT_EQ(now.bytes.size(), 2 * kAu) << "a render was lost or cut";
  EXPECT_EQ(SoundAt(s, now.bytes, 0, kAu).Frames(), 48000u);
  EXPECT_EQ(SoundAt(s, now.bytes, kAu).Frames(), 48000u);
  EXPECT_NE(now.bytes.substr(0, kAu), now.bytes.substr(kAu)) << "one render twice";
}

// The whole render named for its copy, found after a kill: its access is checked against OUT's.
struct stat KeptBeside(Scene& s, std::string& kept)
{
  kept = s.out + ".whole-" + std::to_string(s.pid);
  rendertest::Sound whole;
  EXPECT_TRUE(rendertest::ReadSound(kept, whole)) << kept;
  EXPECT_EQ(whole.Frames(), 30u * 48000u);
  return filechecks::StatOf(kept);
}

// 1 s of noise copied into OUT, which kept its place.
void CopiedIn(Scene& s, const FileState& before, const FileState& now, const rendertest::ToolResult&)
{
  rendertest::Sound sound;
  ASSERT_TRUE(rendertest::ReadSound(s.out, sound));
  EXPECT_EQ(sound.Frames(), 48000u);
  EXPECT_EQ(now.inode, before.inode);
}

// 1 s of noise into a hard-linked OUT whose lock another render holds: the signal comes while
// the tool waits for it.
void SignalWhileWaiting(Scene& s, int signal)
{
  const std::string in = s.Noise();
  LinkedPrecious(s, "out.wav");
  s.held = LockedByTest(s.out);
  s.args = {in, s.out};
  s.stop = Stop::kToolSignal;
  s.signal = signal;
}

void InterruptedRender(Scene& s, int signal)
{
  Precious(s, "out.wav");
  s.FromProducer(false);
  s.args = {"-", s.out};
  s.stop = Stop::kGroupSignal;
  s.signal = signal;
}

const Row kRows[] = {
  // A full disk at the end is a failure, whatever the encoder keeps in its buffers.
  {"full disk (96 KB free): 1 s of noise into an existing out.flac",
   [](Scene& s) { FullDiskRender(s, 96 * 1024, "out.flac"); },
   1, "cannot write", After::kAsItWas, nullptr},
  {"full disk (4 KB free): 1 s of noise into an existing out.ogg",
   [](Scene& s) { FullDiskRender(s, 4 * 1024, "out.ogg"); },
   1, "cannot write", After::kAsItWas, nullptr},
  {"file size limit (ulimit -f 64 KB): EFBIG told, no SIGXFSZ",
   [](Scene& s) {
     const std::string in = s.Noise();
     Precious(s, "out.flac");
     s.options.fileSizeLimit = 64 * 1024;
     s.args = {in, s.out};
   },
   1, "File too large; ", After::kAsItWas, nullptr},
  // A file that is written into (a second link, a folder the user may not write) keeps its
  // bytes until the render is whole: it goes to a new file first.
  {"full disk (96 KB free), OUT with a second link: unchanged",
   [](Scene& s) {
     FullDiskRender(s, 96 * 1024, "out.flac");
     fs::create_hard_link(s.out, s / "other-name.flac");
   },
   1, "out.flac left unchanged", After::kAsItWas, nullptr},
  {"OUT with a second link, an input that decodes nothing: unchanged",
   [](Scene& s) {
     const std::string in = s.UndecodableFlac();
     LinkedPrecious(s, "out.wav");
     s.args = {in, s.out};
   },
   1, "cannot read the input's samples; ", After::kAsItWas, nullptr},
  // The limit holds the tool's error output too, which goes to a file here.
  {"ulimit -f 4 KB, OUT with a second link: unchanged, and said so",
   [](Scene& s) {
     const std::string in = s.Noise();
     LinkedPrecious(s, "out.wav");
     s.options.fileSizeLimit = 4096;
     s.args = {in, s.out};
   },
   1, "File too large", After::kAsItWas, nullptr},
  // Where nothing can be reserved, the free room decides before OUT changes.
  {"no room reserved (ext2, 600 KB free): room for the new file beside a hard-linked OUT, not for the copy",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.FullExt2(600 * 1024);
     if (!s.skip.empty()) return;
     LinkedPrecious(s, "out.wav");
     s.args = {in, s.out};
   },
   1, "No space left on device; ", After::kAsItWas, nullptr},
  // Once the render is whole it has a name until the copy into OUT is whole: a kill during the
  // copy leaves it, as open as OUT.
  {"SIGKILL during the copy into a hard-linked 0640 OUT: the whole render stays, named",
   [](Scene& s) {
     const std::string in = s.Noise(30);
     LinkedPrecious(s, "out.wav", 0640);
     s.args = {in, s.out};
     s.stop = Stop::kKillOnceNamed;
   },
   -1, "", After::kChecked,
   [](Scene& s, const FileState& before, const FileState& now, const rendertest::ToolResult&) {
     const std::string kept = s.out + ".whole-" + std::to_string(s.pid);
     rendertest::Sound whole;
     ASSERT_TRUE(rendertest::ReadSound(kept, whole)) << kept;
     EXPECT_EQ(whole.Frames(), 30u * 48000u);
     EXPECT_EQ(StateOf(kept).mode & 07777, 0640u);
     EXPECT_EQ(now.inode, before.inode);
     EXPECT_EQ(now.links, 2u);
   }},
  // Each copy holds OUT's lock: OUT ends as one of the two renders, not a mix of both, and the
  // copies wait for a lock another holds. AU, whose header holds no time of writing, so a render
  // is the same to the byte whenever it is made.
  {"two renders into one hard-linked OUT whose lock is held first: both wait, OUT ends as one",
   [](Scene& s) {
     const std::string in = s.Noise(20);
     fs::create_directory(s / "alone");
     for (const char* name : {"alone/a.au", "alone/b.au"})
     {
       const std::string alone = s / name;
       const bool quieter = std::string(name) == "alone/b.au";
       std::vector<std::string> args = {in, alone};
       if (quieter) args.insert(args.end(), {"--set", "Output Trim=-6"});
       EXPECT_EQ(rendertest::RunTool(args).exitCode, 0);
     }
     LinkedPrecious(s, "out.au");
     s.args = {in, s.out};
     s.secondArgs = {in, s.out, "--set", "Output Trim=-6"};
     s.lockOutFirst = true;
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState& before, const FileState& now, const rendertest::ToolResult& run) {
     EXPECT_EQ(s.secondRun.exitCode, 0) << s.secondRun.err;
     // Each wait lasted: each was told, naming OUT.
     for (const std::string* err : {&run.err, static_cast<const std::string*>(&s.secondRun.err)})
       EXPECT_NE(err->find(kWaiting + s.out), std::string::npos) << *err;
     const bool one = now.bytes == ReadFile(s / "alone/a.au") || now.bytes == ReadFile(s / "alone/b.au");
     EXPECT_TRUE(one) << "OUT is neither render whole";
     EXPECT_EQ(now.inode, before.inode);
     EXPECT_EQ(ReadFile(s / "other-name.au"), now.bytes);
   }},
  // The lock is the copy's own: a lock the caller holds around the command is not waited for,
  // and none stays on a descriptor the caller keeps.
  {"SIGINT while another render holds a hard-linked OUT's lock: as it was",
   [](Scene& s) { SignalWhileWaiting(s, SIGINT); }, 130, "waiting for another render to finish writing",
   After::kAsItWas, nullptr},
  // Named only once the lock is the tool's: a kill while it waits leaves nothing.
  {"SIGKILL while another render holds a hard-linked OUT's lock: as it was, nothing named",
   [](Scene& s) { SignalWhileWaiting(s, SIGKILL); }, -1, "", After::kAsItWas, nullptr},
  {"flock out.au render n.wav out.au, out.au hard-linked: that lock is not waited for",
   [](Scene& s) {
     const std::string in = s.Noise();
     LinkedPrecious(s, "out.au");
     s.held = FlockedByTest(s.out);
     s.args = {in, s.out};
   },
   0, "", After::kChecked, CopiedIn},
  {"lockf out.au render n.wav out.au, out.au hard-linked: that lock is not waited for",
   [](Scene& s) {
     const std::string in = s.Noise();
     LinkedPrecious(s, "out.au");
     s.lockf = std::make_unique<LockfHolder>(s.out);
     EXPECT_TRUE(s.lockf->Locked());
     s.args = {in, s.out};
   },
   0, "", After::kChecked, CopiedIn},
  {"flock log.bin render n.wav - --format AU >>log.bin: that lock is not waited for",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.out = s / "log.bin";
     WriteFile(s.out, kEarlier);
     s.held = FlockedByTest(s.out);
     s.options.descriptors = {{1, s.out, true}};
     s.args = {in, "-", "--format", "AU", "--quiet"};
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState&, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now.bytes.substr(0, kEarlier.size()), kEarlier);
     EXPECT_EQ(SoundAt(s, now.bytes, kEarlier.size()).Frames(), 48000u);
   }},
  {"render --signal sweep /dev/fd/5 --format AU 5>cap.au: no lock stays on the caller's open file",
   [](Scene& s) {
     s.out = s / "cap.au";
     s.shared = ::open(s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
     ASSERT_GE(s.shared, 0);
     s.options.descriptors = {{5, "", false, s.shared}};
     s.args = {"--signal", "sweep", "/dev/fd/5", "--format", "AU"};
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState&, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now.bytes.rfind(".snd", 0), 0u);
     EXPECT_TRUE(Unlocked(s.out)) << "a lock stays for as long as the caller keeps its descriptor";
   }},
  // The whole render named beside OUT is no more open than OUT: not through an ACL its folder
  // hands down, nor through the writer's own group.
  {"SIGKILL during the copy, OUT's folder with a default ACL for nobody: the named render has no ACL",
   [](Scene& s) {
     const std::string in = s.Noise(30);
     fs::create_directory(s / "acl");
     const std::string acl = NobodyMayWriteAcl();
     if (::setxattr((s / "acl").c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
     {
       s.skip = std::string("no default ACL here: ") + std::strerror(errno);
       return;
     }
     s.dir = s / "acl";
     LinkedPrecious(s, "out.wav", 0640);
     // OUT itself has none: only the folder hands one down.
     EXPECT_EQ(::removexattr(s.out.c_str(), "system.posix_acl_access"), 0);
     ::chmod(s.out.c_str(), 0640);
     s.args = {in, s.out};
     s.stop = Stop::kKillOnceNamed;
   },
   -1, "", After::kChecked,
   [](Scene& s, const FileState&, const FileState&, const rendertest::ToolResult&) {
     std::string kept;
     const struct stat st = KeptBeside(s, kept);
     EXPECT_EQ(st.st_mode & 07777, 0640u);
     EXPECT_EQ(filechecks::Xattrs(kept).count("system.posix_acl_access"), 0u) << "the folder's ACL reached it";
   }},
  {"SIGKILL during the copy into root's 0660 OUT by nobody, a member of its group: the named render has that group",
   [](Scene& s) {
     if (::geteuid() != 0)
     {
       s.skip = "needs root to give OUT to another user";
       return;
     }
     const std::string in = s.Noise(30);
     LinkedPrecious(s, "out.wav", 0660);
     s.options.asUser = true;
     s.options.groups = {kOutGroup};
     s.afterHandOver = [](Scene& sc) {
       EXPECT_EQ(::chown(sc.out.c_str(), 0, kOutGroup), 0);
       ::chmod(sc.out.c_str(), 0660);
     };
     s.args = {in, s.out};
     s.stop = Stop::kKillOnceNamed;
   },
   -1, "", After::kChecked,
   [](Scene& s, const FileState&, const FileState&, const rendertest::ToolResult&) {
     std::string kept;
     const struct stat st = KeptBeside(s, kept);
     EXPECT_EQ(st.st_gid, kOutGroup) << "the writer's own group reads it";
     EXPECT_EQ(st.st_mode & 07777, 0660u);
   }},
  // A device written straight is changed by the header already.
  {"render n.wav /dev/full --format AU",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.out = "/dev/full";
     s.args = {in, s.out, "--format", "AU"};
   },
   1, "cannot write /dev/full: No space left on device; /dev/full was written in place and is incomplete",
   After::kChecked, nullptr},
  // An interrupt is never a success.
  {"producer | render - out.wav, SIGINT to the group", [](Scene& s) { InterruptedRender(s, SIGINT); }, 130,
   "interrupted; ", After::kAsItWas, nullptr},
  {"producer | render - out.wav, SIGTERM to the group", [](Scene& s) { InterruptedRender(s, SIGTERM); }, 143,
   "interrupted; ", After::kAsItWas, nullptr},
  {"producer | render - out.wav, SIGHUP to the group", [](Scene& s) { InterruptedRender(s, SIGHUP); }, 129,
   "interrupted; ", After::kAsItWas, nullptr},
  {"producer | render - out.wav, SIGQUIT to the group", [](Scene& s) { InterruptedRender(s, SIGQUIT); }, 131,
   "interrupted; ", After::kAsItWas, nullptr},
  {"producer | render - ro/out.wav in place, SIGINT to the group",
   [](Scene& s) {
     InPlace(s, "out.wav", "precious, and not a sound file");
     s.FromProducer(false);
     s.args = {"-", s.out};
     s.stop = Stop::kGroupSignal;
     s.signal = SIGINT;
   },
   130, "interrupted; ", After::kAsItWas, nullptr},
  // Only where no new file can be made anywhere is OUT written straight, and then said to be
  // incomplete.
  {"producer | render - ro/out.wav, no temporary folder either, SIGINT to the group",
   [](Scene& s) {
     InPlace(s, "out.wav", "precious, and not a sound file");
     s.options.environment.push_back("TMPDIR=" + s.dir);
     s.FromProducer(false);
     s.args = {"-", s.out};
     s.stop = Stop::kGroupSignal;
     s.signal = SIGINT;
   },
   130, "interrupted; ", After::kIncomplete, nullptr},
  // A killed render runs no handler: its new file had no name, so nothing stays, here or in the
  // temporary folder.
  {"producer | render - ro/out.wav, SIGKILL to the tool mid-render",
   [](Scene& s) {
     InPlace(s, "out.wav", "precious, and not a sound file");
     s.FromProducer(false);
     s.args = {"-", s.out};
     s.stop = Stop::kKill;
   },
   -1, "", After::kAsItWas, nullptr},
  {"producer | render - out.wav, SIGKILL to the tool mid-render",
   [](Scene& s) {
     Precious(s, "out.wav");
     s.FromProducer(false);
     s.args = {"-", s.out};
     s.stop = Stop::kKill;
   },
   -1, "", After::kAsItWas, nullptr},
  // Ctrl-C ends every wait.
  {"a stalled producer: SIGTERM to the tool alone",
   [](Scene& s) {
     Precious(s, "out.wav");
     s.FromProducer(true);
     s.args = {"-", s.out};
     s.stop = Stop::kToolSignal;
     s.signal = SIGTERM;
   },
   143, "interrupted; ", After::kAsItWas, nullptr},
  {"a FIFO without a reader as OUT: SIGINT to the tool",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.out = s / "p.au";
     ::mkfifo(s.out.c_str(), 0644);
     s.args = {in, s.out};
     s.stop = Stop::kToolSignal;
     s.signal = SIGINT;
   },
   130, "interrupted; ", After::kAsItWas, nullptr},
  // The input is never overwritten, also in place.
  {"render - song.wav < song.wav, in place",
   [](Scene& s) {
     InPlace(s, "song.wav", ReadFile(s.Noise()));
     s.options.stdinPath = s.out;
     s.args = {"-", s.out};
   },
   2, "song.wav is the input", After::kAsItWas, nullptr},
  // OUT named through a descriptor that was closed when the tool started: the input takes its
  // number, so it leads to the input, or to a descriptor of the tool's own.
  {"render x.wav /dev/fd/3 --format WAV, 3 closed",
   [](Scene& s) { OwnRenderThroughClosed(s, 3, "/dev/fd/3"); },
   2, "/dev/fd/3 is the input", After::kAsItWas, nullptr},
  {"render x.wav /proc/self/fd/3 --format WAV, 3 closed",
   [](Scene& s) { OwnRenderThroughClosed(s, 3, "/proc/self/fd/3"); },
   2, "/proc/self/fd/3 is the input", After::kAsItWas, nullptr},
  {"render x.wav /dev/stdout --format WAV >&-",
   [](Scene& s) { OwnRenderThroughClosed(s, 1, "/dev/stdout"); },
   2, "/dev/stdout names descriptor 1, which was not open when render started", After::kAsItWas, nullptr},
  {"render x.wav /dev/stdin --format WAV <&-",
   [](Scene& s) { OwnRenderThroughClosed(s, 0, "/dev/stdin"); },
   2, "/dev/stdin names descriptor 0, which was not open when render started", After::kAsItWas, nullptr},
  // A descriptor onto a regular file is written into: the caller's descriptor sees the render.
  {"render n.wav /dev/fd/5 --format WAV 5<>cap.wav",
   [](Scene& s) {
     const std::string in = s.Noise();
     Precious(s, "cap.wav");
     s.options.descriptors = {{5, s.out}};
     s.args = {in, "/dev/fd/5", "--format", "WAV"};
   },
   0, "", After::kChecked,
   [](Scene&, const FileState& before, const FileState& now, const rendertest::ToolResult& run) {
     EXPECT_EQ(now.bytes.rfind("RIFF", 0), 0u);
     EXPECT_GT(now.bytes.size(), size_t{384000});
     EXPECT_EQ(now.inode, before.inode);
     EXPECT_EQ(now.folder, before.folder);
     EXPECT_NE(run.out.find("rendered 48000 frames"), std::string::npos) << run.out;
   }},
  {"render n.wav /dev/stdout --format WAV >cap.wav: the summary on standard error",
   [](Scene& s) {
     const std::string in = s.Noise();
     Precious(s, "cap.wav");
     s.options.descriptors = {{1, s.out}};
     s.args = {in, "/dev/stdout", "--format", "WAV"};
   },
   0, "rendered 48000 frames", After::kChecked,
   [](Scene&, const FileState& before, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now.bytes.rfind("RIFF", 0), 0u);
     EXPECT_EQ(now.bytes.find("rendered"), std::string::npos);
     EXPECT_EQ(now.inode, before.inode);
     EXPECT_EQ(now.folder, before.folder);
   }},
  // A descriptor keeps its offset: what was written through it before stays, the render follows,
  // and what is written after follows the render.
  {"render n.wav - --format AU --quiet >>log.bin: the old bytes stay, the AU follows",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.out = s / "log.bin";
     WriteFile(s.out, kEarlier);
     s.options.descriptors = {{1, s.out, true}};
     s.args = {in, "-", "--format", "AU", "--quiet"};
   },
   0, "rendered 48000 frames", After::kChecked,
   [](Scene& s, const FileState& before, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now.bytes.substr(0, kEarlier.size()), kEarlier);
     EXPECT_EQ(now.bytes.size(), kEarlier.size() + 24 + 48000 * 2 * 4);
     EXPECT_EQ(SoundAt(s, now.bytes, kEarlier.size()).Frames(), 48000u);
     EXPECT_EQ(now.inode, before.inode);
   }},
  {"{ render n.wav - --format AU --quiet; printf TRAILER; } >f.bin: the trailer follows",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.out = s / "f.bin";
     s.shared = ::open(s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
     ASSERT_GE(s.shared, 0);
     s.options.descriptors = {{1, "", false, s.shared}};
     s.args = {in, "-", "--format", "AU", "--quiet"};
   },
   0, "rendered 48000 frames", After::kChecked,
   [](Scene& s, const FileState&, const FileState&, const rendertest::ToolResult&) {
     constexpr size_t kAu = 24 + 48000 * 2 * 4;
     ASSERT_EQ(::write(s.shared, "TRAILER", 7), 7);
     const std::string bytes = ReadFile(s.out);
     EXPECT_EQ(bytes.rfind(".snd", 0), 0u);
     EXPECT_EQ(bytes.size(), kAu + 7);
     EXPECT_EQ(bytes.substr(kAu), "TRAILER");
     EXPECT_EQ(SoundAt(s, bytes, 0, kAu).Frames(), 48000u);
   }},
  {"render n.wav - --format AU >f.au 2>&1: the summary follows the render",
   [](Scene& s) { IntoFileWithErrors(s, "-"); }, 0, "", After::kChecked, RenderThenSummary},
  {"render n.wav /dev/stdout --format AU >f.au 2>&1: the summary follows the render",
   [](Scene& s) { IntoFileWithErrors(s, "/dev/stdout"); }, 0, "", After::kChecked, RenderThenSummary},
  {"render n.wav /dev/fd/5 --format WAV 5>>ap.wav: the earlier bytes stay, the WAV follows whole",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.out = s / "ap.wav";
     WriteFile(s.out, kEarlier);
     s.options.descriptors = {{5, s.out, true}};
     s.args = {in, "/dev/fd/5", "--format", "WAV"};
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState& before, const FileState& now, const rendertest::ToolResult& run) {
     EXPECT_EQ(now.bytes.substr(0, kEarlier.size()), kEarlier);
     EXPECT_EQ(now.bytes.compare(kEarlier.size(), 4, "RIFF"), 0);
     const rendertest::Sound sound = SoundAt(s, now.bytes, kEarlier.size());
     EXPECT_EQ(sound.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
     EXPECT_EQ(sound.Frames(), 48000u);
     EXPECT_EQ(now.inode, before.inode);
     EXPECT_NE(run.out.find("rendered 48000 frames"), std::string::npos) << run.out;
   }},
  {"render cut.wav /dev/stderr --format AU 2>h.au: the warning follows the render",
   [](Scene& s) {
     const std::string in = s.Noise();
     fs::resize_file(in, 44 + 1000 * 4);
     s.out = s / "h.au";
     s.options.descriptors = {{2, s.out}};
     s.args = {in, "/dev/stderr", "--format", "AU"};
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState&, const FileState& now, const rendertest::ToolResult& run) {
     constexpr size_t kAu = 24 + 1000 * 2 * 4;
     rendertest::Sound sound;
     ASSERT_TRUE(rendertest::ReadSound(s.out, sound));
     EXPECT_EQ(sound.Frames(), 1000u);
     EXPECT_EQ(now.bytes.find("render: "), kAu);
     EXPECT_NE(now.bytes.find("is truncated: its header says 48000 frames, 1000 are there", kAu), std::string::npos);
     EXPECT_NE(run.out.find("rendered 1000 frames"), std::string::npos) << run.out;
   }},
  // The pass through the descriptor fails part-way: said so, and the whole render is kept.
  {"render n.wav - --format AU >>log.bin, ulimit -f reached part-way",
   [](Scene& s) {
     const std::string in = s.Noise();
     fs::create_directory(s.tmp / "t");
     s.options.environment.push_back("TMPDIR=" + s.tmp / "t");
     s.out = s / "log.bin";
     WriteFile(s.out, std::string(200000, 'L'));
     s.options.descriptors = {{1, s.out, true}};
     s.options.fileSizeLimit = 450000; // the render's 384024 bytes fit alone, not after the log
     s.args = {in, "-", "--format", "AU"};
   },
   1, "standard output was written in place and is incomplete; the whole render is kept in ", After::kChecked,
   [](Scene& s, const FileState& before, const FileState& now, const rendertest::ToolResult& run) {
     EXPECT_EQ(now.bytes.substr(0, before.bytes.size()), before.bytes);
     EXPECT_GT(now.bytes.size(), before.bytes.size());
     EXPECT_EQ(now.inode, before.inode);
     const std::vector<std::string> left = filechecks::Entries(s.tmp / "t");
     ASSERT_EQ(left.size(), 1u);
     EXPECT_EQ(left[0].rfind("output.whole-", 0), 0u);
     const std::string kept = s.tmp / ("t/" + left[0]);
     EXPECT_NE(run.err.find(kept), std::string::npos) << run.err;
     rendertest::Sound sound;
     ASSERT_TRUE(rendertest::ReadSound(kept, sound));
     EXPECT_EQ(sound.Frames(), 48000u);
   }},
  // A stop before the commit writes nothing through the descriptor.
  {"producer | render - - --format AU >>log.bin, SIGINT to the group",
   [](Scene& s) {
     s.out = s / "log.bin";
     WriteFile(s.out, kEarlier);
     s.options.descriptors = {{1, s.out, true}};
     s.FromProducer(false);
     s.args = {"-", "-", "--format", "AU"};
     s.stop = Stop::kGroupSignal;
     s.signal = SIGINT;
   },
   130, "interrupted; standard output left unchanged", After::kChecked,
   [](Scene&, const FileState& before, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now, before) << "before: " << Describe(before) << "\nafter:  " << Describe(now);
   }},
  // An append is never cut, and two writers of one descriptor both keep their bytes.
  {"render n.wav - --format AU >>log.au, log.au empty and append-only: appended whole, nothing kept",
   [](Scene& s) {
     const std::string in = s.Noise();
     fs::create_directory(s.tmp / "t");
     s.options.environment.push_back("TMPDIR=" + s.tmp / "t");
     s.out = s / "log.au";
     WriteFile(s.out, "");
     if (!Scene::SetAppendOnly(s.out, true))
     {
       s.skip = "the append-only flag cannot be set here (root, and a file system that has it)";
       return;
     }
     s.appendOnly = s.out;
     s.options.descriptors = {{1, s.out, true}};
     s.args = {in, "-", "--format", "AU", "--quiet"};
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState&, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now.bytes.size(), size_t{24 + 48000 * 2 * 4});
     EXPECT_EQ(SoundAt(s, now.bytes, 0).Frames(), 48000u);
     EXPECT_TRUE(filechecks::Entries(s.tmp / "t").empty()) << "a file stays in the temporary folder";
   }},
  {"another process appends a line while the render goes through >>log.au: nothing is cut",
   [](Scene& s) {
     const std::string in = s.Noise(30);
     SharedStandardOutput(s, "log.au", O_APPEND | O_TRUNC);
     s.args = {in, "-", "--format", "AU", "--quiet"};
     s.stop = Stop::kAppendDuring;
   },
   0, "", After::kChecked,
   [](Scene&, const FileState&, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now.bytes.size(), size_t{24 + 30 * 48000 * 2 * 4} + kLine.size());
     EXPECT_NE(now.bytes.find(kLine), std::string::npos);
   }},
  {"{ render n.wav - & render n.wav - & wait; } >>all.au: both renders stay",
   [](Scene& s) { TwoOnOneDescriptor(s, O_APPEND | O_TRUNC); }, 0, "", After::kChecked, BothRenders},
  {"{ render n.wav - & render n.wav - & wait; } >all.au: both renders stay",
   [](Scene& s) { TwoOnOneDescriptor(s, O_TRUNC); }, 0, "", After::kChecked, BothRenders},
  // A hole the descriptor skips takes no room.
  {"no room reserved (ext2, 1 MB free): - --format AU through a descriptor 16 MB past the file's end",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.FullExt2(1024 * 1024);
     if (!s.skip.empty()) return;
     SharedStandardOutput(s, "cap.au", O_TRUNC);
     ASSERT_EQ(::lseek(s.shared, kPastEnd, SEEK_SET), kPastEnd);
     s.args = {in, "-", "--format", "AU", "--quiet"};
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState&, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now.bytes.size(), size_t{kPastEnd} + 24 + 48000 * 2 * 4);
     EXPECT_EQ(SoundAt(s, now.bytes, kPastEnd).Frames(), 48000u);
   }},
  // Written straight, libsndfile goes back to its header: the caller's next write still follows.
  {"no temporary folder: { render n.wav - --format FLAC; printf TAIL; } >cap.flac, FLAC straight",
   [](Scene& s) {
     const std::string in = s.Noise();
     NoTemporaryFolder(s);
     SharedStandardOutput(s, "cap.flac", O_TRUNC);
     s.args = {in, "-", "--format", "FLAC", "--quiet"};
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState&, const FileState&, const rendertest::ToolResult&) {
     ASSERT_EQ(::write(s.shared, "TAIL", 4), 4);
     const std::string bytes = ReadFile(s.out);
     ASSERT_GT(bytes.size(), 4u);
     EXPECT_EQ(bytes.substr(bytes.size() - 4), "TAIL");
     EXPECT_EQ(SoundAt(s, bytes, 0, bytes.size() - 4).Frames(), 48000u);
   }},
  {"no temporary folder: render n.wav - --format AU >>log.bin names the folder as the cause",
   [](Scene& s) {
     const std::string in = s.Noise();
     NoTemporaryFolder(s);
     s.out = s / "log.bin";
     WriteFile(s.out, kEarlier);
     s.options.descriptors = {{1, s.out, true}};
     s.args = {in, "-", "--format", "AU"};
   },
   1, "ro-tmp, and none can be made there: Permission denied", After::kAsItWas, nullptr},
  {"render --signal sine /dev/fd/3 --format WAV, 3 not open",
   [](Scene& s) {
     s.out = s / "x.wav";
     s.options.descriptors = {{3, ""}};
     s.args = {"--signal", "sine", "/dev/fd/3", "--format", "WAV"};
   },
   2, "/dev/fd/3 names descriptor 3, which is not open", After::kAsItWas, nullptr},
  // The kernel names no descriptor 03: the name leads nowhere, whatever 3 holds.
  {"render --signal sine /dev/fd/03 --format AU 3<>x.au",
   [](Scene& s) {
     Precious(s, "x.au");
     s.options.descriptors = {{3, s.out}};
     s.args = {"--signal", "sine", "/dev/fd/03", "--format", "AU"};
   },
   1, "cannot write /dev/fd/03: No such file or directory", After::kAsItWas, nullptr},
  // A device's end is not where the render ends.
  {"{ render --signal sweep - --format AU; printf TAIL; } >/dev/loopN: TAIL follows the render",
   [](Scene& s) {
     s.loop = std::make_unique<LoopDevice>(s.tmp / "dev.img", 4 << 20);
     if (s.loop->Path().empty())
     {
       s.skip = "needs root and a free loop device";
       return;
     }
     s.out = s.loop->Path();
     s.shared = ::open(s.out.c_str(), O_WRONLY | O_CLOEXEC);
     ASSERT_GE(s.shared, 0);
     s.options.descriptors = {{1, "", false, s.shared}};
     s.args = {"--signal", "sweep", "-", "--format", "AU", "--quiet"};
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState&, const FileState&, const rendertest::ToolResult&) {
     constexpr size_t kAu = 24 + 2 * 48000 * 2 * 4;
     ASSERT_EQ(::write(s.shared, "TAIL", 4), 4) << std::strerror(errno);
     std::string bytes(kAu + 4, '\0');
     const int device = ::open(s.out.c_str(), O_RDONLY | O_CLOEXEC);
     ASSERT_GE(device, 0);
     EXPECT_EQ(::pread(device, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
     ::close(device);
     EXPECT_EQ(bytes.substr(kAu), "TAIL");
     EXPECT_EQ(SoundAt(s, bytes, 0, kAu).Frames(), 96000u);
   }},
  // A format whose sizes are 32-bit never wraps them. The test hook makes their limit 100000
  // bytes in place of 4 GiB; 1 s of stereo float is 384000.
  {"a .wav past the limit (100000 bytes by the test hook) becomes RF64",
   [](Scene& s) {
     const std::string in = s.Noise();
     Precious(s, "out.wav");
     s.SmallFormatLimit();
     s.args = {in, s.out};
   },
   0, "", After::kChecked,
   [](Scene&, const FileState& before, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now.bytes.rfind("RF64", 0), 0u);
     EXPECT_EQ(now.folder, before.folder);
   }},
  {"an .aif of known length past the limit: refused before the render",
   [](Scene& s) {
     const std::string in = s.Noise();
     Precious(s, "out.aif");
     s.SmallFormatLimit();
     s.args = {in, s.out};
   },
   1, "48000 frames need more than AIFF FLOAT holds at most 100000 bytes; RF64, W64, CAF and FLAC hold more",
   After::kAsItWas, nullptr},
  {"- out.aif from a stream of unknown length past the limit: fails before passing it",
   [](Scene& s) {
     s.options.stdinPath = s.UnknownLengthStream();
     s.options.stdinPipe = true;
     Precious(s, "out.aif");
     s.SmallFormatLimit();
     s.args = {"-", s.out};
   },
   1, "AIFF FLOAT holds at most 100000 bytes; RF64, W64, CAF and FLAC hold more (--format); ", After::kAsItWas,
   nullptr},
  {"- out.wav from a stream of unknown length: RF64 that ends as WAV below 4 GiB, no warning",
   [](Scene& s) {
     s.options.stdinPath = s.UnknownLengthStream();
     s.options.stdinPipe = true;
     Precious(s, "out.wav");
     s.args = {"-", s.out};
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState&, const FileState&, const rendertest::ToolResult& run) {
     rendertest::Sound out;
     ASSERT_TRUE(rendertest::ReadSound(s.out, out));
     EXPECT_EQ(out.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAVEX);
     EXPECT_EQ(out.Frames(), 48000u);
     EXPECT_EQ(run.err.find("truncated"), std::string::npos) << run.err;
   }},
  // "-" as OUT is standard output; ./- is a file.
  {"render n.wav - --format AU: the stream on standard output, the summary on standard error",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.out = s / "n.wav";
     s.args = {in, "-", "--format", "AU"};
   },
   0, "rendered 48000 frames, 2 channel(s) at 48000 Hz in blocks of 512 -> standard output (AU FLOAT)",
   After::kChecked,
   [](Scene&, const FileState& before, const FileState& now, const rendertest::ToolResult& run) {
     EXPECT_EQ(run.out.rfind(".snd", 0), 0u);
     EXPECT_EQ(run.out.size(), size_t{24 + 48000 * 2 * 4});
     EXPECT_FALSE(fs::exists("-"));
     EXPECT_EQ(now, before);
   }},
  {"render n.wav - without --format", [](Scene& s) {
     const std::string in = s.Noise();
     s.out = s / "n.wav";
     s.args = {in, "-"};
   },
   2, "OUT - writes standard output: give its format, --format AU, FLAC or OGG", After::kAsItWas, nullptr},
  {"render n.wav DIR/- writes a file named -",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.out = s / "-";
     s.args = {in, s.out, "--format", "WAV"};
   },
   0, "", After::kChecked,
   [](Scene&, const FileState&, const FileState& now, const rendertest::ToolResult& run) {
     EXPECT_EQ(now.bytes.rfind("RIFF", 0), 0u);
     EXPECT_EQ(now.folder, (std::vector<std::string>{"-", "n.wav"}));
     EXPECT_EQ(run.out.rfind("RIFF", 0), std::string::npos);
   }},
  // An input that ends early is warned about wherever it comes from; a failed read is a failure.
  {"a WAV cut right after its header",
   [](Scene& s) {
     const std::string in = s.Noise();
     fs::resize_file(in, 44);
     s.out = s / "out.wav";
     s.args = {in, s.out};
   },
   0, "is truncated: its header says 48000 frames, 0 are there (all rendered)", After::kChecked,
   [](Scene& s, const FileState&, const FileState&, const rendertest::ToolResult&) {
     rendertest::Sound out;
     ASSERT_TRUE(rendertest::ReadSound(s.out, out));
     EXPECT_EQ(out.Frames(), 0u);
   }},
  {"a cut WAV on standard input through -",
   [](Scene& s) {
     const std::string in = s.Noise();
     fs::resize_file(in, 44 + 1000 * 4);
     s.options.stdinPath = in;
     s.options.stdinPipe = true;
     s.out = s / "out.wav";
     s.args = {"-", s.out};
   },
   0, "render: standard input is truncated: its header says 48000 frames, 1000 are there (all rendered)",
   After::kChecked, nullptr},
  {"a read error on standard input (a terminal that hangs up)",
   [](Scene& s) {
     std::string bytes = ReadFile(s.Noise());
     bytes.resize(44 + 1000 * 4);
     s.terminal = std::make_unique<HangingUpTerminal>(bytes);
     s.options.stdinFd = s.terminal->ReadFd();
     Precious(s, "out.wav");
     s.args = {"-", s.out};
   },
   1, "cannot read standard input: Input/output error; ", After::kAsItWas, nullptr},
  // A replaced file keeps what sox keeps.
  {"a 0640 file with an ACL and a user attribute is replaced, both kept",
   [](Scene& s) {
     const std::string in = s.Noise();
     Precious(s, "out.wav", 0640);
     const std::string acl = NobodyMayWriteAcl();
     EXPECT_EQ(::setxattr(s.out.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
     EXPECT_EQ(::setxattr(s.out.c_str(), "user.take", "3", 1, 0), 0);
     s.args = {in, s.out};
   },
   0, "", After::kChecked,
   [](Scene&, const FileState& before, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now.bytes.rfind("RIFF", 0), 0u);
     EXPECT_EQ(now.attributes, before.attributes);
     EXPECT_EQ(now.mode, before.mode);
     EXPECT_EQ(now.folder, before.folder);
   }},
  {"a file with two links is written in place: both names see the render",
   [](Scene& s) {
     const std::string in = s.Noise();
     LinkedPrecious(s, "out.wav");
     s.args = {in, s.out};
   },
   0, "", After::kChecked,
   [](Scene& s, const FileState& before, const FileState& now, const rendertest::ToolResult&) {
     EXPECT_EQ(now.bytes.rfind("RIFF", 0), 0u);
     EXPECT_EQ(now.inode, before.inode);
     EXPECT_EQ(now.links, 2u);
     EXPECT_EQ(ReadFile(s / "other-name.wav"), now.bytes);
     EXPECT_EQ(now.folder, before.folder);
   }},
  // Written where sox writes.
  {"render n.wav /dev/stdout --format AU: the stream alone on standard output",
   [](Scene& s) {
     const std::string in = s.Noise();
     s.out = s / "n.wav";
     s.args = {in, "/dev/stdout", "--format", "AU"};
   },
   0, "rendered 48000 frames", After::kChecked,
   [](Scene&, const FileState& before, const FileState& now, const rendertest::ToolResult& run) {
     EXPECT_EQ(run.out.rfind(".snd", 0), 0u);
     EXPECT_EQ(run.out.size(), size_t{24 + 48000 * 2 * 4});
     EXPECT_EQ(now, before);
   }},
};

TEST(Failures, ToldAndOutAsItWasOrSaidIncomplete)
{
  for (const Row& row : kRows)
  {
    SCOPED_TRACE(row.what);
    Scene s;
    row.setUp(s);
    if (s.options.asUser) asuser::GiveToUser(s.tmp.Path());
    if (s.afterHandOver) s.afterHandOver(s);
    const FileState before = StateOf(s.out);

    if (!s.skip.empty())
    {
      std::printf("%-72s not run: %s\n", row.what, s.skip.c_str());
      continue;
    }
    rendertest::ToolResult run;
    if (!s.secondArgs.empty() && s.lockOutFirst)
    {
      // OUT's lock taken first, as a copy under way holds it: both renders, whole, wait for it
      // with OUT as it was and nothing named yet, then copy one after the other.
      s.held = LockedByTest(s.out);
      rendertest::RunningTool first(s.args, s.options), second(s.secondArgs, s.options);
      EXPECT_TRUE(first.Says(kWaiting, 60) && second.Says(kWaiting, 60)) << "the two renders never waited";
      EXPECT_EQ(StateOf(s.out), before) << "OUT or its folder changed while its lock was held";
      ::close(std::exchange(s.held, -1));
      run = first.Wait(60);
      s.secondRun = second.Wait(60);
    }
    else if (!s.secondArgs.empty())
    {
      rendertest::RunningTool first(s.args, s.options), second(s.secondArgs, s.options);
      run = first.Wait(60);
      s.secondRun = second.Wait(60);
    }
    else if (s.stop == Stop::kNone && (s.options.stdinPipe || s.options.terminal))
    {
      run = rendertest::RunTool(s.args, s.options);
    }
    else if (s.stop == Stop::kNone)
    {
      // Seconds, not a bound on how fast: a tool that waits for ever is ended then.
      run = rendertest::RunningTool(s.args, s.options).Wait(60);
    }
    else if (s.stop == Stop::kAppendDuring)
    {
      const int watch = ::inotify_init1(IN_CLOEXEC);
      ASSERT_GE(watch, 0);
      ::inotify_add_watch(watch, s.out.c_str(), IN_MODIFY);
      rendertest::RunningTool tool(s.args, s.options);
      pollfd p{watch, POLLIN, 0};
      EXPECT_EQ(::poll(&p, 1, 30000), 1) << "the render never reached OUT";
      EXPECT_EQ(::write(s.shared, kLine.data(), kLine.size()), static_cast<ssize_t>(kLine.size()));
      ::close(watch);
      run = tool.Wait(60);
    }
    else if (s.stop == Stop::kKillOnceNamed)
    {
      WholeRenderNamed named(s.dir, fs::path(s.out).filename().string() + ".whole-");
      rendertest::RunningTool tool(s.args, s.options);
      s.pid = tool.Pid();
      EXPECT_TRUE(named.Wait(30)) << "the whole render never got a name";
      tool.Signal(SIGKILL);
      run = tool.Wait(30);
    }
    else
    {
      rendertest::RunningTool tool(s.args, s.options);
      if (s.stop == Stop::kGroupSignal)
      {
        // Mid-render: the temporary file (or, in place, OUT) has taken samples.
        EXPECT_TRUE(rendertest::WritesMoreThan(tool.Pid(), 1 << 20)) << "the render did not get going";
        ::kill(-s.producer->Group(), s.signal);
      }
      else if (s.stop == Stop::kKill)
      {
        EXPECT_TRUE(rendertest::WritesMoreThan(tool.Pid(), 1 << 20)) << "the render did not get going";
        tool.Signal(SIGKILL);
      }
      else
      {
        // Waiting: for a stalled pipe once its second of audio is rendered; for a FIFO's reader
        // once its open blocks.
        if (s.producer) EXPECT_TRUE(rendertest::WritesMoreThan(tool.Pid(), 300000)) << "the render did not get going";
        else if (s.held >= 0) EXPECT_TRUE(tool.Says(kWaiting, 60)) << "the tool never waited for OUT's lock";
        else EXPECT_TRUE(WaitsForReader(tool.Pid())) << "the tool never waited for the FIFO's reader";
        tool.Signal(s.signal);
      }
      // Seconds, not a bound on how fast: a stop that is not seen hangs until then.
      run = tool.Wait(30);
    }
    const FileState now = StateOf(s.out);
    std::printf("%-72s exit %3d  %s%s\n%72s afterwards: %s\n", row.what, run.exitCode, s.note.c_str(),
                run.err.substr(0, run.err.find('\n')).c_str(), "", Describe(now).c_str());
    EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
    EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    switch (row.after)
    {
      case After::kAsItWas:
        EXPECT_EQ(now, before) << "before: " << Describe(before) << "\nafter:  " << Describe(now);
        if (row.exitCode > 128)
        {
          EXPECT_NE(run.err.find(s.out + " left unchanged"), std::string::npos) << run.err;
        }
        break;
      case After::kIncomplete:
        EXPECT_EQ(now.inode, before.inode);
        EXPECT_EQ(now.links, before.links);
        EXPECT_EQ(now.attributes, before.attributes);
        EXPECT_EQ(now.folder, before.folder);
        EXPECT_NE(now.bytes, before.bytes);
        EXPECT_NE(run.err.find(s.out + " was written in place and is incomplete"), std::string::npos) << run.err;
        break;
      case After::kChecked:
        if (row.check) row.check(s, before, now, run);
        break;
    }
  }
}
} // namespace
