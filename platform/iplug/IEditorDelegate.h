#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/iplug/IGraphics.h"

namespace iplug
{
// Owns the editor's graphics object while the editor is open. Open and close run on the UI
// thread, never at the same time as the idle tick.
class IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;

  IEditorDelegate();
  virtual ~IEditorDelegate();

  // Make graphics, open the window, set the ready flag, lay out, then OnEditorOpen.
  void* OpenWindow(void* parent);
  // OnEditorClose first, then the window and the graphics object go.
  void CloseWindow();

  IGraphics* GetUI() const { return mGraphics.get(); }
  bool IsEditorReady() const { return mEditorReady.load(std::memory_order_acquire); }

  bool HasUI() const { return mHasUI.load(std::memory_order_relaxed); }
  void SetHasUI(bool hasUI) { mHasUI.store(hasUI, std::memory_order_relaxed); }

  // The thread that runs the editor and the idle tick: the creating thread until an editor opens.
  bool IsUIThread() const { return std::this_thread::get_id() == mUIThread.load(std::memory_order_relaxed); }

  virtual void OnEditorOpen() {}
  virtual void OnEditorClose() {}

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

private:
  std::unique_ptr<IGraphics> mGraphics;
  std::atomic<bool> mEditorReady{false};
  std::atomic<bool> mHasUI{false};
  std::atomic<std::thread::id> mUIThread;
};
} // namespace iplug
