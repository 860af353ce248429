/*
 * Builds and queries a menu tree: each item sits behind a unique_ptr in the menu's vector, and a
 * submenu is owned by its item, so Clear drops whole subtrees at once. Every lookup by index goes
 * through GetItem, which gives null out of range.
 */
#include "platform/iplug/graphics/IPopupMenu.h"

namespace iplug::igraphics
{
IPopupMenu::Item::Item(const char* text, int flags, std::unique_ptr<IPopupMenu> submenu)
  : mText(text ? text : ""), mFlags(flags), mSubmenu(std::move(submenu))
{
}

IPopupMenu::IPopupMenu(const char* title) : mTitle(title ? title : "") {}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, int flags)
{
  mItems.push_back(std::make_unique<Item>(text, flags, nullptr));
  return mItems.back().get();
}

IPopupMenu* IPopupMenu::AddSubmenu(const char* text, std::unique_ptr<IPopupMenu> submenu)
{
  // A null submenu is replaced by an empty one, so the returned pointer is never null.
  if (!submenu) submenu = std::make_unique<IPopupMenu>();
  mItems.push_back(std::make_unique<Item>(text, Item::kNoFlags, std::move(submenu)));
  return mItems.back()->GetSubmenu();
}

IPopupMenu::Item* IPopupMenu::AddSeparator()
{
  mItems.push_back(std::make_unique<Item>("", Item::kSeparator, nullptr));
  return mItems.back().get();
}

void IPopupMenu::Clear()
{
  mItems.clear();
  // A pick cannot outlive the items it indexed, so the chosen index resets too.
  mChosenItemIdx = -1;
}

IPopupMenu::Item* IPopupMenu::GetItem(int index) const
{
  return index >= 0 && index < NItems() ? mItems[static_cast<size_t>(index)].get() : nullptr;
}

const char* IPopupMenu::GetItemText(int index) const
{
  const Item* item = GetItem(index);
  return item ? item->GetText().c_str() : nullptr;
}

void IPopupMenu::CheckItem(int index, bool checked)
{
  if (Item* item = GetItem(index)) item->SetChecked(checked);
}
} // namespace iplug::igraphics
