/*
 * Declares the editor's menu button, a bitmap control that opens a popup menu for the plug-in and
 * its parameters. Its constructor takes action ids for menu commands, indices of the parameters
 * the menu toggles, lists of parameters that get their own submenus, and extra items given as
 * matching action ids and texts. Presses, hover and menu picks come in through the IControl
 * overrides. The protected helpers turn a pick into a sent action or a parameter change.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IPopupMenu.h"

namespace iplug
{
class IParam;
}
class Ombrelnogpu;

// The plug-in menu button at the editor's top left.
class IBInfoMenuKS : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
  // extraItemActions and extraItemTexts pair up by index. guiOnlyIdBase is kept beside the list of
  // GUI-only parameters, which are passed as pointers rather than indices.
  IBInfoMenuKS(Ombrelnogpu* plug, float x, float y, const iplug::igraphics::IBitmap& bitmap, int actAbout,
               int actUpdateCheck, const std::string& folder, const std::string& changelogURL, int tooltipsParam,
               int autoUpdateParam, int singleMenuParam, int actResetSize, int actResetScale, int actMinScale,
               std::vector<int> menuParams, std::vector<int> extraItemActions,
               std::vector<std::string> extraItemTexts, std::vector<iplug::IParam*> guiOnlyParams, int guiOnlyIdBase);

  int GetActAbout() const { return mActAbout; }
  int GetActUpdateCheck() const { return mActUpdateCheck; }
  int GetActResetScale() const { return mActResetScale; }
  int GetActMinScale() const { return mActMinScale; }
  const std::vector<int>& GetMenuParams() const { return mMenuParams; }
  const std::string& GetChangelogURL() const { return mChangelogURL; }

  void OnPress(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnRelease(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnHover(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnLeave() override;
  void OnMenuPick(iplug::igraphics::IPopupMenu* menu) override;
  void Paint(iplug::igraphics::IGraphics& g) override;

protected:
  void ShowPluginMenu();
  // Handles a pick in the top-level menu, as opposed to a pick in one of the parameter submenus.
  void PickMain(int idx);
  // A parameter from a submenu pick: nothing when the item is the current value.
  void SetParamFromMenuItem(int paramIdx, int item);
  // The same for a value, taken only when it differs exactly.
  void SetParamFromMenuValue(int paramIdx, double value);
  void SendAction(int id);
  void Toggle(int paramIdx);
  // A submenu of the parameter's display texts; the item of its value checked when check is set.
  iplug::igraphics::IPopupMenu* AddParamSubmenu(const iplug::IParam& param, bool check);

  // One index per named item, each starting at -1 until a value is stored for it.
  struct ItemIdx
  {
    int about = -1, updateCheck = -1, manual = -1, changelog = -1, dataFolder = -1, tooltips = -1,
        autoUpdate = -1, resetSize = -1, resetScale = -1, minScale = -1;
  };

  iplug::igraphics::IPopupMenu mMenu;
  // Starts null and holds a non-owning pointer to a submenu.
  iplug::igraphics::IPopupMenu* mSingleParamMenu = nullptr;
  ItemIdx mItems;
  // Pairs by position with mMenuParamMenuIds, and both run parallel to mMenuParams.
  std::vector<iplug::igraphics::IPopupMenu*> mMenuParamMenus;
  std::vector<int> mMenuParamMenuIds;
  // Runs parallel to mExtraItemActions and mExtraItemTexts.
  std::vector<int> mExtraItemIdx;
  // Pairs by position with mGUIOnlyMenuIds and runs parallel to mGUIOnlyParamList.
  std::vector<iplug::igraphics::IPopupMenu*> mGUIOnlyMenus;
  std::vector<int> mGUIOnlyMenuIds;
  bool mHover = false;
  std::string mChangelogURL;
  std::string mFolder;
  Ombrelnogpu* mPlug;
  int mActAbout;
  int mActUpdateCheck;
  int mTooltipsParam;
  int mAutoUpdateParam;
  int mSingleMenuParam;
  int mActResetSize;
  int mActResetScale;
  int mActMinScale;
  std::vector<int> mMenuParams;
  std::vector<int> mExtraItemActions;
  std::vector<std::string> mExtraItemTexts;
  // Non-owning pointers to parameters that are passed in directly rather than looked up by index.
  std::vector<iplug::IParam*> mGUIOnlyParamList;
  int mGUIOnlyIdBase;
};
