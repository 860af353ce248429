#include "editor/IBPresetMenuKS.h"

using namespace iplug::igraphics;

namespace
{
IRECT FrameAt(float x, float y, const IBitmap& bitmap)
{
  return IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH()));
}
} // namespace

IBPresetMenuKS::IBPresetMenuKS(Ombrelnogpu* plug, const IRECT& bounds, const IRECT& nameRect, const IRECT& textRect,
                               const IText& text, float prevX, float prevY, const IBitmap& prevBitmap, float nextX,
                               float nextY, const IBitmap& nextBitmap, int actLoad, int actSave, int actSaveDefault,
                               int actRescan, int actAfterReset, int actAfterRecall, IPresetLibrary* library,
                               const std::string& folder, const std::string& extension,
                               const std::string& extension2, int maxNameLength, bool showArrows,
                               bool userPickByFile)
  : IControl(bounds), mFolder(folder), mExtension(extension), mExtension2(extension2), mActSave(actSave),
    mActSaveDefault(actSaveDefault), mActLoad(actLoad), mActRescan(actRescan), mActAfterReset(actAfterReset),
    mActAfterRecall(actAfterRecall), mPlug(plug), mLibrary(library), mMaxNameLength(maxNameLength),
    mNameRect(nameRect), mTextRect(textRect), mPrevRect(FrameAt(prevX, prevY, prevBitmap)),
    mNextRect(FrameAt(nextX, nextY, nextBitmap)), mPrevBitmap(prevBitmap), mNextBitmap(nextBitmap),
    mShowArrows(showArrows), mUserPickByFile(userPickByFile), mUserFileFolder(folder)
{
  SetTextStyle(text);
  SetDblAsSingleClick(true);
}
