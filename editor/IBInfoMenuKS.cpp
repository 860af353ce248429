/*
 * A bitmap button that builds and shows the plug-in's popup menu on each press. The pick is then
 * turned into editor actions, opened links, message boxes or parameter changes. ShowPluginMenu
 * rebuilds the menu from scratch and records each item's index and each submenu's pointer.
 * OnMenuPick and PickMain match the chosen menu and index against those records, so both must
 * change together. Each optional item whose id is -1 is left out. Parameter changes go through
 * SetParamFromMenuValue, which updates the plug-in, the editor's controls and the delegate.
 */
#include "editor/IBInfoMenuKS.h"

#include "editor/Links.h"
#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Ombrelnogpu.h"

using namespace iplug::igraphics;

IBInfoMenuKS::IBInfoMenuKS(Ombrelnogpu* plug, float x, float y, const IBitmap& bitmap, int actAbout,
                           int actUpdateCheck, const std::string& folder, const std::string& changelogURL,
                           int tooltipsParam, int autoUpdateParam, int singleMenuParam, int actResetSize,
                           int actResetScale, int actMinScale, std::vector<int> menuParams,
                           std::vector<int> extraItemActions, std::vector<std::string> extraItemTexts,
                           std::vector<iplug::IParam*> guiOnlyParams, int guiOnlyIdBase)
  : IControl(IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH()))),
    IBitmapBase(bitmap), mChangelogURL(changelogURL), mFolder(folder), mPlug(plug), mActAbout(actAbout),
    mActUpdateCheck(actUpdateCheck), mTooltipsParam(tooltipsParam), mAutoUpdateParam(autoUpdateParam),
    mSingleMenuParam(singleMenuParam), mActResetSize(actResetSize), mActResetScale(actResetScale),
    mActMinScale(actMinScale), mMenuParams(std::move(menuParams)), mExtraItemActions(std::move(extraItemActions)),
    mExtraItemTexts(std::move(extraItemTexts)), mGUIOnlyParamList(std::move(guiOnlyParams)),
    mGUIOnlyIdBase(guiOnlyIdBase)
{
}

// Frame 2 is drawn under the mouse and frame 1 otherwise. OnHover and OnLeave set the flag and
// mark the control dirty.
void IBInfoMenuKS::Paint(IGraphics& g) { g.DrawBitmap(mBitmap, FrameRectIn(GetRECT()), mHover ? 2 : 1, &GetBlend()); }

void IBInfoMenuKS::OnHover(float, float, const IMouseMod&)
{
  mHover = true;
  SetDirty(false);
}

void IBInfoMenuKS::OnLeave()
{
  mHover = false;
  SetDirty(false);
}

void IBInfoMenuKS::OnRelease(float, float, const IMouseMod&) { SetDirty(false); }

void IBInfoMenuKS::OnPress(float, float, const IMouseMod&)
{
  SetDirty(false);
  ShowPluginMenu();
}

// Lists each display text of an enumerated parameter, checking the current value's item when check
// is set. An item's index is the value it stands for, so item 2 sets the value to 2. The main menu
// takes ownership, and the returned pointer identifies the submenu in OnMenuPick.
IPopupMenu* IBInfoMenuKS::AddParamSubmenu(const iplug::IParam& param, bool check)
{
  auto sub = std::make_unique<IPopupMenu>();
  // Truncation means a value of 1.7 checks item 1.
  const int current = static_cast<int>(param.Value());
  for (int i = 0; i < param.NDisplayTexts(); ++i)
    sub->AddItem(param.GetDisplayText(i), check && i == current ? IPopupMenu::Item::kChecked : 0);
  return mMenu.AddSubmenu(param.GetName(), std::move(sub));
}

void IBInfoMenuKS::ShowPluginMenu()
{
  // Every record is cleared along with the menu, so no index or pointer from the previous build
  // can match a pick.
  mMenu.Clear();
  mItems = {};
  mSingleParamMenu = nullptr;
  mMenuParamMenus.clear();
  mMenuParamMenuIds.clear();
  mExtraItemIdx.clear();
  mGUIOnlyMenus.clear();
  mGUIOnlyMenuIds.clear();
  // Returns the new item's index, which PickMain compares against.
  const auto add = [this](const char* text, int flags = 0) {
    mMenu.AddItem(text, flags);
    return mMenu.NItems() - 1;
  };
  const auto checkedWhenOn = [this](int paramIdx) {
    // Only a value of 1 counts as on.
    return static_cast<int>(mPlug->GetParam(paramIdx)->Value()) == 1 ? IPopupMenu::Item::kChecked : 0;
  };

  add(">> Plugin menu <<");
  mMenu.AddSeparator();
  mItems.about = add("About ...");
  mMenu.AddSeparator();
  mItems.manual = add("Open manual ...");
  mItems.changelog = add("Changelog ...");
  if (mActUpdateCheck != -1) mItems.updateCheck = add("Check for update ...");
  if (mAutoUpdateParam != -1) mItems.autoUpdate = add("Check for updates automatically", checkedWhenOn(mAutoUpdateParam));
  mMenu.AddSeparator();
  mItems.dataFolder = add("Open data folder ...");
  if (mTooltipsParam != -1)
  {
    mMenu.AddSeparator();
    mItems.tooltips = add("Tooltips", checkedWhenOn(mTooltipsParam));
  }
  if (mSingleMenuParam != -1)
  {
    mMenu.AddSeparator();
    mSingleParamMenu = AddParamSubmenu(*mPlug->GetParam(mSingleMenuParam), true);
  }
  if (mActResetSize != -1)
  {
    mMenu.AddSeparator();
    mItems.resetSize = add("Reset GUI size");
  }
  if (mActResetScale != -1)
  {
    mMenu.AddSeparator();
    mItems.resetScale = add("Reset GUI scale");
  }
  if (mActMinScale != -1) mItems.minScale = add("Set min GUI scale");
  if (!mMenuParams.empty())
  {
    mMenu.AddSeparator();
    for (int p : mMenuParams)
    {
      mMenuParamMenus.push_back(AddParamSubmenu(*mPlug->GetParam(p), true));
      mMenuParamMenuIds.push_back(p);
    }
  }
  if (!mGUIOnlyParamList.empty())
  {
    mMenu.AddSeparator();
    for (size_t i = 0; i < mGUIOnlyParamList.size(); ++i)
    {
      // A command, not a state: no check mark.
      mGUIOnlyMenus.push_back(AddParamSubmenu(*mGUIOnlyParamList[i], false));
      // The id is the base plus the list position, and OnMenuPick subtracts the base again. For
      // example, base 100 gives the third entry 102, which maps back to index 2.
      mGUIOnlyMenuIds.push_back(mGUIOnlyIdBase + static_cast<int>(i));
    }
  }
  if (!mExtraItemActions.empty())
  {
    mMenu.AddSeparator();
    for (size_t i = 0; i < mExtraItemActions.size(); ++i)
      mExtraItemIdx.push_back(add(i < mExtraItemTexts.size() ? mExtraItemTexts[i].c_str() : ""));
  }
  // The menu opens over the button's rectangle, and the pick comes back through OnMenuPick.
  if (IGraphics* ui = GetUI()) ui->CreatePopupMenu(*this, mMenu, GetRECT());
}

void IBInfoMenuKS::OnMenuPick(IPopupMenu* menu)
{
  SetDirty(false);
  // A null menu changes nothing.
  if (!menu) return;
  const int idx = menu->GetChosenItemIdx();
  if (menu == &mMenu)
  {
    PickMain(idx);
    return;
  }
  // Menus are matched by pointer. The main menu is tested first because its index names an item,
  // not a value.
  if (menu == mSingleParamMenu && mSingleMenuParam != -1)
  {
    SetParamFromMenuItem(mSingleMenuParam, idx);
    return;
  }
  // The pick's index becomes the value of the submenu's recorded parameter.
  for (size_t i = 0; i < mMenuParamMenus.size(); ++i)
    if (menu == mMenuParamMenus[i] && mMenuParamMenuIds[i] >= 0)
    {
      SetParamFromMenuItem(mMenuParamMenuIds[i], idx);
      return;
    }
  for (size_t i = 0; i < mGUIOnlyMenus.size(); ++i)
  {
    const int id = mGUIOnlyMenuIds[i];
    if (menu != mGUIOnlyMenus[i] || id < 0) continue;
    // Every pick counts, the current choice too: it is a command.
    mGUIOnlyParamList[static_cast<size_t>(id - mGUIOnlyIdBase)]->Set(idx);
    SendAction(id);
    return;
  }
}

void IBInfoMenuKS::PickMain(int idx)
{
  IGraphics* ui = GetUI();
  // A negative index means nothing was chosen.
  if (idx < 0 || !ui) return;
  if (idx == mItems.about)
    SendAction(mActAbout);
  else if (idx == mItems.updateCheck)
    SendAction(mActUpdateCheck);
  else if (idx == mItems.manual)
  {
    // A missing file would reach the opener as a dead link: say where it belongs instead.
    if (ManualPresent(mFolder))
      ui->OpenURL(ManualUrl(mFolder).c_str());
    else if (!mFolder.empty())
      ui->ShowMessageBox(ManualMissingText(mFolder).c_str(), "Manual", EMsgBoxType::OK);
  }
  else if (idx == mItems.changelog)
    ui->OpenURL(mChangelogURL.c_str());
  else if (idx == mItems.dataFolder)
  {
    // With no data folder the item does nothing.
    if (!mFolder.empty()) ui->OpenURL(DataFolderUrl(mFolder).c_str());
  }
  else if (idx == mItems.tooltips)
    Toggle(mTooltipsParam);
  else if (idx == mItems.autoUpdate)
    Toggle(mAutoUpdateParam);
  else if (idx == mItems.resetSize)
    SendAction(mActResetSize);
  else if (idx == mItems.resetScale)
    SendAction(mActResetScale);
  else if (idx == mItems.minScale)
    SendAction(mActMinScale);
  else
    for (size_t i = 0; i < mExtraItemIdx.size(); ++i)
      if (idx == mExtraItemIdx[i]) SendAction(mExtraItemActions[i]);
}

// Any value other than 1 counts as off and becomes 1, while 1 becomes 0.
void IBInfoMenuKS::Toggle(int paramIdx)
{
  const iplug::IParam* param = mPlug->GetParam(paramIdx);
  if (!param) return;
  SetParamFromMenuValue(paramIdx, static_cast<int>(param->Value()) == 1 ? 0.0 : 1.0);
}

void IBInfoMenuKS::SetParamFromMenuItem(int paramIdx, int item)
{
  const iplug::IParam* param = mPlug->GetParam(paramIdx);
  // The item is compared with the truncated value, so picking the current choice does nothing.
  if (!param || item == static_cast<int>(param->Value())) return;
  SetParamFromMenuValue(paramIdx, item);
}

// Sets the plug-in's parameter and then moves every editor control of that parameter without
// triggering. Last, it sends the value through the delegate, normalized by the parameter's own
// mapping.
void IBInfoMenuKS::SetParamFromMenuValue(int paramIdx, double value)
{
  iplug::IParam* param = mPlug->GetParam(paramIdx);
  // Returning on an equal value means an unchanged value is never sent.
  if (!param || param->Value() == value) return;
  param->Set(value);
  if (IGraphics* ui = GetUI()) ui->SetControlValueFromDelegate(paramIdx, value, false);
  if (IGEditorDelegate* dlg = GetDelegate()) dlg->SendParameterValueFromUI(paramIdx, param->ToNormalized(value));
}

void IBInfoMenuKS::SendAction(int id)
{
  // -1 marks an action that is not set.
  if (id < 0) return;
  if (IGEditorDelegate* dlg = GetDelegate()) dlg->SendActionFromUI(id);
}
