/*
 * A one-line text editor shown over a control: Open loads the text as code points with all of it
 * selected, and keys and presses move the caret and edit. Enter parses the text through the
 * caller's parameter and applies it, while Escape closes without a change. Editing works on code
 * points, so each key moves over or removes one character, and caret positions come from measuring
 * the UTF-8 of the text before them.
 */
#include "platform/iplug/graphics/ITextEntryControl.h"

#include <cmath>

#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/os/TextCodec.h"

namespace iplug::igraphics
{
namespace
{
constexpr float kPad = 2.f;
const IColor kSelectionColor{255, 150, 190, 255};

// Rejects C0 controls, DEL, the C1 range and values past U+10FFFF.
bool Printable(char32_t c) { return c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F) && c <= 0x10FFFF; }
} // namespace

ITextEntryControl::ITextEntryControl() : IControl(IRECT()) {}

void ITextEntryControl::Open(IControl& caller, const IRECT& bounds, const IText& style, const std::string& text,
                             int maxLength, int valIdx)
{
  mCaller = &caller;
  mValIdx = valIdx;
  mMaxLength = maxLength;
  SetTargetAndDrawRECTs(bounds);
  IText entry = style;
  entry.mAlign = EAlign::Near;
  entry.mVAlign = EVAlign::Middle;
  // Left-aligned, vertically centred and unrotated, so the prefix widths CaretX measures match
  // where the text is drawn.
  entry.mAngle = 0.f;
  SetTextStyle(entry);
  mText = os::Utf8ToCodepoints(text);
  // A maxLength of 0 or less sets no limit.
  if (mMaxLength > 0 && static_cast<int>(mText.size()) > mMaxLength) mText.resize(static_cast<size_t>(mMaxLength));
  mCaret = static_cast<int>(mText.size());
  mAllSelected = true;
  SetDirty(false);
}

std::string ITextEntryControl::GetText() const { return os::CodepointsToUtf8(mText); }

void ITextEntryControl::Close()
{
  mCaller = nullptr;
  SetDirty(false);
}

void ITextEntryControl::Cancel() { Close(); }

void ITextEntryControl::Commit()
{
  // Caller, index and text are copied first because Close clears mCaller.
  IControl* caller = mCaller;
  const int valIdx = mValIdx;
  const std::string text = GetText();
  Close();
  const IParam* param = caller ? caller->GetParam(valIdx) : nullptr;
  double value = 0.0;
  // Display texts and numbers without the locale; anything else changes nothing.
  if (!param || !param->StringToValue(text, value) || !std::isfinite(value)) return;
  // The parsed value is constrained to the parameter's range and normalised before the caller
  // applies it.
  caller->ApplyTypedValue(param->ToNormalized(param->Constrain(value)), valIdx);
}

void ITextEntryControl::Insert(char32_t c)
{
  if (!Printable(c)) return;
  if (mAllSelected)
  {
    mText.clear();
    mCaret = 0;
    mAllSelected = false;
  }
  // The length check comes after clearing a selection, so typing into a full, all-selected field
  // still replaces it: "abc" with a limit of 3 becomes "x".
  if (mMaxLength > 0 && static_cast<int>(mText.size()) >= mMaxLength) return;
  mText.insert(static_cast<size_t>(mCaret), 1, c);
  ++mCaret;
}

bool ITextEntryControl::OnKey(const IKeyPress& key)
{
  const int n = static_cast<int>(mText.size());
  auto clearSelected = [&] {
    mText.clear();
    mCaret = 0;
    mAllSelected = false;
  };
  switch (key.key)
  {
    case EKey::Enter: Commit(); return true;
    case EKey::Escape: Cancel(); return true;
    case EKey::Char:
      // A Char with C or A set inserts nothing.
      if (!key.C && !key.A) Insert(key.codepoint);
      break;
    case EKey::Backspace:
      if (mAllSelected)
        clearSelected();
      else if (mCaret > 0)
        mText.erase(static_cast<size_t>(--mCaret), 1);
      break;
    case EKey::Delete:
      if (mAllSelected)
        clearSelected();
      else if (mCaret < n)
        mText.erase(static_cast<size_t>(mCaret), 1);
      break;
    // With everything selected, Left and Right collapse the selection to the start or end instead
    // of moving one step.
    case EKey::Left: mCaret = mAllSelected ? 0 : std::max(0, mCaret - 1); mAllSelected = false; break;
    case EKey::Right: mCaret = mAllSelected ? n : std::min(n, mCaret + 1); mAllSelected = false; break;
    case EKey::Home: mCaret = 0; mAllSelected = false; break;
    case EKey::End: mCaret = n; mAllSelected = false; break;
    case EKey::None: break;
  }
  // Every key is consumed and triggers a redraw, even one that changed nothing.
  SetDirty(false);
  return true;
}

float ITextEntryControl::CaretX(int position) const
{
  IRECT box = GetRECT();
  const std::string prefix = os::CodepointsToUtf8(std::u32string_view(mText).substr(0, static_cast<size_t>(position)));
  return GetRECT().L + kPad + (GetUI() ? GetUI()->MeasureText(GetTextStyle(), prefix.c_str(), box) : 0.f);
}

void ITextEntryControl::OnPress(float x, float, const IMouseMod&)
{
  int best = 0;
  float bestDistance = std::fabs(x - CaretX(0));
  for (int i = 1; i <= static_cast<int>(mText.size()); ++i)
  {
    const float d = std::fabs(x - CaretX(i));
    // Ties keep the lower position because the comparison is strict.
    if (d < bestDistance)
    {
      best = i;
      bestDistance = d;
    }
  }
  mCaret = best;
  mAllSelected = false;
  SetDirty(false);
}

void ITextEntryControl::Paint(IGraphics& g)
{
  const IRECT& r = GetRECT();
  const IText& style = GetTextStyle();
  g.FillRect(style.mTextEntryBGColor, r);
  const std::string text = GetText();
  if (mAllSelected && !mText.empty())
    g.FillRect(kSelectionColor, IRECT(r.L + kPad, r.T + 1.f, CaretX(static_cast<int>(mText.size())), r.B - 1.f));
  IText shown = style;
  shown.mFGColor = style.mTextEntryFGColor;
  g.DrawText(shown, text.c_str(), IRECT(r.L + kPad, r.T, r.R, r.B));
  // The caret is hidden while everything is selected, since the highlight then spans the whole
  // text.
  if (!mAllSelected)
  {
    const float x = CaretX(mCaret);
    g.DrawLine(style.mTextEntryFGColor, x, r.T + 2.f, x, r.B - 2.f);
  }
}
} // namespace iplug::igraphics
