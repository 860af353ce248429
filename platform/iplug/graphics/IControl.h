#pragma once

#include <functional>
#include <string>

#include "platform/iplug/graphics/IGraphicsStructs.h"

namespace iplug
{
class IParam;
}

namespace iplug::igraphics
{
class IGraphics;
class IGEditorDelegate;
class IPopupMenu;
class IControl;

using IActionFunction = std::function<void(IControl*)>;

// One element of the editor: a rectangle in editor pixels, one normalized value (stored
// unclamped), optionally bound to a parameter. Owned by the graphics object; UI thread only.
class IControl
{
public:
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction action = nullptr);
  virtual ~IControl();
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Called once, when attached.
  virtual void OnInit() {}
  // Mouse input, in editor pixels. The default press opens the value prompt for a right press
  // on a bound control.
  virtual void OnPress(float x, float y, const IMouseMod& mod);
  virtual void OnRelease(float x, float y, const IMouseMod& mod);
  // Movement since the last call while this control holds the mouse.
  virtual void OnDragBy(float x, float y, float dX, float dY, const IMouseMod& mod);
  // Sets a bound control to its default.
  virtual void OnDoubleClick(float x, float y, const IMouseMod& mod);
  // Whole notches, positive away from the user.
  virtual void OnWheel(float x, float y, const IMouseMod& mod, float d);
  virtual void OnHover(float x, float y, const IMouseMod& mod);
  virtual void OnLeave();
  virtual void OnScaleChanged();
  virtual void OnBoundsChanged();
  // A menu this control opened closed: the menu holding the chosen item, or null (dismissed).
  virtual void OnMenuPick(IPopupMenu* menu);
  virtual void Paint(IGraphics& g);
  // A typed value, normalized: stored when it differs, then dirty with trigger.
  virtual void ApplyTypedValue(double normalized, int valIdx);
  // A value set on the control from outside (the delegate): stored.
  virtual void AcceptValue(double normalized, int valIdx);
  virtual void SetDisabledState(bool disabled);

  // Clamps the value to 0..1 and asks for a redraw. With triggerAction a bound control sends its
  // value to the plug-in (host told, then a "UI" change) and the action function runs; a
  // non-finite value is never sent: the control takes its parameter's value back instead.
  void SetDirty(bool triggerAction = true, int valIdx = -1);
  // The parameter's default, dirty with trigger.
  void SetValueToDefault(int valIdx = -1);
  // Opens the value prompt: a menu for enumerated parameters, else a text field over bounds
  // (a 40 x 16 box centred in the control when bounds is empty).
  void PromptUserInput(int valIdx = 0);
  void PromptUserInput(const IRECT& bounds, int valIdx = 0);
  int GetValIdxForPos(float x, float y) const;

  double GetValue(int valIdx = 0) const;
  void SetValue(double value, int valIdx = 0);
  int NVals() const { return 1; }

  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& r) { mRECT = r; }
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  void SetTargetRECT(const IRECT& r) { mTargetRECT = r; }
  void SetTargetAndDrawRECTs(const IRECT& r) { mRECT = mTargetRECT = r; }

  int GetParamIdx(int valIdx = 0) const { return valIdx == 0 ? mParamIdx : kNoParameter; }
  void SetParamIdx(int paramIdx) { mParamIdx = paramIdx; }
  // The bound parameter, or null.
  const IParam* GetParam(int valIdx = 0) const;
  void SetActionFunction(IActionFunction action) { mActionFunc = std::move(action); }
  const IActionFunction& GetActionFunction() const { return mActionFunc; }

  const IText& GetTextStyle() const { return mText; }
  void SetTextStyle(const IText& text) { mText = text; }
  int GetTextEntryLength() const { return mTextEntryLength; }
  void SetTextEntryLength(int length) { mTextEntryLength = length; }
  bool IsPromptDisabled() const { return mPromptDisabled; }
  void DisablePrompt(bool disable) { mPromptDisabled = disable; }

  bool IsHidden() const { return mHide; }
  // Hides or shows, and redraws the area.
  void Hide(bool hide);
  bool IsDisabled() const { return mDisabled; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetWantsMouseWhenDisabled() const { return mTakesMouseWhenDisabled; }
  void SetWantsMouseWhenDisabled(bool wants) { mTakesMouseWhenDisabled = wants; }
  bool GetDblAsSingleClick() const { return mDblAsSingleClick; }
  void SetDblAsSingleClick(bool single) { mDblAsSingleClick = single; }
  const std::string& GetTooltip() const { return mTooltip; }
  void SetTooltip(const char* tooltip) { mTooltip = tooltip ? tooltip : ""; }
  const IBlend& GetBlend() const { return mBlend; }
  bool GetMouseIsOver() const { return mMouseIsOver; }
  void SetMouseIsOver(bool over) { mMouseIsOver = over; }

  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }

  // Set when attached; null before.
  IGraphics* GetUI() const { return mGraphics; }
  IGEditorDelegate* GetDelegate() const;

  bool IsDirty() const { return mDirty; }

private:
  friend class IGraphics;

  IRECT mRECT;
  IRECT mTargetRECT;
  double mValue = 0.0;
  int mParamIdx;
  IActionFunction mActionFunc;
  IText mText = kDefaultValueText;
  int mTextEntryLength = 7;
  bool mPromptDisabled = false;
  bool mHide = false;
  bool mDisabled = false;
  bool mIgnoreMouse = false;
  bool mTakesMouseWhenDisabled = false;
  bool mDblAsSingleClick = false;
  bool mMouseIsOver = false;
  std::string mTooltip;
  IBlend mBlend;
  int mTag = kNoTag;
  std::string mGroup;
  IGraphics* mGraphics = nullptr;

  // Redraw bookkeeping of the graphics object: a pending redraw, and what the last paint covered.
  bool mDirty = true;
  IRECT mPaintedArea;
};
} // namespace iplug::igraphics
