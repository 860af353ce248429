/*
 * Shows a popup menu as a stack of panels inside the editor: level 0 is the top menu and each
 * further level is the submenu opened from a row of the level before. Hover and press open or
 * close deeper levels by trimming the vector and pushing a new panel. A pick or dismissal clears
 * every panel and then reports to the opening control. Row geometry is recomputed from the text
 * size, the menu's rows and each panel's scroll position rather than stored.
 */
#include "platform/iplug/graphics/IPopupMenuControl.h"

#include <algorithm>
#include <cmath>

#include "platform/iplug/graphics/IGraphics.h"

namespace iplug::igraphics
{
namespace
{
constexpr float kCheckArea = 20.f;  // left of the text: check marks
constexpr float kArrowArea = 18.f;  // right of the text: submenu arrows
constexpr float kMinWidth = 60.f;
constexpr float kSeparatorHeight = 7.f; // a line with a little space either side
// Item codes Hit gives for the scroll arrows, below -1 so they never clash with an item index or
// the padding code -1.
constexpr int kUpArrow = -2;
constexpr int kDownArrow = -3;
const IColor kPanelColor{255, 245, 245, 245};
const IColor kBorderColor{255, 120, 120, 120};
const IColor kHighlightColor{255, 60, 110, 200};
const IColor kSeparatorColor{255, 190, 190, 190};

// Clears the pick in the menu and all its submenus, so after a pick only the menu that holds the
// chosen row has an index other than -1.
void ResetChoices(IPopupMenu& menu)
{
  menu.SetChosenItemIdx(-1);
  for (int i = 0; i < menu.NItems(); ++i)
    if (IPopupMenu* sub = menu.GetItem(i)->GetSubmenu()) ResetChoices(*sub);
}
} // namespace

IPopupMenuControl::IPopupMenuControl(const IText& text, const IRECT& bounds) : IControl(bounds) { SetTextStyle(text); }

// With a 14 px text size a row is ceil(18.2) = 19 px, and an arrow band is ceil(11.2) = 12 px.
float IPopupMenuControl::ItemHeight() const { return std::ceil(GetTextStyle().mSize * 1.3f); }

float IPopupMenuControl::ArrowHeight() const { return std::ceil(GetTextStyle().mSize * 0.8f); }

float IPopupMenuControl::RowHeight(const IPopupMenu& menu, int item) const
{
  const IPopupMenu::Item* it = menu.GetItem(item);
  return it && it->GetIsSeparator() ? kSeparatorHeight : ItemHeight();
}

float IPopupMenuControl::RowsHeight(const IPopupMenu& menu, int first, int end) const
{
  float h = 0.f;
  // A negative first starts at 0 and an end past the last item stops there, so out-of-range bounds
  // add nothing.
  for (int i = std::max(0, first); i < end && i < menu.NItems(); ++i) h += RowHeight(menu, i);
  return h;
}

bool IPopupMenuControl::Scrolls(const Panel& panel) const
{
  // Judged from every row plus the 2 px border against the editor height, not from the panel's own
  // rectangle, which Place has already capped at that height.
  return RowsHeight(*panel.menu, 0, panel.menu->NItems()) + 2.f > static_cast<float>(GetUI()->Height());
}

float IPopupMenuControl::ListRoom(const Panel& panel) const
{
  return panel.rect.H() - 2.f - (Scrolls(panel) ? 2.f * ArrowHeight() : 0.f);
}

int IPopupMenuControl::VisibleItems(const Panel& panel) const
{
  const int n = panel.menu->NItems();
  if (!Scrolls(panel)) return n;
  const float room = ListRoom(panel);
  int count = 0;
  float used = 0.f;
  // Counts only rows that fit whole from the scroll position, since the loop breaks before
  // counting the row that overflows; at least one row is reported even when none fits.
  for (int i = panel.firstVisible; i < n; ++i, ++count)
  {
    used += RowHeight(*panel.menu, i);
    if (used > room) break;
  }
  return std::max(1, count);
}

int IPopupMenuControl::LastFirstVisible(const Panel& panel) const
{
  const int n = panel.menu->NItems();
  const float room = ListRoom(panel);
  // Walks the start back while the rows from it to the end still fit; with no items first is -1
  // and is raised to 0.
  int first = n - 1;
  while (first > 0 && RowsHeight(*panel.menu, first - 1, n) <= room) --first;
  return std::max(0, first);
}

IRECT IPopupMenuControl::Place(const IPopupMenu& menu, const IRECT& anchor, const IRECT* parent) const
{
  IGraphics* g = GetUI();
  const float W = static_cast<float>(g->Width()), H = static_cast<float>(g->Height());
  float textW = 0.f;
  IText style = GetTextStyle();
  for (int i = 0; i < menu.NItems(); ++i)
  {
    IRECT box;
    textW = std::max(textW, g->MeasureText(style, menu.GetItemText(i), box));
  }
  // Widest item text plus the check and arrow margins and 4 px: a 30.2 px text gives 31 + 42 = 73
  // px; never below kMinWidth nor wider than the editor.
  const float w = std::min(W, std::max(kMinWidth, std::ceil(textW) + kCheckArea + kArrowArea + 4.f));
  const float h = std::min(H, RowsHeight(menu, 0, menu.NItems()) + 2.f);
  float left, top;
  if (!parent)
  {
    // With a 300 px editor, an anchor from 100 to 120 and a 200 px menu: top 120 overflows,
    // flipping gives -100, so it is shifted to 100.
    left = anchor.L;
    top = anchor.B;
    if (top + h > H) top = anchor.T - h; // flip above the opener
    if (top < 0.f) top = H - h;          // still too tall: shift inside
  }
  else
  {
    // Beside the parent, its first row level with the picked one: right when there is room,
    // else left; with room on neither side, on the side that covers less of the parent, and
    // then below or above the picked row so that row stays in sight.
    top = anchor.T - 1.f;
    if (parent->R + w <= W)
      left = parent->R;
    else if (parent->L - w >= 0.f)
      left = parent->L - w;
    else
    {
      // How much of the parent the panel would cover when pinned to the right or left edge: parent
      // 50..250, W 300 and w 100 give 50 each, and the tie goes right.
      const float coverRight = parent->R - (W - w);
      const float coverLeft = w - parent->L;
      left = coverRight <= coverLeft ? W - w : 0.f;
      if (anchor.B + 1.f + h <= H)
        top = anchor.B + 1.f;
      else if (anchor.T - 1.f - h >= 0.f)
        top = anchor.T - 1.f - h;
    }
    if (top + h > H) top = H - h;
  }
  // The final clamp keeps the panel inside the editor; when the panel is wider or taller than the
  // editor, the upper limit drops to 0.
  left = std::clamp(left, 0.f, std::max(0.f, W - w));
  top = std::clamp(top, 0.f, std::max(0.f, H - h));
  return IRECT(left, top, left + w, top + h);
}

void IPopupMenuControl::Open(IControl& caller, IPopupMenu& menu, const IRECT& anchor)
{
  mCaller = &caller;
  mPanels.clear();
  // Earlier picks are cleared before showing, so only this session's choice is marked.
  ResetChoices(menu);
  OpenPanel(menu, anchor, -1);
}

void IPopupMenuControl::OpenPanel(IPopupMenu& menu, const IRECT& anchor, int parentLevel)
{
  const IRECT parent = PanelRect(parentLevel);
  mPanels.push_back({&menu, Place(menu, anchor, parentLevel >= 0 ? &parent : nullptr)});
  SetDirty(false);
}

IRECT IPopupMenuControl::PanelRect(int level) const
{
  return level >= 0 && level < NPanels() ? mPanels[static_cast<size_t>(level)].rect : IRECT();
}

IRECT IPopupMenuControl::ItemRect(int level, int item) const
{
  if (level < 0 || level >= NPanels()) return IRECT();
  const Panel& p = mPanels[static_cast<size_t>(level)];
  const int row = item - p.firstVisible;
  if (row < 0 || row >= VisibleItems(p)) return IRECT();
  // Rows stack down from the 1 px top border, below the up-arrow band when scrolling; items
  // scrolled out of view get an empty rectangle.
  const float top = p.rect.T + 1.f + (Scrolls(p) ? ArrowHeight() : 0.f) + RowsHeight(*p.menu, p.firstVisible, item);
  return IRECT(p.rect.L + 1.f, top, p.rect.R - 1.f, top + RowHeight(*p.menu, item));
}

bool IPopupMenuControl::Hit(float x, float y, int& level, int& item) const
{
  // Searched from the deepest level down, since deeper panels are painted over their parents and
  // take the point first.
  for (int l = NPanels() - 1; l >= 0; --l)
  {
    const Panel& p = mPanels[static_cast<size_t>(l)];
    if (!p.rect.Contains(x, y)) continue;
    level = l;
    item = -1;
    if (Scrolls(p) && y < p.rect.T + 1.f + ArrowHeight())
      item = kUpArrow;
    else if (Scrolls(p) && y >= p.rect.B - 1.f - ArrowHeight())
      item = kDownArrow;
    else
      for (int i = p.firstVisible; i < p.firstVisible + VisibleItems(p) && i < p.menu->NItems(); ++i)
        if (ItemRect(l, i).Contains(x, y)) item = i;
    // Any point inside a panel counts as a hit, even with item -1, so presses on padding are not
    // taken for outside presses.
    return true;
  }
  return false;
}

void IPopupMenuControl::Scroll(Panel& panel, int delta)
{
  const int first = std::clamp(panel.firstVisible + delta, 0, LastFirstVisible(panel));
  if (first == panel.firstVisible) return;
  panel.firstVisible = first;
  mPanels.resize(static_cast<size_t>(&panel - mPanels.data()) + 1); // submenus no longer sit at their items
  SetDirty(false);
}

void IPopupMenuControl::OnPress(float x, float y, const IMouseMod&)
{
  int level = -1, item = -1;
  if (!Hit(x, y, level, item))
  {
    Dismiss(); // a press outside dismisses and goes no further
    return;
  }
  Panel& panel = mPanels[static_cast<size_t>(level)];
  if (item == kUpArrow || item == kDownArrow)
  {
    Scroll(panel, item == kUpArrow ? -1 : 1);
    return;
  }
  const IPopupMenu::Item* it = panel.menu->GetItem(item);
  // Padding, separators and disabled rows ignore the press, including a disabled row that has a
  // submenu.
  if (!it || it->GetIsSeparator() || !it->GetEnabled()) return;
  if (IPopupMenu* sub = it->GetSubmenu())
  {
    mPanels.resize(static_cast<size_t>(level) + 1);
    OpenPanel(*sub, ItemRect(level, item), level);
    return;
  }
  Pick(level, item);
}

void IPopupMenuControl::OnHover(float x, float y, const IMouseMod&)
{
  int level = -1, item = -1;
  if (!Hit(x, y, level, item)) return;
  Panel& panel = mPanels[static_cast<size_t>(level)];
  const IPopupMenu::Item* it = item >= 0 ? panel.menu->GetItem(item) : nullptr;
  // Only enabled rows that are not separators highlight; arrows, padding and disabled rows clear
  // the highlight.
  const int highlighted = it && !it->GetIsSeparator() && it->GetEnabled() ? item : -1;
  if (highlighted != panel.highlighted)
  {
    panel.highlighted = highlighted;
    SetDirty(false);
  }
  if (!it || it->GetIsSeparator()) return;
  IPopupMenu* sub = it->GetSubmenu();
  // A submenu that is already the next level stays open, so moving inside its row does not rebuild
  // it.
  const bool subOpen = NPanels() > level + 1 && mPanels[static_cast<size_t>(level) + 1].menu == sub;
  if (sub && !subOpen && it->GetEnabled())
  {
    mPanels.resize(static_cast<size_t>(level) + 1);
    OpenPanel(*sub, ItemRect(level, item), level);
  }
  else if (!sub && NPanels() > level + 1)
  {
    // Hovering a row without a submenu closes deeper panels; a disabled row with a submenu leaves
    // them as they are.
    mPanels.resize(static_cast<size_t>(level) + 1);
    SetDirty(false);
  }
}

void IPopupMenuControl::OnWheel(float x, float y, const IMouseMod&, float d)
{
  // level starts at 0, so a wheel outside every panel scrolls the top panel, and with no panels
  // nothing happens; d > 0 moves one row up.
  int level = 0, item = -1;
  Hit(x, y, level, item);
  if (level < NPanels()) Scroll(mPanels[static_cast<size_t>(level)], d > 0.f ? -1 : 1);
}

bool IPopupMenuControl::OnKey(const IKeyPress& key)
{
  if (key.key == EKey::Escape) Dismiss();
  // Every key is consumed while the menu is open; only Escape acts.
  return true;
}

void IPopupMenuControl::Pick(int level, int item)
{
  IPopupMenu* menu = mPanels[static_cast<size_t>(level)].menu;
  // Only the menu holding the row is marked; ResetChoices left every other menu at -1.
  menu->SetChosenItemIdx(item);
  Close(menu);
}

void IPopupMenuControl::Dismiss() { Close(nullptr); }

const IPopupMenu* IPopupMenuControl::GetMenu(int level) const
{
  return level >= 0 && level < NPanels() ? mPanels[static_cast<size_t>(level)].menu : nullptr;
}

void IPopupMenuControl::Close(IPopupMenu* picked)
{
  // The caller is taken and all state is cleared before the callback, so IsOpen is false inside
  // OnMenuPick and a second Close does nothing.
  IControl* caller = mCaller;
  mCaller = nullptr;
  mPanels.clear();
  SetDirty(false);
  if (!caller) return;
  // The plug-in asks which control is under the mouse to tell the user's own edits: until the
  // pick is delivered, that is the control that opened the menu.
  IGraphics* ui = GetUI();
  const int over = ui ? ui->GetMouseOver() : -1;
  if (ui) ui->SetMouseOverIdx(ui->GetControlIdx(caller));
  caller->OnMenuPick(picked);
  if (ui) ui->SetMouseOverIdx(over);
}

void IPopupMenuControl::Paint(IGraphics& g)
{
  IText text = GetTextStyle();
  text.mAlign = EAlign::Near;
  text.mVAlign = EVAlign::Middle;
  for (int l = 0; l < NPanels(); ++l)
  {
    const Panel& p = mPanels[static_cast<size_t>(l)];
    g.FillRect(kPanelColor, p.rect);
    g.DrawRect(kBorderColor, p.rect.GetPadded(-0.5f));
    if (Scrolls(p))
    {
      // Chevrons centred in the top and bottom arrow bands, each 0.6 of the band height wide.
      const float a = ArrowHeight();
      const float cx = p.rect.MW();
      g.DrawLine(kBorderColor, cx - a * 0.3f, p.rect.T + a * 0.7f, cx, p.rect.T + a * 0.3f);
      g.DrawLine(kBorderColor, cx, p.rect.T + a * 0.3f, cx + a * 0.3f, p.rect.T + a * 0.7f);
      g.DrawLine(kBorderColor, cx - a * 0.3f, p.rect.B - a * 0.7f, cx, p.rect.B - a * 0.3f);
      g.DrawLine(kBorderColor, cx, p.rect.B - a * 0.3f, cx + a * 0.3f, p.rect.B - a * 0.7f);
    }
    for (int i = p.firstVisible; i < p.firstVisible + VisibleItems(p) && i < p.menu->NItems(); ++i)
    {
      const IPopupMenu::Item* it = p.menu->GetItem(i);
      const IRECT r = ItemRect(l, i);
      if (it->GetIsSeparator())
      {
        g.DrawLine(kSeparatorColor, r.L + 4.f, r.MH(), r.R - 4.f, r.MH());
        continue;
      }
      IText style = text;
      if (i == p.highlighted)
      {
        g.FillRect(kHighlightColor, r);
        style.mFGColor = COLOR_WHITE;
      }
      if (!it->GetEnabled()) style.mFGColor.A /= 2;
      g.DrawText(style, it->GetText().c_str(), IRECT(r.L + kCheckArea, r.T, r.R - kArrowArea, r.B));
      // Check marks and submenu arrows scale with the row: a 19 px row gives s = 4.75.
      const float s = ItemHeight() * 0.25f;
      if (it->GetChecked())
      {
        const float cx = r.L + kCheckArea * 0.5f, cy = r.MH();
        g.DrawLine(style.mFGColor, cx - s, cy, cx - s * 0.3f, cy + s * 0.7f, nullptr, 2.f);
        g.DrawLine(style.mFGColor, cx - s * 0.3f, cy + s * 0.7f, cx + s, cy - s * 0.8f, nullptr, 2.f);
      }
      if (it->GetSubmenu())
      {
        const float ax = r.R - kArrowArea * 0.5f, cy = r.MH();
        g.DrawLine(style.mFGColor, ax - s * 0.4f, cy - s, ax + s * 0.4f, cy, nullptr, 1.5f);
        g.DrawLine(style.mFGColor, ax + s * 0.4f, cy, ax - s * 0.4f, cy + s, nullptr, 1.5f);
      }
    }
  }
}
} // namespace iplug::igraphics
