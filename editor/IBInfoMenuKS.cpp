#include "editor/IBInfoMenuKS.h"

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
