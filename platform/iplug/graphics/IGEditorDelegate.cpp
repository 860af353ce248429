/*
 * Implements the editor lock and the open/close cycle of the graphics object. The lock is a
 * recursive mutex with a depth count and an owner id, so IsUIThread answers for whichever thread
 * holds it, at any depth. OpenWindow and CloseWindow both run under the lock and share
 * CloseLocked. CloseLocked records the closing editor's size and scale so the next OpenWindow
 * restores them.
 */
#include "platform/iplug/graphics/IGEditorDelegate.h"

#include "platform/iplug/graphics/IGraphics.h"

namespace iplug::igraphics
{
IGEditorDelegate::EditorLock::EditorLock(const IGEditorDelegate& delegate) : mDelegate(delegate) { mDelegate.Lock(); }

IGEditorDelegate::EditorLock::~EditorLock() { mDelegate.Unlock(); }

// On a recursive mutex, try_lock also succeeds when this thread already holds it.
IGEditorDelegate::EditorTryLock::EditorTryLock(const IGEditorDelegate& delegate)
  : mDelegate(delegate), mOwns(delegate.TryLock())
{
}

IGEditorDelegate::EditorTryLock::~EditorTryLock()
{
  if (mOwns) mDelegate.Unlock();
}

IGEditorDelegate::IGEditorDelegate() = default;

IGEditorDelegate::~IGEditorDelegate()
{
  EditorLock lock(*this);
  // Ready is cleared before the graphics object is destroyed.
  mEditorReady.store(false, std::memory_order_release);
  mGraphics.reset();
}

void IGEditorDelegate::Lock() const
{
  mEditorMutex.lock();
  // The owner is recorded only on the outermost hold; nested holds just add to the count.
  if (mLockDepth++ == 0) mLockOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

bool IGEditorDelegate::TryLock() const
{
  if (!mEditorMutex.try_lock()) return false;
  if (mLockDepth++ == 0) mLockOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
  return true;
}

void IGEditorDelegate::Unlock() const
{
  // The depth is counted down and the owner cleared before the mutex is released, while this
  // thread still holds it.
  if (--mLockDepth == 0) mLockOwner.store(std::thread::id(), std::memory_order_relaxed);
  mEditorMutex.unlock();
}

bool IGEditorDelegate::IsUIThread() const
{
  return mLockOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void* IGEditorDelegate::OpenWindow(void* parent)
{
  EditorLock lock(*this);
  if (!HasUI() || !mMakeGraphicsFunc) return nullptr;
  // Closing first also stores the old editor's size, which the new editor then gets.
  CloseLocked();
  mGraphics.reset(mMakeGraphicsFunc());
  if (!mGraphics) return nullptr;
  if (mHadEditor) mGraphics->Resize(mLastWidth, mLastHeight, mLastScale);
  void* window = mGraphics->OpenWindow(parent);
  if (!window)
  {
    // A failed window drops the graphics object, so no editor is kept.
    mGraphics.reset();
    return nullptr;
  }
  // Ready is set before layout and OnEditorOpen, so both see an editor marked ready.
  mEditorReady.store(true, std::memory_order_release);
  LayoutUI(mGraphics.get());
  OnEditorOpen();
  return window;
}

void IGEditorDelegate::CloseWindow()
{
  EditorLock lock(*this);
  CloseLocked();
}

void IGEditorDelegate::CloseLocked()
{
  if (!mGraphics) return;
  // OnEditorClose runs while the graphics object and its controls still exist.
  OnEditorClose();
  mEditorReady.store(false, std::memory_order_release);
  // Size and scale are read before the graphics object is destroyed.
  mHadEditor = true;
  mLastWidth = mGraphics->Width();
  mLastHeight = mGraphics->Height();
  mLastScale = mGraphics->GetDrawScale();
  mGraphics->CloseWindow();
  mGraphics.reset();
}

bool IGEditorDelegate::GetLastEditorSize(int& width, int& height, float& scale) const
{
  EditorLock lock(*this);
  if (!mHadEditor) return false;
  width = mLastWidth;
  height = mLastHeight;
  scale = mLastScale;
  return true;
}

void IGEditorDelegate::LayoutUI(IGraphics* graphics)
{
  if (mLayoutFunc && graphics) mLayoutFunc(graphics);
}
} // namespace iplug::igraphics
