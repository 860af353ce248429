#pragma once
#include <string>
#include <string_view>

// Writing a file the way a user who keeps files on Linux expects: through a link to its target,
// never over a file the user may not write, keeping the owner, mode, ACL and extended attributes
// of the file it replaces, and, where the folder allows it, into a new file that is renamed over
// the target only once it is whole.
namespace os
{
// What an existing target that is not a regular file (a device, a FIFO) gets.
enum class NonRegularTarget
{
  kRefuse,    // false at once: nothing is opened, so nothing blocks and no device is touched
  kWriteInto, // opened and written like a plain open for writing does (may block on a FIFO)
};

// No call is retried after a signal: one that a signal interrupts fails with errno EINTR, so a
// caller whose handlers do not restart calls sees its flag at once.
class FileWriter
{
public:
  FileWriter() = default;
  ~FileWriter(); // abandons what was not committed
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Prepares a write to path. A link is followed to the file it names (a missing one is created
  // there, as a plain open would); a name of an open descriptor (/dev/stdout, /dev/fd/N,
  // /proc/self/fd/N) is opened as a plain open would. False, with errno set and nothing on disk
  // changed, when a plain open for writing would be refused, the folder is missing, or the target
  // is not a regular file and the policy refuses it.
  bool Open(const std::string& path, NonRegularTarget nonRegular);

  // The descriptor to write to; -1 before a successful Open.
  int Fd() const { return mFd; }
  // A new descriptor of the same open file, for a library that closes what it is given (also
  // when it fails); -1 on failure. The caller owns it.
  int DuplicateFd() const;
  // True when the target is a FIFO: nothing written can be gone back to.
  bool IntoFifo() const { return mFifo; }
  // True when the bytes go straight into the target: a device or FIFO, or a regular file that
  // cannot be replaced by a new one (its folder takes no new file or allows no rename, it has
  // more than one link, or its owner or attributes cannot be given to a new file). A failure
  // part-way then leaves the target incomplete. After a failed Commit: true when the target
  // may have been changed.
  bool InPlace() const { return mInPlace; }

  // Writes data at the start of the target and ends the file there. In place, a regular target
  // gets room for all of data first, so a full disk fails before any old byte is changed (where
  // the file system reserves no room, it is written as a plain open would).
  bool WriteAll(std::string_view data);

  // Empties an in-place regular target before a stream of unknown length is written from its start;
  // nothing to do for a new file.
  bool Truncate();

  // Syncs and closes and, for a new file, renames it over the target. Where the folder refuses
  // the rename (a mounted or another user's target, an append-only folder), the new file is copied
  // into the target instead, room reserved first. False when any of it failed; the target is then
  // as it was unless InPlace() says otherwise. Nothing of the new file is left either way.
  bool Commit();
  // Drops a write that will not be committed: a new file is removed. errno is kept.
  void Abandon();

private:
  bool OpenRegular(const std::string& target, bool exists);
  bool CopyIntoTarget(int from);
  void CloseAll();

  int mFd = -1;
  int mTargetFd = -1; // the existing target, kept for copying into it where the rename is refused
  int mDirFd = -1;    // the target's folder: the new file is made, renamed and removed in it
  bool mInPlace = false;
  bool mRegular = false;
  bool mFifo = false;
  std::string mName, mTempName; // in the folder
};

// Replaces the contents of the file at path with data, as FileWriter does, refusing a target
// that is not a regular file. False on any failure, with the old contents kept.
bool WriteWholeFile(const std::string& path, std::string_view data,
                    NonRegularTarget nonRegular = NonRegularTarget::kRefuse);
} // namespace os
