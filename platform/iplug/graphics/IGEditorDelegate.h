#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace iplug
{
class IParam;
}

namespace iplug::igraphics
{
class IGraphics;

// Owns the editor's graphics object while the editor is open, and the editor lock: every path
// that touches the editor (open, close, the idle tick, platform input and frames) holds it, and
// the thread holding it is the UI thread.
class IGEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;

  // Holds the editor lock for its lifetime.
  class EditorLock
  {
  public:
    explicit EditorLock(const IGEditorDelegate& delegate);
    ~EditorLock();
    EditorLock(const EditorLock&) = delete;
    EditorLock& operator=(const EditorLock&) = delete;

  private:
    const IGEditorDelegate& mDelegate;
  };

  // Holds the editor lock for its lifetime when it was free or already this thread's; never
  // waits for it.
  class EditorTryLock
  {
  public:
    explicit EditorTryLock(const IGEditorDelegate& delegate);
    ~EditorTryLock();
    EditorTryLock(const EditorTryLock&) = delete;
    EditorTryLock& operator=(const EditorTryLock&) = delete;
    bool Owns() const { return mOwns; }

  private:
    const IGEditorDelegate& mDelegate;
    bool mOwns;
  };

  IGEditorDelegate();
  virtual ~IGEditorDelegate();

  // Any thread (takes the editor lock). Closes an editor still open, makes the graphics object,
  // gives it the last editor's size and scale, opens its window, sets the ready flag, lays it
  // out, then OnEditorOpen. Null (and nothing kept) without has-UI, graphics or window.
  void* OpenWindow(void* parent);
  // Any thread (takes the editor lock). OnEditorClose first, then the window and the graphics
  // object with every control go; size and scale are remembered.
  void CloseWindow();

  // The graphics object; use it only on the UI thread.
  IGraphics* GetUI() const { return mGraphics.get(); }
  bool IsEditorReady() const { return mEditorReady.load(std::memory_order_acquire); }
  bool HasUI() const { return mHasUI.load(std::memory_order_relaxed); }
  void SetHasUI(bool hasUI) { mHasUI.store(hasUI, std::memory_order_relaxed); }

  // True on the thread that holds the editor lock.
  bool IsUIThread() const;

  // The last closed editor's size (editor pixels) and scale; false before any. Editor lock.
  bool GetLastEditorSize(int& width, int& height, float& scale) const;

  // UI thread: after a resize with layout-on-resize.
  void LayoutUI(IGraphics* graphics);

  virtual void OnEditorOpen() {}
  virtual void OnEditorClose() {}

  // What the editor's controls ask of the plug-in, on the UI thread.
  virtual const IParam* GetParamForUI(int /*paramIdx*/) const { return nullptr; }
  // A control changed its parameter: store, tell the host, report as a "UI" change.
  virtual void SendParameterValueFromUI(int /*paramIdx*/, double /*normalized*/) {}
  // A control sent an editor action id: reported as a "UI" change, synchronously.
  virtual void SendActionFromUI(int /*actionId*/) {}

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

private:
  void Lock() const;
  bool TryLock() const;
  void Unlock() const;
  void CloseLocked();

  std::unique_ptr<IGraphics> mGraphics;
  std::atomic<bool> mEditorReady{false};
  std::atomic<bool> mHasUI{false};

  mutable std::recursive_mutex mEditorMutex;
  mutable std::atomic<std::thread::id> mLockOwner{};
  mutable int mLockDepth = 0;

  // The last editor shown: its size and scale are given to the next.
  bool mHadEditor = false;
  int mLastWidth = 0;
  int mLastHeight = 0;
  float mLastScale = 1.f;
};
} // namespace iplug::igraphics
