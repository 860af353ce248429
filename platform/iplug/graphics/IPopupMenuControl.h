#pragma once

#include <vector>

#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IPopupMenu.h"

namespace iplug::igraphics
{
// Draws an open popup menu and its open submenus inside the editor and takes the mouse while
// open. UI thread only.
class IPopupMenuControl : public IControl
{
public:
  IPopupMenuControl(const IText& text, const IRECT& bounds);

  // Opens menu at the anchor's area, shifted or flipped to stay inside the editor.
  void Open(IControl& caller, IPopupMenu& menu, const IRECT& anchor);
  bool IsOpen() const { return !mPanels.empty(); }
  // Dismissal: the caller's OnMenuPick gets null.
  void Dismiss();

  void OnPress(float x, float y, const IMouseMod& mod) override;
  void OnHover(float x, float y, const IMouseMod& mod) override;
  void OnWheel(float x, float y, const IMouseMod& mod, float d) override;
  bool OnKey(const IKeyPress& key);
  void Paint(IGraphics& g) override;

  // Item geometry (for tests and hit tests): the panel of depth level and its item rectangle.
  int NPanels() const { return static_cast<int>(mPanels.size()); }
  IRECT PanelRect(int level) const;
  IRECT ItemRect(int level, int item) const;
  // True while the panel of depth level is taller than the editor and shows scroll arrows.
  bool PanelScrolls(int level) const { return level >= 0 && level < NPanels() && Scrolls(mPanels[static_cast<size_t>(level)]); }
  // The control that opened the menu, null while closed.
  IControl* GetCaller() const { return mCaller; }
  // The menu shown at depth level, or null.
  const IPopupMenu* GetMenu(int level) const;

private:
  struct Panel
  {
    IPopupMenu* menu;
    IRECT rect;
    int firstVisible = 0; // scroll position
    int highlighted = -1;
  };

  float ItemHeight() const;
  float ArrowHeight() const;
  // Separators are thin rows; items all have ItemHeight.
  float RowHeight(const IPopupMenu& menu, int item) const;
  float RowsHeight(const IPopupMenu& menu, int first, int end) const;
  // Height for rows between the scroll arrows.
  float ListRoom(const Panel& panel) const;
  int VisibleItems(const Panel& panel) const;
  // The scroll position that shows the last row at the bottom.
  int LastFirstVisible(const Panel& panel) const;
  bool Scrolls(const Panel& panel) const;
  // A menu below its opener, or a submenu beside the parent panel (parent not null).
  IRECT Place(const IPopupMenu& menu, const IRECT& anchor, const IRECT* parent) const;
  // parentLevel -1: the top menu.
  void OpenPanel(IPopupMenu& menu, const IRECT& anchor, int parentLevel);
  // The panel level and item under the point; item -1 on a panel's scroll arrows or padding.
  bool Hit(float x, float y, int& level, int& item) const;
  void Pick(int level, int item);
  void Close(IPopupMenu* picked);
  void Scroll(Panel& panel, int delta);

  IControl* mCaller = nullptr;
  std::vector<Panel> mPanels;
};
} // namespace iplug::igraphics
