#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/iplug/graphics/IControl.h"

namespace iplug::igraphics
{
// A message panel over the dimmed editor; modal to the editor, never blocking. UI thread only.
class IMessageBoxControl : public IControl
{
public:
  IMessageBoxControl();

  void Open(const char* text, const char* caption, EMsgBoxType type, std::function<void(EMsgBoxResult)> completion);
  bool IsOpen() const { return mOpen; }
  void Close(EMsgBoxResult result);

  // A press on a button closes the box; elsewhere it is swallowed.
  void OnPress(float x, float y, const IMouseMod& mod) override;
  // Enter: OK; Escape: Cancel (OK for a box with one button).
  bool OnKey(const IKeyPress& key);
  void Paint(IGraphics& g) override;

  IRECT PanelRect() const;
  IRECT ButtonRect(int button) const; // 0 OK, 1 Cancel
  const std::vector<std::string>& Lines() const { return mLines; }
  const std::string& Caption() const { return mCaption; }

private:
  bool mOpen = false;
  std::vector<std::string> mLines;
  std::string mCaption;
  EMsgBoxType mType = EMsgBoxType::OK;
  std::function<void(EMsgBoxResult)> mCompletion;
};

// The tooltip box near the pointer, kept inside the editor.
class ITooltipControl : public IControl
{
public:
  ITooltipControl();
  void Show(const std::string& text, float x, float y);
  void HideTip();
  bool IsShown() const { return !mText.empty(); }
  const std::string& GetText() const { return mText; }
  void Paint(IGraphics& g) override;

private:
  std::string mText;
};
} // namespace iplug::igraphics
