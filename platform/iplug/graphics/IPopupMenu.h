#pragma once

#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics
{
// A menu of items; separators count as items. A submenu belongs to its item and is freed by
// Clear. After a pick the menu that holds the chosen item knows its index. UI thread only.
class IPopupMenu
{
public:
  class Item
  {
  public:
    enum Flags
    {
      kNoFlags = 0,
      kDisabled = 1 << 0,
      kChecked = 1 << 1,
      kSeparator = 1 << 2,
    };

    Item(const char* text, int flags, std::unique_ptr<IPopupMenu> submenu);

    const std::string& GetText() const { return mText; }
    bool GetEnabled() const { return !(mFlags & kDisabled); }
    bool GetChecked() const { return mFlags & kChecked; }
    bool GetIsSeparator() const { return mFlags & kSeparator; }
    IPopupMenu* GetSubmenu() const { return mSubmenu.get(); }
    void SetChecked(bool checked) { mFlags = checked ? (mFlags | kChecked) : (mFlags & ~kChecked); }
    void SetEnabled(bool enabled) { mFlags = enabled ? (mFlags & ~kDisabled) : (mFlags | kDisabled); }

  private:
    std::string mText;
    int mFlags;
    std::unique_ptr<IPopupMenu> mSubmenu;
  };

  explicit IPopupMenu(const char* title = "");

  Item* AddItem(const char* text, int flags = Item::kNoFlags);
  // Adds an item that opens the submenu; the item owns it. Returns the submenu.
  IPopupMenu* AddSubmenu(const char* text, std::unique_ptr<IPopupMenu> submenu);
  Item* AddSeparator();
  void Clear();

  int NItems() const { return static_cast<int>(mItems.size()); }
  Item* GetItem(int index) const;
  const char* GetItemText(int index) const;
  void CheckItem(int index, bool checked);
  const std::string& GetTitle() const { return mTitle; }

  // The pick: the chosen index in this menu, -1 when none.
  int GetChosenItemIdx() const { return mChosenItemIdx; }
  void SetChosenItemIdx(int index) { mChosenItemIdx = index; }
  Item* GetChosenItem() const { return GetItem(mChosenItemIdx); }

private:
  std::string mTitle;
  std::vector<std::unique_ptr<Item>> mItems;
  int mChosenItemIdx = -1;
};
} // namespace iplug::igraphics
