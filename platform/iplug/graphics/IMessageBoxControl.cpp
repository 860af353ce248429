/*
 * Draws and runs the modal message box and the tooltip layer. Open splits the text into lines,
 * keeps the completion callback and makes the box cover the editor. PanelRect measures the text
 * again on each call to size a centred panel, and ButtonRect places OK and, for OKCancel boxes,
 * Cancel along its bottom. Close hides the box and calls the completion once. The tooltip is
 * placed next to the pointer and kept inside the editor.
 */
#include "platform/iplug/graphics/IMessageBoxControl.h"

#include <algorithm>

#include "platform/iplug/graphics/IGraphics.h"

namespace iplug::igraphics
{
namespace
{
constexpr float kLineHeight = 18.f;
constexpr float kMargin = 14.f;
constexpr float kButtonW = 72.f;
constexpr float kButtonH = 24.f;
const IText kBoxText{14.f, COLOR_BLACK, "Roboto-Regular", EAlign::Near, EVAlign::Middle};
const IText kCaptionText{16.f, COLOR_BLACK, "Roboto-Regular", EAlign::Near, EVAlign::Middle};
const IText kButtonText{14.f, COLOR_BLACK, "Roboto-Regular", EAlign::Center, EVAlign::Middle};
const IText kTipText{14.f, COLOR_BLACK, "Roboto-Regular", EAlign::Center, EVAlign::Middle};
const IColor kDim{128, 0, 0, 0};
const IColor kPanel{255, 240, 240, 240};
const IColor kFrame{255, 110, 110, 110};
const IColor kButton{255, 220, 220, 220};
const IColor kTipBackground{240, 255, 255, 225};
} // namespace

IMessageBoxControl::IMessageBoxControl() : IControl(IRECT()) {}

void IMessageBoxControl::Open(const char* text, const char* caption, EMsgBoxType type,
                              std::function<void(EMsgBoxResult)> completion)
{
  mLines.clear();
  std::string all = text ? text : "";
  // The text is split at each '\n': "a\nb" gives "a" and "b", and an empty text gives one empty
  // line.
  for (size_t start = 0;;)
  {
    const size_t nl = all.find('\n', start);
    mLines.push_back(all.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // A text ending in a line break has no empty last line.
  if (mLines.size() > 1 && mLines.back().empty()) mLines.pop_back();
  mCaption = caption ? caption : "";
  mType = type;
  mCompletion = std::move(completion);
  mOpen = true;
  // The box covers the whole editor, so its dimming covers everything.
  if (GetUI()) SetTargetAndDrawRECTs(GetUI()->GetBounds());
  SetDirty(false);
}

void IMessageBoxControl::Close(EMsgBoxResult result)
{
  // Closing a box that is not open does nothing. The completion is moved out before it is called,
  // so one that opens a new box keeps that box's own callback.
  if (!mOpen) return;
  mOpen = false;
  SetDirty(false);
  auto completion = std::move(mCompletion);
  mCompletion = nullptr;
  if (completion) completion(result);
}

IRECT IMessageBoxControl::PanelRect() const
{
  IGraphics* g = GetUI();
  if (!g) return IRECT();
  float textW = 0.f;
  IRECT box;
  for (const std::string& line : mLines) textW = std::max(textW, g->MeasureText(kBoxText, line.c_str(), box));
  textW = std::max(textW, g->MeasureText(kCaptionText, mCaption.c_str(), box));
  const float W = static_cast<float>(g->Width()), H = static_cast<float>(g->Height());
  // Example: text 300 wide gives 328, which lies between the minimum 2*72 + 42 = 186 and the
  // maximum of the editor width minus 8 (never below 60).
  const float w = std::clamp(textW + 2.f * kMargin, 2.f * kButtonW + 3.f * kMargin, std::max(W - 8.f, 60.f));
  // Height is the lines plus the caption at 18 each, plus the button and three margins: 3 lines
  // give 72 + 24 + 42 = 138, capped at the editor height minus 8.
  const float h = std::min(H - 8.f, (mLines.size() + 1) * kLineHeight + kButtonH + 3.f * kMargin);
  return g->GetBounds().GetCentredInside(w, h);
}

IRECT IMessageBoxControl::ButtonRect(int button) const
{
  // Button 1 exists only in OKCancel boxes; the empty rectangle returned otherwise contains no
  // point.
  if (button == 1 && mType != EMsgBoxType::OKCancel) return IRECT();
  const IRECT p = PanelRect();
  // When Cancel is present, OK moves left by one button and one margin, and Cancel sits at the
  // right.
  const float right = p.R - kMargin - (mType == EMsgBoxType::OKCancel && button == 0 ? kButtonW + kMargin : 0.f);
  return IRECT(right - kButtonW, p.B - kMargin - kButtonH, right, p.B - kMargin);
}

void IMessageBoxControl::OnPress(float x, float y, const IMouseMod&)
{
  if (ButtonRect(0).Contains(x, y))
    Close(EMsgBoxResult::OK);
  else if (ButtonRect(1).Contains(x, y))
    Close(EMsgBoxResult::Cancel);
}

bool IMessageBoxControl::OnKey(const IKeyPress& key)
{
  if (key.key == EKey::Enter) Close(EMsgBoxResult::OK);
  // Escape gives Cancel only in OKCancel boxes. Every key is reported as used, so none reach the
  // layers below.
  if (key.key == EKey::Escape) Close(mType == EMsgBoxType::OK ? EMsgBoxResult::OK : EMsgBoxResult::Cancel);
  return true;
}

void IMessageBoxControl::Paint(IGraphics& g)
{
  g.FillRect(kDim, g.GetBounds());
  const IRECT p = PanelRect();
  g.FillRect(kPanel, p);
  g.DrawRect(kFrame, p.GetPadded(-0.5f));
  float y = p.T + kMargin;
  g.DrawText(kCaptionText, mCaption.c_str(), IRECT(p.L + kMargin, y, p.R - kMargin, y + kLineHeight));
  y += kLineHeight;
  const float textBottom = p.B - 2.f * kMargin - kButtonH;
  for (const std::string& line : mLines)
  {
    // Lines that would run into the button row are not drawn.
    if (y + kLineHeight > textBottom) break;
    g.DrawText(kBoxText, line.c_str(), IRECT(p.L + kMargin, y, p.R - kMargin, y + kLineHeight));
    y += kLineHeight;
  }
  const char* labels[2] = {"OK", "Cancel"};
  for (int b = 0; b < 2; ++b)
  {
    const IRECT r = ButtonRect(b);
    if (!r.HasArea()) continue;
    g.FillRoundRect(kButton, r, 3.f);
    g.DrawRect(kFrame, r.GetPadded(-0.5f));
    g.DrawText(kButtonText, labels[b], r);
  }
}

ITooltipControl::ITooltipControl() : IControl(IRECT()) {}

void ITooltipControl::Show(const std::string& text, float x, float y)
{
  IGraphics* g = GetUI();
  if (!g || text.empty()) return;
  mText = text;
  IRECT box;
  // The width is the text width plus 10, at most the editor width.
  const float w = std::min(g->MeasureText(kTipText, text.c_str(), box) + 10.f, static_cast<float>(g->Width()));
  const float h = 20.f;
  // Below and right of the pointer, moved back inside the editor.
  const float left = std::clamp(x + 8.f, 0.f, std::max(0.f, g->Width() - w));
  float top = y + 20.f;
  // When there is no room below the pointer, the tip moves above it.
  if (top + h > g->Height()) top = y - h - 4.f;
  top = std::clamp(top, 0.f, std::max(0.f, g->Height() - h));
  SetTargetAndDrawRECTs(IRECT(left, top, left + w, top + h));
  SetDirty(false);
}

void ITooltipControl::HideTip()
{
  // A tip that is already hidden is not repainted.
  if (mText.empty()) return;
  mText.clear();
  SetDirty(false);
}

void ITooltipControl::Paint(IGraphics& g)
{
  g.FillRect(kTipBackground, GetRECT());
  g.DrawRect(kFrame, GetRECT().GetPadded(-0.5f));
  g.DrawText(kTipText, mText.c_str(), GetRECT());
}
} // namespace iplug::igraphics
