#pragma once

// Counts the heap allocations made on the calling thread while a window is open. The test program
// replaces the global operator new (and, outside the sanitizer builds, malloc and its companions);
// the plug-in library is loaded into the same process and binds to those replacements, so an
// allocation inside the library's processing call is counted too.
namespace testsupport
{
class AllocationWindow
{
public:
  AllocationWindow();
  ~AllocationWindow();
  AllocationWindow(const AllocationWindow&) = delete;
  AllocationWindow& operator=(const AllocationWindow&) = delete;

  // Allocations on this thread since the window opened.
  long Count() const;
  // The bytes they asked for (freed or not).
  long long Bytes() const;

private:
  long mStart;
  long long mStartBytes;
};

// Counts the allocations and frees made on any thread while held() is true on that thread (for
// example while the thread holds a lock), from construction to destruction. One at a time.
class HeldAllocations
{
public:
  explicit HeldAllocations(bool (*held)());
  ~HeldAllocations();
  HeldAllocations(const HeldAllocations&) = delete;
  HeldAllocations& operator=(const HeldAllocations&) = delete;

  long Count() const;
  // Frees of memory (null pointers aside).
  long Frees() const;
};

// True when malloc itself is replaced (not under AddressSanitizer or ThreadSanitizer, which
// bring their own).
bool CountsMalloc();
} // namespace testsupport
