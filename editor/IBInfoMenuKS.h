#pragma once

#include <string>
#include <vector>

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IControl.h"

namespace iplug
{
class IParam;
}
class Ombrelnogpu;

// The plug-in menu button at the editor's top left.
class IBInfoMenuKS : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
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

protected:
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
  std::vector<iplug::IParam*> mGUIOnlyParamList;
  int mGUIOnlyIdBase;
};
