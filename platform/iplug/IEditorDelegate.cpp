/*
 * Creates the editor's graphics object through the factory when a window opens and destroys it on
 * close. Other threads learn whether it can be used through an atomic ready flag.
 */
#include "platform/iplug/IEditorDelegate.h"

namespace iplug
{
IEditorDelegate::IEditorDelegate() { mUIThread.store(std::this_thread::get_id(), std::memory_order_relaxed); }

IEditorDelegate::~IEditorDelegate() = default;

void* IEditorDelegate::OpenWindow(void* parent)
{
  if (!HasUI() || !mMakeGraphicsFunc || mGraphics) return nullptr;
  mUIThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  mGraphics.reset(mMakeGraphicsFunc());
  if (!mGraphics) return nullptr;
  void* window = mGraphics->OpenWindow(parent);
  // The flag is set after the window exists and before layout, so acquire readers see an opened
  // graphics object.
  mEditorReady.store(true, std::memory_order_release);
  if (mLayoutFunc) mLayoutFunc(mGraphics.get());
  OnEditorOpen();
  return window;
}

void IEditorDelegate::CloseWindow()
{
  if (!mGraphics) return;
  OnEditorClose();
  // Cleared before the window closes, so callers that check IsEditorReady stop using the graphics
  // first.
  mEditorReady.store(false, std::memory_order_release);
  mGraphics->CloseWindow();
  mGraphics.reset();
}
} // namespace iplug
