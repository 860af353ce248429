/*
 * Replaces the global operator new and delete and, outside sanitizer builds, malloc and its
 * companions. Each allocation goes through Note and each free through NoteFree. Note adds to this
 * thread's counters while an AllocationWindow is open on it, and to the shared atomic counters
 * while the installed HeldAllocations predicate returns true on the calling thread. Each
 * allocation is counted once: with malloc replaced, operator new reaches the counting malloc, and
 * without it operator new counts itself.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers bring their own malloc, so in those builds only operator new and delete are replaced.
#define OMB_REPLACE_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OMB_REPLACE_MALLOC 0
#endif
#endif
#ifndef OMB_REPLACE_MALLOC
#define OMB_REPLACE_MALLOC 1
#endif

namespace
{
// Per thread, so that allocations of other threads (the plug-in's idle timer, a test's helper
// threads) never count against the audio thread's window.
thread_local long tOpenWindows = 0;
// These counters are never reset. Each window remembers their values when it opens and subtracts
// them, so nested windows each see their own counts.
thread_local long tAllocations = 0;
thread_local long long tBytes = 0;

// The condition of the open HeldAllocations, and what it counted.
std::atomic<bool (*)()> gHeld{nullptr};
std::atomic<long> gHeldAllocations{0};
std::atomic<long> gHeldFrees{0};

inline void Note(size_t size)
{
  if (tOpenWindows > 0)
  {
    ++tAllocations;
    tBytes += static_cast<long long>(size);
  }
  // held() runs inside every allocation, so it must not allocate itself.
  if (bool (*held)() = gHeld.load(std::memory_order_acquire); held && held())
    gHeldAllocations.fetch_add(1, std::memory_order_relaxed);
}

inline void NoteFree(const void* p)
{
  if (!p) return;
  if (bool (*held)() = gHeld.load(std::memory_order_acquire); held && held())
    gHeldFrees.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

namespace testsupport
{
AllocationWindow::AllocationWindow() : mStart(tAllocations), mStartBytes(tBytes) { ++tOpenWindows; }
AllocationWindow::~AllocationWindow() { --tOpenWindows; }
long AllocationWindow::Count() const { return tAllocations - mStart; }
long long AllocationWindow::Bytes() const { return tBytes - mStartBytes; }
bool CountsMalloc() { return OMB_REPLACE_MALLOC != 0; }

HeldAllocations::HeldAllocations(bool (*held)())
{
  // The counters are zeroed before the predicate is published, so counts start from this holder.
  gHeldAllocations.store(0);
  gHeldFrees.store(0);
  gHeld.store(held, std::memory_order_release);
}
HeldAllocations::~HeldAllocations() { gHeld.store(nullptr, std::memory_order_release); }
long HeldAllocations::Count() const { return gHeldAllocations.load(); }
long HeldAllocations::Frees() const { return gHeldFrees.load(); }
} // namespace testsupport

#if OMB_REPLACE_MALLOC
// glibc's own allocator under its internal names.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size)
{
  Note(size);
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size)
{
  Note(n * size);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size)
{
  // A realloc counts as a new allocation of the new size, even when it shrinks the block.
  Note(size);
  return __libc_realloc(p, size);
}
void* memalign(size_t align, size_t size)
{
  Note(size);
  return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size)
{
  Note(size);
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size)
{
  // The request is counted before the checks, so a rejected request is still noted; on failure
  // *out is left as it was.
  Note(size);
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22; // EINVAL
  void* p = __libc_memalign(align, size);
  if (!p) return 12; // ENOMEM
  *out = p;
  return 0;
}
void free(void* p)
{
  NoteFree(p);
  __libc_free(p);
}
}
#endif

namespace
{
// With malloc replaced, the malloc below counts the allocation; otherwise operator new does.
void* Allocate(size_t size)
{
  if (!OMB_REPLACE_MALLOC) Note(size);
  // A zero-size request asks for one byte, so a null from malloc always means failure.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

// With free replaced, the free below counts it; otherwise here.
void Release(void* p)
{
  if (!OMB_REPLACE_MALLOC) NoteFree(p);
  std::free(p);
}

void* AllocateAligned(size_t size, std::align_val_t align)
{
  if (!OMB_REPLACE_MALLOC) Note(size);
  const size_t a = static_cast<size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment. A 100-byte request at
  // alignment 64 rounds up to 128, while Note records the 100 bytes asked for.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
  try
  {
    return Allocate(size);
  }
  catch (...)
  {
    // The nothrow forms turn the bad_alloc from Allocate into a null result.
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Every form of new ends in std::malloc or std::aligned_alloc, so every delete hands the pointer
// to std::free through Release.
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Release(p); }
