#pragma once

#include <string>

#include "platform/iplug/graphics/IControl.h"

namespace iplug::igraphics
{
// The in-editor text field of the value prompt. UI thread only.
class ITextEntryControl : public IControl
{
public:
  ITextEntryControl();

  // Pre-filled and all selected; at most maxLength code points.
  void Open(IControl& caller, const IRECT& bounds, const IText& style, const std::string& text, int maxLength,
            int valIdx);
  bool IsOpen() const { return mCaller != nullptr; }
  void Cancel();
  // Enter: the text through the parameter; unreadable or non-finite text changes nothing.
  void Commit();

  // Inside: moves the caret.
  void OnPress(float x, float y, const IMouseMod& mod) override;
  bool OnKey(const IKeyPress& key);
  void Paint(IGraphics& g) override;

  std::string GetText() const;
  int GetCaret() const { return mCaret; }
  bool AllSelected() const { return mAllSelected; }

private:
  void Insert(char32_t c);
  void Close();
  float CaretX(int position) const;

  IControl* mCaller = nullptr;
  int mValIdx = 0;
  std::u32string mText;
  int mMaxLength = 0;
  int mCaret = 0;
  bool mAllSelected = false;
};
} // namespace iplug::igraphics
