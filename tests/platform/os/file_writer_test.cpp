/*
 * Tests os::WriteWholeFile and os::FileWriter on real files, checking that each write either ends
 * as a user would expect or leaves the disk as it was. The main test walks a table of WriteCase
 * rows. Each row builds a Scene (a fresh folder plus undo steps), hands the folder to an ordinary
 * user through asuser, and lets root adjust it further. It then runs the write through asuser::Run
 * under an optional file size limit and checks contents, modes, inodes, attributes and leftover
 * names. Cases the host cannot set up are gathered and reported as skipped, and the last tests
 * drive FileWriter's Open, WriteAll, Commit and Kept directly.
 */
#include "platform/os/FileWriter.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <thread>

#include "tests/platform/os/AsUser.h"
#include "tests/platform/os/FileChecks.h"
#include "tests/support/TempFolder.h"

namespace
{
using filechecks::Entries;
using filechecks::StatOf;
using filechecks::Xattrs;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

// The default data is 12 bytes. That is shorter than the 28-byte old contents and longer than the
// 3-byte "old" used below, and above the 4-byte limit that stands for a full disk.
const std::string kNew = "new contents";

// Uses lstat, so a link reports its own type rather than its target's. A missing path gives 0,
// which fails the S_ISFIFO and S_ISCHR checks.
mode_t ModeOf(const std::string& path)
{
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Follows links, unlike ModeOf, and a missing path gives 0. Cases store this before the write and
// compare it after, to tell a file written in place (same inode) from one replaced by a new file.
ino_t InodeOf(const std::string& path)
{
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The error_code overload does not throw. A path that is missing or is no link yields an empty
// string.
std::string LinkText(const std::string& path)
{
  std::error_code ec;
  return fs::read_symlink(path, ec).string();
}

// The umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
// 022 this returns 022, and a new file is then expected to be 0666 & ~022 = 0644.
mode_t Umask()
{
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// chmod ignores the umask, so the file ends with exactly the given bits, whatever mode WriteFile
// created it with.
void WriteWithMode(const std::string& path, const std::string& bytes, mode_t mode)
{
  WriteFile(path, bytes);
  ::chmod(path.c_str(), mode);
}

// A POSIX ACL as the kernel keeps it in system.posix_acl_access: (tag, permissions, id) entries
// sorted by tag, little-endian.
std::string AclBytes(std::initializer_list<std::array<uint32_t, 3>> entries)
{
  // Appends the low bytes of v, least significant first. For example, put(out, 12345, 4) appends
  // 0x39 0x30 0x00 0x00, since 12345 is 0x3039.
  auto put = [](std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::string out;
  // A four-byte header field holding 2 comes first. Each entry then takes 8 bytes (2 tag, 2
  // permission, 4 id), so the five-entry kAcl is 4 + 5 × 8 = 44 bytes.
  put(out, 2, 4);
  for (const auto& e : entries)
  {
    put(out, e[0], 2);
    put(out, e[1], 2);
    put(out, e[2], 4);
  }
  return out;
}
// All bits set, used as the id of the entries that name no user or group.
constexpr uint32_t kAnyId = 0xffffffff;
// user::rw-, user:12345:rw-, group::r--, mask::rw-, other::---
const std::string kAcl = AclBytes({{0x01, 6, kAnyId}, {0x02, 6, 12345}, {0x04, 4, kAnyId}, {0x10, 6, kAnyId}, {0x20, 0, kAnyId}});
// The same with x on the named user and other, as a folder's default ACL.
const std::string kDefaultAcl =
  AclBytes({{0x01, 7, kAnyId}, {0x02, 7, 12345}, {0x04, 5, kAnyId}, {0x10, 7, kAnyId}, {0x20, 5, kAnyId}});

// Mounts made by the tests stay in this process's own mount namespace, so nothing outlives it.
bool PrivateMounts()
{
  // The static makes unshare run once per process, so every later mount lands in the private
  // namespace, including the shell's mount in MountExt2. MS_REC | MS_PRIVATE keeps those mounts
  // from reaching the parent namespace. If either call fails, each mounting helper marks its case
  // unavailable instead of mounting.
  static const bool ok = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

// Reads the folder's inode flags, flips one bit and writes them back, so the other flags stay as
// they were. Returns false if the open or either ioctl fails.
bool SetFolderFlag(const std::string& folder, int flag, bool on)
{
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  // Because && stops at the first false, the comma expression runs only after FS_IOC_GETFLAGS
  // succeeds. It changes the one bit and then issues FS_IOC_SETFLAGS.
  const bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                  (flags = on ? flags | flag : flags & ~flag, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (fd >= 0) ::close(fd);
  return ok;
}

// One folder per case, handed to the writing user, made deletable again at the end.
struct Scene
{
  // Members are built in declaration order, so tmp exists before dir takes its path.
  TempFolder tmp;
  std::string dir = tmp.Path();
  int reader = -1;  // the reading end of a FIFO, opened before the write
  ino_t inode = 0;  // of a file that must be written in place
  std::map<std::string, std::string> xattrs; // of a file before the write
  // Each set-up helper that fails writes its reason here, and the main test then skips the case. A
  // later failure overwrites an earlier reason.
  std::string unavailable;                   // why the case cannot be set up here
  // Only helpers that succeeded add an undo step, so a failed mount is never unmounted. Running
  // last to first removes a bind mount inside a tmpfs before the tmpfs itself.
  std::vector<std::function<void()>> undo;   // run last to first at the end

  std::string operator/(const char* name) const { return dir + "/" + name; }

  // The type serves as both source and file system type, which suits tmpfs and ramfs since they
  // need no device. Options such as "size=256k" cap the room.
  void Mount(const char* type, const char* options, const char* at)
  {
    const std::string where = *this / at;
    fs::create_directory(where);
    if (!PrivateMounts() || ::mount(type, where.c_str(), type, 0, options) != 0)
    {
      unavailable = std::string("cannot mount ") + type + ": " + std::strerror(errno);
      return;
    }
    // MNT_DETACH unmounts lazily, so the undo succeeds even while a file below is still open.
    undo.push_back([where] { ::umount2(where.c_str(), MNT_DETACH); });
  }
  // An ext2 of 8 MB from an image beside it: a file system that reserves no room but keeps ACLs.
  void MountExt2(const char* at)
  {
    const std::string where = *this / at;
    const std::string image = where + ".img";
    fs::create_directory(where);
    // truncate makes a sparse 8 MB image, mkfs.ext2 -m 0 -F formats it with no blocks kept back
    // for root, and mount -o loop attaches it. The paths are single-quoted for the shell, so they
    // must hold no quote. The shell inherits this process's mount namespace, which is why
    // PrivateMounts runs first.
    const std::string command = "truncate -s 8M '" + image + "' && mkfs.ext2 -q -F -m 0 '" + image +
                                "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + where + "' 2>/dev/null";
    if (!PrivateMounts() || std::system(command.c_str()) != 0)
    {
      unavailable = "cannot mount an ext2 here (mkfs.ext2, a loop device)";
      return;
    }
    undo.push_back([where] { ::umount2(where.c_str(), MNT_DETACH); });
  }
  // Mounts one file on another existing file. Afterwards the onto name shows from's contents while
  // its own file lies hidden beneath, and a rename over that name fails because it is a mount
  // point.
  void BindMount(const char* from, const char* onto)
  {
    const std::string target = *this / onto;
    if (!PrivateMounts() || ::mount((*this / from).c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
    {
      unavailable = std::string("cannot bind-mount a file: ") + std::strerror(errno);
      return;
    }
    undo.push_back([target] { ::umount2(target.c_str(), MNT_DETACH); });
  }
  // On a folder, FS_APPEND_FL lets entries be added but not removed or renamed. The undo clears
  // the flag so the folder can be emptied at the end.
  void AppendOnly(const char* folder)
  {
    const std::string path = *this / folder;
    if (!SetFolderFlag(path, FS_APPEND_FL, true))
    {
      unavailable = std::string("cannot make a folder append-only here: ") + std::strerror(errno);
      return;
    }
    undo.push_back([path] { SetFolderFlag(path, FS_APPEND_FL, false); });
  }
  // Flags 0 create or replace the attribute. A file system that refuses the name makes the case
  // unavailable rather than failed.
  void SetXattr(const char* file, const char* name, const std::string& value)
  {
    if (::setxattr((*this / file).c_str(), name, value.data(), value.size(), 0) != 0)
      unavailable = std::string("the file system keeps no ") + name + ": " + std::strerror(errno);
  }
  // Takes all but about leave bytes of the free room of the file system of folder.
  void FillDisk(const char* folder, uint64_t leave)
  {
    struct statvfs vfs;
    const std::string filler = *this / folder + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
    // The room is measured after the empty filler exists, as the blocks free to non-root users
    // times the fragment size. With leave at 96 KiB, the filler takes all but 96 KiB, so kBig's 64
    // KiB fits once but not twice.
    const uint64_t room = ::statvfs((*this / folder).c_str(), &vfs) == 0 ? uint64_t{vfs.f_bavail} * vfs.f_frsize : 0;
    // fallocate with mode 0 reserves real blocks, so the room is truly gone. If the room is
    // already no more than leave, nothing is taken and the case is unavailable.
    if (fd < 0 || room <= leave || ::fallocate(fd, 0, 0, static_cast<off_t>(room - leave)) != 0)
      unavailable = "cannot fill the disk";
    if (fd >= 0) ::close(fd);
  }

  // The body runs before tmp's destructor. In order, it closes the FIFO reader, lets the undo
  // steps remove mounts and folder flags, and then sets every folder a case made 0555 back to 0755
  // so the tree can be deleted.
  ~Scene()
  {
    if (reader >= 0) ::close(reader);
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    std::error_code ec;
    // Linked folders are skipped so chmod never follows a link out of the tree. Any iteration
    // error ends the loop.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != decltype(it)(); it.increment(ec))
      if (it->is_directory() && !it->is_symlink()) ::chmod(it->path().c_str(), 0755);
  }
};

struct WriteCase
{
  const char* what;
  // Runs as the test process and may store an inode, attributes or the FIFO reader in the scene
  // for check.
  std::function<std::string(Scene&)> setUp; // the path to write
  // The result the write is expected to return.
  bool written;
  std::function<void(Scene&)> check;
  // With kRefuse, FIFOs and devices are expected to be refused. kWriteInto lets the writer open
  // them.
  os::NonRegularTarget nonRegular = os::NonRegularTarget::kRefuse;
  // The 4 used below is under kNew's 12 bytes, so every write of the data trips the limit.
  rlim_t fileSizeLimit = 0; // bytes; a smaller limit than the data stands for a full disk
  bool needsRoot = false;   // to mount, to give a file to another user, to set a folder's flags
  std::function<void(Scene&)> afterHandOver = nullptr; // as root, once the writer owns the folder
  std::string data = kNew;
};

// 64 KiB fits once in the 96 KiB a filled tmpfs keeps, but not twice. It also exceeds the 16 KiB
// left in another full-disk case and the 4096-byte limit in the last test.
const std::string kBig(64 * 1024, 'n');

const std::vector<WriteCase>& WriteCases()
{
  // Built once, on the first call. Early rows fill fields by position (what, setUp, written,
  // check, nonRegular, fileSizeLimit); later rows use designated names, which must follow
  // declaration order.
  static const std::vector<WriteCase> cases = {
    {"a new file gets the mode a plain open gives",
     [](Scene& s) { return s / "new.kpf"; }, true,
     [](Scene& s) {
       EXPECT_EQ(ReadFile(s / "new.kpf"), kNew);
       // An open with O_CREAT and mode 0666 gives 0666 less the umask, so with umask 022 the file
       // is 0644.
       EXPECT_EQ(ModeOf(s / "new.kpf") & 07777, 0666 & ~Umask());
       // Exactly one entry, so no temporary is left beside the new file.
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
       // The replacement must carry the old 0600, not the mode a plain new file would get.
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
       // A relative link text is resolved from the link's own folder, so it leads to
       // store/real.kpf.
       fs::create_symlink("store/real.kpf", s / "link.kpf");
       return s / "link.kpf";
     },
     true,
     [](Scene& s) {
       // The link stays a link with the same text, rather than becoming a regular file.
       EXPECT_EQ(LinkText(s / "link.kpf"), "store/real.kpf");
       EXPECT_EQ(ReadFile(s / "store/real.kpf"), kNew);
       EXPECT_EQ(ModeOf(s / "store/real.kpf") & 07777, 0640u);
       EXPECT_EQ(Entries(s / "store"), std::vector<std::string>{"real.kpf"});
     }},
    {"a chain of links, one of them absolute, leads to the file written",
     [](Scene& s) {
       WriteFile(s / "real.kpf", "old");
       // This link text is absolute. Together with the relative link below it forms the chain two
       // → one → real.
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
       // The link dangles at set-up, so the file is expected to appear under the link's target
       // name.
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
       // The old data is 28 bytes against 12 new, so a write in place must also cut the tail.
       WriteWithMode(s / "ro/f.kpf", "old contents that are longer", 0604);
       // Stored for the check. Once the folder is 0555 nothing can be created or renamed in it,
       // leaving only the file itself to write.
       s.inode = InodeOf(s / "ro/f.kpf");
       ::chmod((s / "ro").c_str(), 0555);
       return s / "ro/f.kpf";
     },
     true,
     [](Scene& s) {
       EXPECT_EQ(ReadFile(s / "ro/f.kpf"), kNew);
       // The same inode shows the file was written in place.
       EXPECT_EQ(InodeOf(s / "ro/f.kpf"), s.inode);
       EXPECT_EQ(ModeOf(s / "ro/f.kpf") & 07777, 0604u);
       EXPECT_EQ(Entries(s / "ro"), std::vector<std::string>{"f.kpf"});
     }},
    {"a writable file in an unwritable folder is written in place (longer)",
     [](Scene& s) {
       fs::create_directory(s / "ro");
       // The old data is 3 bytes against 12 new, so the file must grow.
       WriteFile(s / "ro/f.kpf", "old");
       ::chmod((s / "ro").c_str(), 0555);
       return s / "ro/f.kpf";
     },
     true, [](Scene& s) { EXPECT_EQ(ReadFile(s / "ro/f.kpf"), kNew); }},
    {"a new file in an unwritable folder is refused",
     [](Scene& s) {
       fs::create_directory(s / "ro");
       ::chmod((s / "ro").c_str(), 0555);
       // The folder is 0555, so no new name can be made, and the check expects the folder still
       // empty.
       return s / "ro/new.kpf";
     },
     false, [](Scene& s) { EXPECT_TRUE(Entries(s / "ro").empty()); }},
    {"a missing folder is not made",
     [](Scene& s) { return s / "missing/x.kpf"; }, false,
     [](Scene& s) { EXPECT_TRUE(Entries(s.dir).empty()); }},
    {"a FIFO is refused at once and stays",
     [](Scene& s) {
       ::mkfifo((s / "default.kpf").c_str(), 0666);
       // With no reader, a blocking open of a FIFO for writing would wait forever. The case
       // expects a refusal without waiting; a hang would show as kDied.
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
       // O_NONBLOCK lets the read end open while there is no writer yet. After that, the writer's
       // open finds a reader and does not block. The Scene closes the reader at the end.
       s.reader = ::open((s / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
       return s / "fifo";
     },
     true,
     [](Scene& s) {
       char buf[64] = {};
       // The 12 bytes fit in the pipe buffer, so one read returns them all.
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
       // After the failed write, the old contents and 0600 remain and no temporary is left.
       EXPECT_EQ(ReadFile(s / "p.kpf"), "old");
       EXPECT_EQ(ModeOf(s / "p.kpf") & 07777, 0600u);
       EXPECT_EQ(Entries(s.dir), std::vector<std::string>{"p.kpf"});
     },
     os::NonRegularTarget::kRefuse, 4},
    {"full disk: a file written in place keeps its contents",
     [](Scene& s) {
       // The 0555 folder forces a write in place. Under the 4-byte limit the check expects "old"
       // still whole after the failure.
       fs::create_directory(s / "ro");
       WriteFile(s / "ro/f.kpf", "old");
       ::chmod((s / "ro").c_str(), 0555);
       return s / "ro/f.kpf";
     },
     false, [](Scene& s) { EXPECT_EQ(ReadFile(s / "ro/f.kpf"), "old"); }, os::NonRegularTarget::kRefuse, 4},
    {.what = "an ACL and a user attribute stay with a replaced file",
     .setUp =
       [](Scene& s) {
         WriteWithMode(s / "p.kpf", "old", 0640);
         // Both attributes are set before Xattrs takes the snapshot, so the check compares the
         // full set.
         s.SetXattr("p.kpf", "user.origin", "take 3");
         // Setting the access ACL also sets the group bits to its mask, rw-, so the 0640 file now
         // shows 0660.
         s.SetXattr("p.kpf", "system.posix_acl_access", kAcl);
         s.xattrs = Xattrs(s / "p.kpf");
         s.inode = StatOf(s / "p.kpf").st_ino;
         return s / "p.kpf";
       },
     .written = true,
     .check =
       [](Scene& s) {
         EXPECT_EQ(ReadFile(s / "p.kpf"), kNew);
         EXPECT_EQ(Xattrs(s / "p.kpf"), s.xattrs);
         EXPECT_EQ(StatOf(s / "p.kpf").st_mode & 07777, 0660u); // the group bits show the ACL's mask
         EXPECT_NE(StatOf(s / "p.kpf").st_ino, s.inode) << "replaced, not written in place";
         EXPECT_EQ(Entries(s.dir), std::vector<std::string>{"p.kpf"});
       }},
    {.what = "a file without an ACL gets none from its folder's default ACL",
     .setUp =
       [](Scene& s) {
         fs::create_directory(s / "shared");
         WriteWithMode(s / "shared/p.kpf", "old", 0644);
         // The default ACL is set after p.kpf exists. Any file newly created in the folder would
         // inherit it, yet the check expects the written file to have no attributes and to keep
         // 0644.
         s.SetXattr("shared", "system.posix_acl_default", kDefaultAcl);
         return s / "shared/p.kpf";
       },
     .written = true,
     .check =
       [](Scene& s) {
         EXPECT_EQ(ReadFile(s / "shared/p.kpf"), kNew);
         EXPECT_TRUE(Xattrs(s / "shared/p.kpf").empty());
         EXPECT_EQ(StatOf(s / "shared/p.kpf").st_mode & 07777, 0644u);
       }},
    {.what = "a write-only file whose attribute cannot be read is written in place and keeps it",
     .setUp =
       [](Scene& s) {
         WriteFile(s / "w.kpf", "old contents");
         s.SetXattr("w.kpf", "user.origin", "take 3");
         ::chmod((s / "w.kpf").c_str(), 0200);
         // At 0200 the owner may write the file but not read it, and user attributes need read
         // permission. The check therefore expects the same inode and the attribute kept.
         s.inode = StatOf(s / "w.kpf").st_ino;
         return s / "w.kpf";
       },
     .written = true,
     .check =
       [](Scene& s) {
         EXPECT_EQ(StatOf(s / "w.kpf").st_mode & 07777, 0200u);
         EXPECT_EQ(StatOf(s / "w.kpf").st_ino, s.inode);
         ::chmod((s / "w.kpf").c_str(), 0600);
         // The chmod just above makes the file readable again for ReadFile and Xattrs.
         EXPECT_EQ(ReadFile(s / "w.kpf"), kNew);
         EXPECT_EQ(Xattrs(s / "w.kpf"), (std::map<std::string, std::string>{{"user.origin", "take 3"}}));
         EXPECT_EQ(Entries(s.dir), std::vector<std::string>{"w.kpf"});
       }},
    {.what = "both names of a file with two links see the new contents",
     .setUp =
       [](Scene& s) {
         WriteFile(s / "f.kpf", "old contents that are longer");
         fs::create_hard_link(s / "f.kpf", s / "g.kpf");
         // Both names share one inode. A rename would give f.kpf a new inode and leave g.kpf
         // holding the old data.
         s.inode = StatOf(s / "f.kpf").st_ino;
         return s / "f.kpf";
       },
     .written = true,
     .check =
       [](Scene& s) {
         EXPECT_EQ(ReadFile(s / "f.kpf"), kNew);
         EXPECT_EQ(ReadFile(s / "g.kpf"), kNew);
         EXPECT_EQ(StatOf(s / "g.kpf").st_ino, s.inode);
         EXPECT_EQ(StatOf(s / "g.kpf").st_nlink, 2u);
         EXPECT_EQ(Entries(s.dir), (std::vector<std::string>{"f.kpf", "g.kpf"}));
       }},
    {.what = "full disk: a file with two links keeps its contents under both names",
     .setUp =
       [](Scene& s) {
         WriteFile(s / "f.kpf", "old");
         fs::create_hard_link(s / "f.kpf", s / "g.kpf");
         return s / "f.kpf";
       },
     .written = false,
     .check =
       [](Scene& s) {
         // g.kpf still holds "old", so the shared inode was left as it was.
         EXPECT_EQ(ReadFile(s / "g.kpf"), "old");
         EXPECT_EQ(Entries(s.dir), (std::vector<std::string>{"f.kpf", "g.kpf"}));
       },
     .fileSizeLimit = 4},
    {.what = "another user's writable file is written into and keeps its owner",
     .setUp =
       [](Scene& s) {
         WriteWithMode(s / "theirs.kpf", "old", 0666);
         // afterHandOver gives this 0666 file to root. The check expects root still to own it with
         // the same inode, which no new file made by the writer could satisfy.
         s.inode = StatOf(s / "theirs.kpf").st_ino;
         return s / "theirs.kpf";
       },
     .written = true,
     .check =
       [](Scene& s) {
         EXPECT_EQ(ReadFile(s / "theirs.kpf"), kNew);
         EXPECT_EQ(StatOf(s / "theirs.kpf").st_uid, 0u);
         EXPECT_EQ(StatOf(s / "theirs.kpf").st_ino, s.inode);
         EXPECT_EQ(Entries(s.dir), std::vector<std::string>{"theirs.kpf"});
       },
     .needsRoot = true,
     .afterHandOver = [](Scene& s) { ::chown((s / "theirs.kpf").c_str(), 0, 0); }},
    {.what = "another user's file in a sticky folder is written into, nothing left",
     .setUp =
       [](Scene& s) {
         // afterHandOver makes this folder root's and sticky (01777), and the file root's. In a
         // sticky folder a user may not rename over or delete another user's file.
         fs::create_directory(s / "sticky");
         WriteWithMode(s / "sticky/theirs.kpf", "old", 0666);
         s.inode = StatOf(s / "sticky/theirs.kpf").st_ino;
         return s / "sticky/theirs.kpf";
       },
     .written = true,
     .check =
       [](Scene& s) {
         EXPECT_EQ(ReadFile(s / "sticky/theirs.kpf"), kNew);
         EXPECT_EQ(StatOf(s / "sticky/theirs.kpf").st_uid, 0u);
         EXPECT_EQ(StatOf(s / "sticky/theirs.kpf").st_ino, s.inode);
         EXPECT_EQ(Entries(s / "sticky"), std::vector<std::string>{"theirs.kpf"});
       },
     .needsRoot = true,
     .afterHandOver =
       [](Scene& s) {
         ::chown((s / "sticky").c_str(), 0, 0);
         ::chmod((s / "sticky").c_str(), 01777);
         ::chown((s / "sticky/theirs.kpf").c_str(), 0, 0);
       }},
    {.what = "a target with a file mounted on it gets the new contents, nothing left",
     .setUp =
       [](Scene& s) {
         // afterHandOver bind-mounts store/real.kpf onto t.kpf, so t.kpf shows real.kpf and
         // "covered" lies hidden beneath.
         fs::create_directory(s / "store");
         WriteFile(s / "store/real.kpf", "old");
         WriteFile(s / "t.kpf", "covered");
         return s / "t.kpf";
       },
     .written = true,
     .check =
       [](Scene& s) {
         EXPECT_EQ(ReadFile(s / "t.kpf"), kNew);
         // The bound file itself took the data, so the write went through the mount.
         EXPECT_EQ(ReadFile(s / "store/real.kpf"), kNew);
         EXPECT_EQ(Entries(s.dir), (std::vector<std::string>{"store", "t.kpf"}));
         EXPECT_EQ(Entries(s / "store"), std::vector<std::string>{"real.kpf"});
       },
     .needsRoot = true,
     .afterHandOver = [](Scene& s) { s.BindMount("store/real.kpf", "t.kpf"); }},
    {.what = "full disk: a target with a file mounted on it keeps its contents when the copy finds no room",
     .setUp =
       [](Scene& s) {
         // A 256 KiB tmpfs gives a disk whose free room the case controls.
         s.Mount("tmpfs", "size=256k", "disk");
         WriteFile(s / "disk/real.kpf", "old");
         WriteFile(s / "disk/t.kpf", "covered");
         s.FillDisk("disk", 96 * 1024); // room for the new file, not for a second copy
         return s / "disk/t.kpf";
       },
     .written = false,
     .check =
       [](Scene& s) {
         // Through the bind mount, real.kpf's "old" is still whole after the failed copy.
         EXPECT_EQ(ReadFile(s / "disk/t.kpf"), "old");
         EXPECT_EQ(Entries(s / "disk"), (std::vector<std::string>{"filler", "real.kpf", "t.kpf"}));
       },
     .needsRoot = true,
     .afterHandOver = [](Scene& s) { s.BindMount("disk/real.kpf", "disk/t.kpf"); },
     .data = kBig},
    {.what = "an append-only folder: a file in it is written in place, nothing left",
     .setUp =
       [](Scene& s) {
         fs::create_directory(s / "log");
         WriteFile(s / "log/f.kpf", "old");
         s.inode = StatOf(s / "log/f.kpf").st_ino;
         return s / "log/f.kpf";
       },
     .written = true,
     .check =
       [](Scene& s) {
         EXPECT_EQ(ReadFile(s / "log/f.kpf"), kNew);
         // The same inode is expected because an append-only folder allows no rename or removal.
         EXPECT_EQ(StatOf(s / "log/f.kpf").st_ino, s.inode);
         EXPECT_EQ(Entries(s / "log"), std::vector<std::string>{"f.kpf"});
       },
     .needsRoot = true,
     .afterHandOver = [](Scene& s) { s.AppendOnly("log"); }},
    {.what = "an append-only folder: a new file is made under its own name only",
     .setUp =
       [](Scene& s) {
         fs::create_directory(s / "log");
         return s / "log/new.kpf";
       },
     .written = true,
     .check =
       [](Scene& s) {
         EXPECT_EQ(ReadFile(s / "log/new.kpf"), kNew);
         // A single entry: a temporary could not have been removed here.
         EXPECT_EQ(Entries(s / "log"), std::vector<std::string>{"new.kpf"});
       },
     .needsRoot = true,
     .afterHandOver = [](Scene& s) { s.AppendOnly("log"); }},
    {.what = "full disk: a sparse file written in place keeps its old bytes",
     .setUp =
       [](Scene& s) {
         // A 1 MiB tmpfs. The file gets 4096 real bytes plus a hole up to 64 KiB, and then the
         // disk is filled to nothing.
         s.Mount("tmpfs", "size=1m", "disk");
         fs::create_directory(s / "disk/ro");
         WriteFile(s / "disk/ro/f.kpf", std::string(4096, 'o'));
         fs::resize_file(s / "disk/ro/f.kpf", kBig.size()); // the rest is a hole
         // With no room left, writing into the hole needs new blocks, so the in-place write fails.
         s.FillDisk("disk", 0);
         return s / "disk/ro/f.kpf";
       },
     .written = false,
     .check =
       [](Scene& s) {
         const std::string after = ReadFile(s / "disk/ro/f.kpf");
         ASSERT_EQ(after.size(), kBig.size());
         EXPECT_EQ(after.substr(0, 4096), std::string(4096, 'o'));
         // The hole still reads as zeros, so no part of kBig landed.
         EXPECT_EQ(after.substr(4096), std::string(kBig.size() - 4096, '\0'));
       },
     .needsRoot = true,
     .afterHandOver = [](Scene& s) { ::chmod((s / "disk/ro").c_str(), 0555); },
     .data = kBig},
    {.what = "full disk: a replaced file keeps its contents, nothing left",
     .setUp =
       [](Scene& s) {
         // After the filler, 16 KiB are left, which is too little for kBig's 64 KiB.
         s.Mount("tmpfs", "size=256k", "disk");
         WriteFile(s / "disk/p.kpf", "old");
         s.FillDisk("disk", 16 * 1024);
         return s / "disk/p.kpf";
       },
     .written = false,
     .check =
       [](Scene& s) {
         EXPECT_EQ(ReadFile(s / "disk/p.kpf"), "old");
         // Only filler and p.kpf remain, so the partial new file is gone.
         EXPECT_EQ(Entries(s / "disk"), (std::vector<std::string>{"filler", "p.kpf"}));
       },
     .needsRoot = true,
     .data = kBig},
    {.what = "a file system that reserves no room: written in place as a plain open would",
     .setUp =
       [](Scene& s) {
         // ramfs needs no device. With a hard link added, both names must show the new data.
         s.Mount("ramfs", "", "ram");
         WriteFile(s / "ram/f.kpf", "old");
         fs::create_hard_link(s / "ram/f.kpf", s / "ram/g.kpf");
         return s / "ram/f.kpf";
       },
     .written = true,
     .check =
       [](Scene& s) {
         EXPECT_EQ(ReadFile(s / "ram/f.kpf"), kNew);
         EXPECT_EQ(ReadFile(s / "ram/g.kpf"), kNew);
       },
     .needsRoot = true},
  };
  return cases;
}

TEST(WriteWholeFile, WritesAsAUserExpectsOrChangesNothing)
{
  // Collects the cases skipped for want of root or of set-up, so they can be reported together at
  // the end.
  std::string notRun;
  for (const WriteCase& c : WriteCases())
  {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0)
    {
      notRun += std::string("\n  ") + c.what + ": needs root";
      continue;
    }
    Scene scene;
    const std::string path = c.setUp(scene);
    // Hosts without /dev/null or /dev/full skip those cases without a report.
    if (path.rfind("/dev/", 0) == 0 && !fs::exists(path)) continue;
    // afterHandOver runs after this step, so its chowns, sticky bit, mounts and flags apply on top
    // of the writer's ownership.
    asuser::GiveToUser(scene.dir);
    if (c.afterHandOver) c.afterHandOver(scene);
    // Checked only now, since mounts and flags can fail in setUp or in afterHandOver.
    if (!scene.unavailable.empty())
    {
      notRun += std::string("\n  ") + c.what + ": " + scene.unavailable;
      continue;
    }
    const asuser::Outcome outcome =
      asuser::Run([&] { return os::WriteWholeFile(path, c.data, c.nonRegular); }, c.fileSizeLimit);
    // GTEST_SKIP returns from the whole test, so the remaining cases are not run either.
    if (outcome == asuser::Outcome::kNoUser) GTEST_SKIP() << "running as root and cannot become an ordinary user";
    ASSERT_NE(outcome, asuser::Outcome::kDied) << "the write hung or crashed";
    // Only kTrue counts as written; every other outcome must match a row expecting no write.
    EXPECT_EQ(outcome == asuser::Outcome::kTrue, c.written);
    c.check(scene);
  }
  // Reported as a skip only after every runnable case has been checked.
  if (!notRun.empty()) GTEST_SKIP() << "cases not run here:" << notRun;
}

TEST(WriteWholeFile, ReplacesWithoutLeftovers)
{
  TempFolder tmp;
  const std::string target = tmp / "default.kpf";
  ASSERT_TRUE(os::WriteWholeFile(target, "first"));
  EXPECT_EQ(ReadFile(target), "first");
  // Seven bytes ending in a NUL, so the data must be taken by length rather than up to the first
  // zero byte.
  ASSERT_TRUE(os::WriteWholeFile(target, std::string("second\0", 7)));
  EXPECT_EQ(ReadFile(target), std::string("second\0", 7));
  // Empty data leaves an empty file, not the previous contents.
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
  // A folder at the target path is refused, and its content stays.
  EXPECT_FALSE(os::WriteWholeFile(tmp / "taken", "data"));
  EXPECT_EQ(ReadFile(tmp / "taken/inner"), "keep");
  EXPECT_EQ(Entries(tmp.Path()), (std::vector<std::string>{"taken"}));

  // A loop of links leads nowhere.
  fs::create_symlink("b", tmp / "a");
  fs::create_symlink("a", tmp / "b");
  // These two links point at each other, so resolution never ends, and no file appears under
  // either name.
  EXPECT_FALSE(os::WriteWholeFile(tmp / "a", "data"));
  EXPECT_EQ(Entries(tmp.Path()), (std::vector<std::string>{"a", "b", "taken"}));

  // An empty path and a path ending in a slash, which names the folder itself, both fail.
  EXPECT_FALSE(os::WriteWholeFile("", "data"));
  EXPECT_FALSE(os::WriteWholeFile(tmp.Path() + "/", "data"));
}

TEST(FileWriter, AnAbandonedWriteLeavesTheTargetAndNoTemporary)
{
  TempFolder tmp;
  WriteFile(tmp / "out.wav", "precious");
  {
    os::FileWriter writer;
    // kWriteInto matters only for non-regular targets. A regular target still goes through a
    // separate new file, as InPlace returning false shows.
    ASSERT_TRUE(writer.Open(tmp / "out.wav", os::NonRegularTarget::kWriteInto));
    EXPECT_FALSE(writer.InPlace());
    // Truncate and the raw write act on the writer's own descriptor, as "precious" surviving below
    // shows.
    ASSERT_TRUE(writer.Truncate());
    ASSERT_EQ(::write(writer.Fd(), "half", 4), 4);
  }
  // Leaving the scope without Commit drops the half-written data along with its file.
  EXPECT_EQ(ReadFile(tmp / "out.wav"), "precious");
  EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{"out.wav"});
}
} // namespace

// The target became another user's while the new file was written, in a sticky folder: the
// rename is refused at the end, so the output goes into the target and the new file goes.
TEST(FileWriter, ARenameRefusedAtTheEndCopiesIntoTheTarget)
{
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the target to another user mid-write";
  TempFolder tmp;
  const std::string folder = tmp / "sticky";
  const std::string target = folder + "/t.kpf";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 01777);
  // At 0666 any user may write the target. It belongs to kNobody when Open runs and to root by
  // Commit.
  WriteWithMode(target, "old contents that are longer", 0666);
  ::chown(target.c_str(), asuser::kNobody, asuser::kNoGroup);
  // written tells the helper thread the data is in, and given tells the writer the target now
  // belongs to root. Together they put the chown exactly between WriteAll and Commit.
  int written[2], given[2];
  ASSERT_EQ(::pipe(written), 0);
  ASSERT_EQ(::pipe(given), 0);
  // Runs in this process as root. It waits for the writer's byte, gives the target to root, then
  // answers whatever the chown did.
  std::thread owner([&] {
    char c;
    if (::read(written[0], &c, 1) == 1) ::chown(target.c_str(), 0, 0);
    (void)::write(given[1], "g", 1);
  });
  const asuser::Outcome outcome = asuser::Run([&] {
    os::FileWriter writer;
    char c;
    // Open must choose a separate new file while the target is still kNobody's, so that the
    // refusal comes only at Commit.
    if (!writer.Open(target, os::NonRegularTarget::kRefuse) || writer.InPlace() || !writer.WriteAll(kNew)) return false;
    // Commit runs only after a byte arrives on given, that is, after the chown.
    return ::write(written[1], "w", 1) == 1 && ::read(given[0], &c, 1) == 1 && writer.Commit();
  });
  (void)::write(written[1], "w", 1); // frees the thread should the child have failed early
  owner.join();
  for (int fd : {written[0], written[1], given[0], given[1]}) ::close(fd);
  EXPECT_EQ(outcome, asuser::Outcome::kTrue);
  EXPECT_EQ(ReadFile(target), kNew);
  // Root still owns the target, so the data was copied in rather than renamed over it.
  EXPECT_EQ(StatOf(target).st_uid, 0u);
  // No temporary and no kept copy remain in the folder.
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"t.kpf"});
}

// The copy into a target that is written into fails part-way (here a file size limit that holds
// the new file, made before it, but not the copy; on a file system that reserves no room): the
// target is said to be changed, and the new file, the only whole copy, stays under a name of its
// own: beside the target, as open as the target, or in the temporary folder, its owner's alone.
TEST(FileWriter, ACopyThatFailsPartWayKeepsTheWholeNewFile)
{
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a file system that reserves no room";
  struct Case
  {
    const char* what;
    bool inTemporaryFolder; // the target's folder takes no new file from its writer
    // The mode the kept whole copy is expected to have.
    mode_t keptMode;
    // Whether the kept copy should carry the target's access ACL.
    bool keptAcl;
  };
  const Case cases[] = {
    {"beside a hard-linked 0640 target with an ACL", false, 0640, true},
    {"in the temporary folder, for a 0666 target in a folder its writer may not write", true, 0600, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    Scene s;
    s.MountExt2("disk");
    // GTEST_SKIP inside the loop ends the whole test.
    if (!s.unavailable.empty()) GTEST_SKIP() << s.unavailable;
    const std::string folder = c.inTemporaryFolder ? s / "disk/ro" : s / "disk";
    const std::string target = folder + "/f.kpf";
    // This becomes TMPDIR in the child; 01777 lets the ordinary user create files there.
    const std::string temporary = s / "tmp";
    fs::create_directories(folder);
    fs::create_directory(temporary);
    ::chmod(temporary.c_str(), 01777);
    WriteFile(target, "old");
    // The ordinary user may write the 0666 target, but the 0555 folder takes no new file from it.
    if (c.inTemporaryFolder)
    {
      ::chmod(target.c_str(), 0666);
      ::chmod(folder.c_str(), 0555);
    }
    else
    {
      // A second name for the target; the check later expects g.kpf beside the kept copy.
      fs::create_hard_link(target, folder + "/g.kpf");
      s.SetXattr("disk/f.kpf", "system.posix_acl_access", kAcl);
      // Here folder is disk, so "disk/f.kpf" is the target. The chmod below follows the ACL so the
      // target ends at 0640, the mode the kept copy should match.
      if (!s.unavailable.empty()) GTEST_SKIP() << s.unavailable;
      ::chmod(target.c_str(), 0640);
    }
    int kept[2];
    ASSERT_EQ(::pipe(kept), 0);
    // A fork rather than asuser::Run, so the child can set its own TMPDIR and limit and send
    // Kept's path back through the pipe. Exit codes 2 to 6 name the step that failed.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
      ::signal(SIGXFSZ, SIG_IGN);
      ::setenv("TMPDIR", temporary.c_str(), 1);
      // Only the temporary-folder case drops root; the other case runs as root.
      if (c.inTemporaryFolder && !asuser::BecomeOrdinaryUser()) ::_exit(6);
      os::FileWriter writer;
      // The whole 64 KiB goes into the new file before any limit is set.
      if (!writer.Open(target, os::NonRegularTarget::kRefuse) || writer.InPlace() || !writer.WriteAll(kBig)) ::_exit(2);
      // 4096 bytes is under kBig, so the copy into the target stops part-way with EFBIG; SIGXFSZ
      // is ignored above, so the child is not killed.
      const rlimit limit{4096, 4096};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
      // Commit is expected to fail with EFBIG, with the writer then writing into the target.
      if (writer.Commit() || errno != EFBIG || !writer.InPlace()) ::_exit(4);
      const std::string& path = writer.Kept();
      ::_exit(::write(kept[1], path.data(), path.size()) == static_cast<ssize_t>(path.size()) ? 0 : 5);
    }
    ::close(kept[1]);
    // The parent closed its own write end just above, so read returns 0 rather than blocking if
    // the child dies first. One byte stays free for the zero.
    char buf[4096] = {};
    const ssize_t n = ::read(kept[0], buf, sizeof(buf) - 1);
    ::close(kept[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string path(buf, static_cast<size_t>(std::max<ssize_t>(n, 0)));
    // The pid is the child's, the process that ran the writer.
    const std::string name = "f.kpf.whole-" + std::to_string(pid);
    EXPECT_EQ(path, (c.inTemporaryFolder ? temporary : folder) + "/" + name);
    EXPECT_EQ(ReadFile(path), kBig);
    // Anything but "old" shows the target was changed part-way.
    EXPECT_NE(ReadFile(target), "old");
    // Beside the target the copy takes the target's 0640; in the temporary folder it is 0600, its
    // owner's alone.
    EXPECT_EQ(ModeOf(path) & 07777, c.keptMode);
    EXPECT_EQ(Xattrs(path).count("system.posix_acl_access"), c.keptAcl ? 1u : 0u);
    if (c.keptAcl)
    {
      EXPECT_EQ(Xattrs(path), Xattrs(target));
    }
    if (c.inTemporaryFolder)
    {
      EXPECT_EQ(Entries(folder), std::vector<std::string>{"f.kpf"});
      EXPECT_EQ(Entries(temporary), std::vector<std::string>{name});
    }
    else
    {
      // lost+found comes from mkfs.ext2. The kept copy sits beside the target and its second name.
      EXPECT_EQ(Entries(folder), (std::vector<std::string>{"f.kpf", "f.kpf.whole-" + std::to_string(pid), "g.kpf", "lost+found"}));
    }
  }
}
