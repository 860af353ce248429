#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/graphics/IBitmap.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IGraphicsResources.h"
#include "platform/iplug/graphics/IGraphicsStructs.h"
#include "platform/iplug/graphics/IPlatformWindow.h"
#include "platform/iplug/graphics/IPopupMenu.h"

namespace os
{
class IFileDialogProvider;
class IUrlOpener;
class IConnectionProbe;
} // namespace os

namespace iplug::igraphics
{
class IGEditorDelegate;
class ICornerResizerControl;
class IPopupMenuControl;
class ITextEntryControl;
class IMessageBoxControl;
class ITooltipControl;
struct Canvas;
struct FileDialogState;

// The editor's graphics object: the controls, their drawing with cairo into a back buffer of
// window pixels, mouse and key routing, menus, prompts, boxes, dialogs and links. Sizes are in
// editor pixels; window pixels are editor pixels x draw scale. Owned by the editor delegate;
// every call is made on the UI thread (asserted in debug builds).
class IGraphics
{
public:
  using FileCompletion = std::function<void(const std::string& fileName, const std::string& folder)>;
  using MsgBoxCompletion = std::function<void(EMsgBoxResult)>;

  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f,
            const ResourceTable* resources = nullptr);
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- Window ----
  // Opens the platform window (headless for a null parent); null on failure.
  void* OpenWindow(void* parent);
  void CloseWindow();
  IPlatformWindow* GetPlatformWindow() const { return mWindow.get(); }

  // ---- Size and scale ----
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  float GetDrawScale() const { return mDrawScale; }
  int FPS() const { return mFPS; }
  int WindowWidth() const { return WindowPixels(mWidth, mDrawScale); }
  int WindowHeight() const { return WindowPixels(mHeight, mDrawScale); }
  // editorPixels x scale, rounded half up.
  static int WindowPixels(int editorPixels, float scale);
  IRECT GetBounds() const { return IRECT(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)); }

  // Scale clamped to the limits; no change does nothing. Otherwise: the resizer's and every
  // control's OnScaleChanged, every control's and the resizer's OnBoundsChanged, the layout
  // when layout-on-resize, the window resized, all dirty.
  virtual void Resize(int w, int h, float scale);
  void SetScaleConstraints(float lo, float hi);
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  // Base-size limits for the resizer's size mode.
  void SetSizeConstraints(int widthLo, int widthHi, int heightLo, int heightHi);
  void SetResizerMode(EUIResizerMode mode) { mResizerMode = mode; }
  EUIResizerMode GetResizerMode() const { return mResizerMode; }
  bool GetResizingInProgress() const { return mResizingInProgress; }
  // The resizer's press: from here to the release, moves resize the editor.
  void StartResizeGesture(float x, float y);

  // ---- Controls ----
  // Takes ownership; calls OnInit; returns the new index (count - 1).
  int AttachControl(IControl* control, int tag = kNoTag, const char* group = "");
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  int GetControlIdx(const IControl* control) const;
  IControl* GetControlWithTag(int tag) const;
  int GetControlParamIdx(int controlIdx) const;
  // The corner resizer (owned, outside the list): OnInit, OnBoundsChanged, OnScaleChanged.
  void AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode mode = EUIResizerMode::Scale,
                           bool layoutOnResize = false);
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  bool GetLayoutOnResize() const { return mLayoutOnResize; }
  // The in-editor text field and menu (outside the list, no index).
  void AttachTextEntryControl();
  void AttachPopupMenuControl(const IText& text = kDefaultLabelText, const IRECT& bounds = IRECT());

  void EnableMouseOver(bool enable) { mEnableMouseOver = enable; }
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  void EnableMultiTouch(bool enable) { mEnableMultiTouch = enable; }
  bool MultiTouchEnabled() const { return mEnableMultiTouch; }
  // Acts only on a change; switching off hides a shown tooltip.
  virtual void EnableTooltips(bool enable);
  bool TooltipsEnabled() const { return mEnableTooltips; }

  // Every control bound to the parameter.
  void HideControl(int paramIdx, bool hide);
  void DisableControl(int paramIdx, bool disable);
  // A plain or normalized value to every control bound to the parameter: AcceptValue, then
  // dirty without trigger.
  virtual void SetControlValueFromDelegate(int paramIdx, double value, bool normalized);
  void SetAllControlsDirty();

  // The hovered list control, -1 for none.
  int GetMouseOver() const { return mMouseOverIdx; }
  // The control a press at this editor point goes to (the corner resizer before the list);
  // null over none. UI thread.
  IControl* ControlAt(float x, float y) const { return MouseTargetAt(x, y); }
  void SetMouseOverIdx(int idx) { mMouseOverIdx = idx; }
  void HideMouseCursor(bool hide = true, bool lock = true);
  void SetMouseCursor(ECursor cursor);
  void ReleaseMouseCapture();
  // True while no menu is open.
  bool IsPopupMenuCollapsed() const;

  // ---- Drawing (inside Paint; editor pixels) ----
  void FillRect(const IColor& color, const IRECT& bounds, const IBlend* blend = nullptr);
  void FillRoundRect(const IColor& color, const IRECT& bounds, float radius, const IBlend* blend = nullptr);
  void DrawRect(const IColor& color, const IRECT& bounds, const IBlend* blend = nullptr, float thickness = 1.f);
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* blend = nullptr,
                float thickness = 1.f);
  bool HasPathSupport() const { return true; }
  // A path of a rectangle, rounded when radius > 0; then filled and/or stroked.
  void PathRoundRect(const IRECT& bounds, float radius);
  void PathFill(const IPattern& pattern, const IBlend* blend = nullptr);
  void PathStroke(const IPattern& pattern, float thickness, const IBlend* blend = nullptr);
  // Text in a style inside bounds; invalid UTF-8 is drawn as U+FFFD.
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend = nullptr);
  // The same, with nothing drawn outside bounds.
  void DrawClippedText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend = nullptr);
  // Width = advance, height = ascent + descent, in editor pixels, the same at every draw scale.
  // bounds becomes the box the text would take, aligned in bounds as DrawText aligns it.
  float MeasureText(const IText& text, const char* str, IRECT& bounds) const;
  // One 1-based frame of the bitmap scaled into bounds.
  void DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame = 1, const IBlend* blend = nullptr);

  // ---- Resources ----
  // "BG_default.png" is found as "BG_DEFAULT@2X.PNG"; one surface per name. Only the PNG header
  // is read: the pixels are decoded at the first draw, once per process. A missing resource or
  // one that is no PNG gives an empty bitmap; one that fails to decode draws nothing.
  IBitmap LoadBitmap(const char* name, int nStates = 1, bool framesAreHorizontal = false);
  // The bitmap for the current draw scale (the double-resolution one serves every scale).
  IBitmap GetScaledBitmap(const IBitmap& bitmap) { return bitmap; }
  // The font in resource "upper-case file name" under fontID; false when missing or damaged.
  bool LoadFont(const char* fontID, const char* fileName);
  bool HasFont(const char* fontID) const;

  // ---- Menus, prompts, boxes, dialogs, links ----
  // Opens menu for caller at bounds; the pick reaches caller.OnMenuPick.
  void CreatePopupMenu(IControl& caller, IPopupMenu& menu, const IRECT& bounds, int valIdx = 0);
  // The value prompt of a control (see IControl::PromptUserInput).
  void PromptUserInput(IControl& control, const IRECT& bounds, int valIdx = 0);
  // A panel over the dimmed editor; returns at once; completion runs when it closes.
  void ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                      MsgBoxCompletion completion = nullptr);
  // Runs the file dialog without blocking; completion gets the full path (empty on cancel) and
  // the folder that the next dialog starts in.
  void PromptForFile(const std::string& fileName, const std::string& folder, EFileAction action,
                     const char* extension, FileCompletion completion);
  // File links always; web links only while the probe says online. False when not opened.
  bool OpenURL(const char* url, const char* windowTitle = nullptr, const char* confirmMsg = nullptr,
               const char* errMsgOnFailure = nullptr);
  void SetFileDialogProvider(std::unique_ptr<os::IFileDialogProvider> provider);
  void SetUrlOpener(std::unique_ptr<os::IUrlOpener> opener);
  void SetConnectionProbe(std::unique_ptr<os::IConnectionProbe> probe);
  bool FileDialogRunning() const;
  bool MessageBoxOpen() const;
  bool TextEntryOpen() const;
  // The editor's own overlays, for tests and the window layer; null before first use.
  IPopupMenuControl* GetPopupMenuControl() const { return mPopupMenu.get(); }
  ITextEntryControl* GetTextEntryControl() const { return mTextEntry.get(); }
  IMessageBoxControl* GetMessageBoxControl() const { return mMessageBox.get(); }

  // ---- Input from the platform (window pixels; divided by the draw scale here) ----
  void OnMouseDown(float winX, float winY, const IMouseMod& mod, double timeSeconds);
  void OnMouseUp(float winX, float winY, const IMouseMod& mod);
  // Movement; a drag while a button is held.
  void OnMouseMove(float winX, float winY, const IMouseMod& mod);
  void OnMouseWheel(float winX, float winY, const IMouseMod& mod, float notches);
  void OnMouseOut();
  // True when the editor used the key.
  bool OnKeyDown(const IKeyPress& key);
  // The frame pump: timers, then (at most fps times a second) the dirty areas drawn and shown;
  // no frame while the window cannot be seen, a whole one when it can again.
  void OnFrame(double timeSeconds);
  void SetTime(double timeSeconds) { mNow = timeSeconds; }
  double GetTime() const { return mNow; }
  // The frame pump as the idle tick runs it: OnFrame with the time of the graphics' clock.
  void OnIdle();
  // Seconds on a steady clock by default; tests substitute their own time.
  void SetClock(std::function<double()> clock) { mClock = std::move(clock); }

  // ---- Back buffer (headless tools) ----
  // Draws the dirty areas now, whatever the frame rate; returns the window area drawn.
  WindowRect DrawFrameNow();
  WindowRect GetLastDirtyArea() const { return mLastDirty; }
  BackBufferView GetBackBuffer() const;
  // A full render at any scale into a PNG file; false when it cannot be written.
  bool WriteEditorPNG(const std::string& path, float scale);

  IGEditorDelegate& GetDelegate() const { return mDelegate; }
  const ResourceTable* GetResources() const { return mResources; }

private:
  friend class IControl;
  friend class IPopupMenuControl;
  friend class ITextEntryControl;
  friend class IMessageBoxControl;

  void AssertUIThread() const;
  void ControlDirtied(IControl& control);
  void InvalidateArea(const IRECT& editorArea);
  void NoteExtent(const IRECT& editorArea);
  // Text drawing; clip null draws where the layout puts the text.
  void DrawTextIn(const IText& text, const char* str, const IRECT& bounds, const IRECT* clip, const IBlend* blend);
  IControl* ListControlAt(float x, float y) const;
  IControl* MouseTargetAt(float x, float y) const;
  bool ModalOpen() const;
  void SetHovered(IControl* control, float x, float y, const IMouseMod& mod);
  void EndHover();
  void HideTooltip();
  void ApplyResizeGesture();
  void ServeTimers();
  void DrawControls(Canvas& canvas, const IRECT& clip, bool recordExtents);
  void PaintControl(Canvas& canvas, IControl& control, bool recordExtents);
  void RebuildCanvas();
  void ServeFileDialog();
  void UrlOpenerReap();
  void RunLayoutAfterResize();
  const void* FindFont(const char* fontID) const;
  IRECT MeasuredArea(IControl& control);
  void DrawLayers(Canvas& canvas, const IRECT& area, bool record);

  IGEditorDelegate& mDelegate;
  const ResourceTable* mResources;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  float mMinScale = 0.01f;
  float mMaxScale = 100.f;
  int mMinWidth = 0, mMaxWidth = 1 << 20, mMinHeight = 0, mMaxHeight = 1 << 20;
  EUIResizerMode mResizerMode = EUIResizerMode::Scale;
  bool mLayoutOnResize = false;
  bool mResizingInProgress = false;
  bool mEnableMouseOver = false;
  bool mEnableMultiTouch = false;
  bool mEnableTooltips = true;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<ITextEntryControl> mTextEntry;
  std::unique_ptr<IPopupMenuControl> mPopupMenu;
  std::unique_ptr<IMessageBoxControl> mMessageBox;
  std::unique_ptr<ITooltipControl> mTooltip;
  std::unique_ptr<IPlatformWindow> mWindow;
  std::unique_ptr<Canvas> mCanvas;
  std::unique_ptr<Canvas> mMeasureCanvas; // scale 1, for text metrics
  Canvas* mTarget = nullptr;              // what drawing calls draw on; null: measure only

  // Mouse state.
  IControl* mCapture = nullptr;
  IControl* mHovered = nullptr;
  int mMouseOverIdx = -1;
  bool mButtonHeld = false;
  float mLastX = 0.f, mLastY = 0.f;         // editor pixels
  double mLastPressTime = -1.0;
  float mLastPressWinX = 0.f, mLastPressWinY = 0.f;
  bool mLastPressRight = false;
  IControl* mLastPressControl = nullptr;
  double mHoverSince = 0.0;
  bool mTipAllowed = false;
  bool mCursorHidden = false;

  // Resize gesture (window pixels at the press, scale and size at the press).
  float mGestureX = 0.f, mGestureY = 0.f, mGestureLastX = 0.f, mGestureLastY = 0.f;
  float mGestureScale = 1.f;
  int mGestureW = 0, mGestureH = 0;
  bool mGesturePending = false;

  // Drawing.
  IRECT mInvalid;                         // editor pixels waiting for the next frame
  WindowRect mLastDirty{0, 0, 0, 0};
  double mNow = 0.0;
  double mLastFrameTime = -1.0;
  bool mWindowHidden = false;             // the window could not be seen at the last frame pump
  std::function<double()> mClock;
  IControl* mPainting = nullptr;
  IRECT mPaintExtent;
  IRECT mPathRect;
  std::map<std::string, std::shared_ptr<const BitmapSurface>> mBitmapCache;
  std::map<std::string, const void*> mFonts; // font id -> process-wide face

  // Services.
  std::unique_ptr<os::IFileDialogProvider> mFileDialogs;
  std::unique_ptr<os::IUrlOpener> mUrlOpener;
  std::unique_ptr<os::IConnectionProbe> mProbe;
  std::unique_ptr<FileDialogState> mFileDialog;
  std::unique_ptr<IPopupMenu> mPromptMenu; // the value prompt's menu of display texts
};
} // namespace iplug::igraphics
