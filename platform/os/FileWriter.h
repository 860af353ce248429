#pragma once
#include <functional>
#include <string>
#include <string_view>

// Writing a file the way a user who keeps files on Linux expects: through a link to its target,
// never over a file the user may not write, keeping the owner, mode, ACL and extended attributes
// of the file it replaces, and with the target as it was until the new contents are whole.
namespace os
{
// What an existing target that is not a regular file (a device, a FIFO) gets.
enum class NonRegularTarget
{
  kRefuse,    // false at once: nothing is opened, so nothing blocks and no device is touched
  kWriteInto, // opened and written like a plain open for writing does (may block on a FIFO)
};

// The new contents go to a new file first: beside the target, renamed over it at the end, where
// the target can be replaced; otherwise (several links, another user's file, an append-only
// folder, a file held by an open descriptor) a new file beside it or in the temporary folder,
// copied into the target at the end with room for all of it reserved first. A new file is
// nameless where the file system allows (O_TMPFILE), so a killed process leaves nothing. Only a
// device or FIFO, or a target for which no new file can be made anywhere, is written straight.
// A new file that is only copied from is its owner's alone. No call is retried after a signal:
// one that a signal interrupts fails with errno EINTR, so a caller whose handlers do not restart
// calls sees its flag at once; only a copy into the target, once begun, finishes.
class FileWriter
{
public:
  FileWriter() = default;
  ~FileWriter(); // abandons what was not committed
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Prepares a write to path. A link is followed to the file it names (a missing one is created
  // there, as a plain open would); a name of an open descriptor (/dev/stdout, /dev/fd/N,
  // /proc/self/fd/N) stands for the file that descriptor holds, which is written into. False,
  // with errno set and nothing on disk changed, when a plain open for writing would be refused,
  // the folder is missing, or the target is not a regular file and the policy refuses it.
  bool Open(const std::string& path, NonRegularTarget nonRegular);
  // Prepares a write through fd, a descriptor of the caller's that stays open, is never reopened
  // by name and never locked, so the bytes land where its open file stands, as any write to it
  // does. A regular file gets the whole new contents at Commit, written where its offset stands
  // then (at its end when it appends); a file that does not append, where they began at byte 0
  // and that was longer than they are, is cut where the writes ended. Anything else is written
  // straight, as a stream. Where the new contents cannot be made in the temporary folder,
  // Elsewhere() names it.
  bool OpenDescriptor(int fd, NonRegularTarget nonRegular);

  // The descriptor to write to; -1 before a successful Open.
  int Fd() const { return mFd; }
  // A new descriptor of the same open file, for a library that closes what it is given (also
  // when it fails); -1 on failure. The caller owns it.
  int DuplicateFd() const;
  // True when the target is a FIFO: nothing written can be gone back to.
  bool IntoFifo() const { return mFifo; }
  // True when the bytes go straight into the target (a device, a FIFO, or a regular file for
  // which no new file could be made): a failure part-way then leaves it incomplete. After a
  // failed Commit: true when the target may have been changed.
  bool InPlace() const { return mInPlace; }
  // The folder of the new file when it is not the target's (the temporary folder); "" otherwise.
  // After a failed OpenDescriptor: the temporary folder, when the new file could not be made there.
  const std::string& Elsewhere() const { return mElsewhere; }
  // After a Commit whose copy into the target failed part-way: the path under which the whole
  // new contents were kept; "" otherwise.
  const std::string& Kept() const { return mKept; }

  // Writes data at the start of the output and ends the file there. Straight into a regular
  // target, room for all of data is reserved first, so a full disk fails before any old byte is
  // changed (where the file system reserves no room, it is written as a plain open would).
  bool WriteAll(std::string_view data);

  // Empties a regular target written straight before a stream of unknown length is written from
  // its start; nothing to do otherwise.
  bool Truncate();

  // Syncs and closes, then gives the new file the target's place: renamed over it, or copied into
  // it (also where the folder refuses the rename: a mounted or another user's target, an
  // append-only folder). A copy names the new file first (TARGET.whole-PID, beside it no more open
  // than the target, its owner's alone in the temporary folder), so a kill during the copy leaves
  // it; a copy into a target by name holds the write lock of its own open file of the target while
  // it runs (a wait for another's that lasts calls tellWait), and has room for all of it reserved,
  // or, where nothing can be reserved, the free room checked first. False when any of it failed;
  // the target is then as it was unless InPlace() says otherwise. Nothing of the new file is left
  // either way, but for a copy that failed part-way: then the new file is kept (Kept()).
  bool Commit(const std::function<void()>& tellWait = {});
  // Drops a write that will not be committed: a new file is removed. errno is kept.
  void Abandon();

private:
  enum class Mode
  {
    kNone,
    kReplace, // a new file beside the target, renamed over it
    kCopyIn,  // a new file, copied into the target
    kStream,  // straight into the target
    kThrough, // a new file, written through the caller's descriptor at its offset
  };

  bool OpenRegular(const std::string& target, bool exists);
  bool OpenDescriptorTarget(const std::string& target);
  // The new file for a copy into the target: beside it where the folder takes one, else in the
  // temporary folder. False when none can be made anywhere.
  bool MakeCopySource(bool beside, bool besideNamed, const std::string& folder);
  // Takes the new file just made in the target's folder; false (the file closed and gone) when
  // the folder's handle cannot be duplicated.
  bool KeepBeside(int tempFd, const std::string& folder);
  void Use(Mode mode, int fd);
  bool NameTemp(const std::string& name);
  // Opens the target where it is gone and takes its lock, waiting for another writer's copy.
  bool TakeTarget(const std::function<void()>& tellWait);
  bool CopyIntoTarget(int from);
  // Gives the new file (read through reader) a name the user sees; "" when it cannot have one,
  // or, unless it is to be kept, when that name could not be removed again.
  std::string NameWhole(int reader, bool kept);
  bool CopyThroughDescriptor(int from);
  void CloseAll();

  Mode mMode = Mode::kNone;
  int mFd = -1;       // what is written: the new file, or the target itself
  int mTargetFd = -1; // the existing target, for copying into it
  int mDirFd = -1;    // the target's folder, where known
  int mTempDirFd = -1; // the new file's folder
  bool mInPlace = false;
  bool mRegular = false;
  bool mFifo = false;
  bool mNameCanGo = true; // the new file's folder lets a name given to it be removed
  std::string mName;     // the target's name in its folder
  std::string mTempName; // the new file's name in its folder; "" while it has none
  std::string mTempDir;  // the new file's folder, for messages
  std::string mElsewhere, mKept;
};

// Replaces the contents of the file at path with data, as FileWriter does, refusing a target
// that is not a regular file. False on any failure, with the old contents kept.
bool WriteWholeFile(const std::string& path, std::string_view data,
                    NonRegularTarget nonRegular = NonRegularTarget::kRefuse);

// The folder for temporary files: $TMPDIR when it names a folder, else /tmp.
std::string TemporaryFolder();
} // namespace os
