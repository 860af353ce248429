#pragma once
#include <string>
#include <string_view>

// Writing a file the way a user who keeps files on Linux expects: through a link to its target,
// never over a file the user may not write, keeping the mode of the file it replaces, and, where
// the folder allows it, into a new file that is renamed over the target only once it is whole.
namespace os
{
// What an existing target that is not a regular file (a device, a FIFO) gets.
enum class NonRegularTarget
{
  kRefuse,    // false at once: nothing is opened, so nothing blocks and no device is touched
  kWriteInto, // opened and written like a plain open for writing does (may block on a FIFO)
};

class FileWriter
{
public:
  FileWriter() = default;
  ~FileWriter(); // abandons what was not committed
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Prepares a write to path. A link is followed to the file it names (a missing one is created
  // there, as a plain open would). False, with errno set and nothing on disk changed, when a plain
  // open for writing would be refused, the folder is missing, or the target is not a regular file
  // and the policy refuses it.
  bool Open(const std::string& path, NonRegularTarget nonRegular);

  // The descriptor to write to; -1 before a successful Open.
  int Fd() const { return mFd; }
  // A new descriptor of the same open file, for a library that closes what it is given (also
  // when it fails); -1 on failure. The caller owns it.
  int DuplicateFd() const;
  // True when the target is a FIFO: nothing written can be gone back to.
  bool IntoFifo() const { return mFifo; }
  // True when the bytes go straight into the target: a device or FIFO, or a regular file whose
  // folder the user may not write (no new file can be made beside it). A failure part-way then
  // leaves the target incomplete.
  bool InPlace() const { return mInPlace; }

  // Writes data at the start of the target and ends the file there. In place, a regular target
  // that has to grow gets its room first, so a full disk fails before any old byte is changed.
  bool WriteAll(std::string_view data);

  // Empties an in-place regular target before a stream of unknown length is written from its start;
  // nothing to do for a new file.
  bool Truncate();

  // Flushes and, for a new file, renames it over the target (mode and owner of the old file kept).
  // False when any of it failed; the target is then as it was (unless written in place).
  bool Commit();
  // Drops a write that will not be committed: a new file is removed.
  void Abandon();

private:
  int mFd = -1;
  bool mInPlace = false;
  bool mRegular = false;
  bool mFifo = false;
  std::string mTarget, mTempPath;
};

// Replaces the contents of the file at path with data, as FileWriter does, refusing a target
// that is not a regular file. False on any failure, with the old contents kept.
bool WriteWholeFile(const std::string& path, std::string_view data,
                    NonRegularTarget nonRegular = NonRegularTarget::kRefuse);
} // namespace os
