/*
 * Turns meter snapshots into what the two needle meters show. The display mode picks which meter
 * feeds each side, and levels become decibels less the chosen reference. Each side then gets
 * needle positions through the needle shape, a lamp and formatted read-outs.
 */
#include "editor/MeterDisplay.h"

#include <cmath>

#include "platform/os/NumberFormat.h"
#include "plugin/ShapeLinearCustom.h"

namespace
{
constexpr double kLampAboveDb = 0.01;
constexpr double kReadoutFloorDb = -144.0;
const char* const kNoLevel = "-INF";
const char* const kBlankRef = "    ";
} // namespace

MeterLevelsDb LevelsDb(const MeterSnapshot& m)
{
  // A linear level of zero gives log 0, minus infinity, which the read-out shows as -INF.
  auto db = [&m](double linear) { return m.mDbFactor * std::log(m.mOffsetGain * linear); };
  // The envelope already holds scaled levels: no offset gain on the held value.
  return {db(m.mLevel), m.mHeldDb, db(m.mLevelMaxShown)};
}

int MeterForSide(int displayMode, int side)
{
  switch (displayMode)
  {
    // Mode 1 shows meters 2 and 3, mode 2 meters 0 and 2, any other mode 0 and 1.
    case 1: return side == 0 ? 2 : 3;
    case 2: return side == 0 ? 0 : 2;
    default: return side == 0 ? 0 : 1;
  }
}

double ReferenceFor(int meterType, const std::array<double, 5>& refs)
{
  // An out-of-range meter type falls back to the first reference.
  return meterType >= 0 && meterType < static_cast<int>(refs.size()) ? refs[static_cast<size_t>(meterType)] : refs[0];
}

// Levels at or below -144 dB, minus infinity included, read -INF.
std::string FormatLevelReadout(double db) { return db > kReadoutFloorDb ? os::FormatFixed(db, 1) : kNoLevel; }

MeterDisplayView ComputeMeterDisplay(const MeterDisplayInput& in, const ShapeLinearCustom& needleShape)
{
  MeterDisplayView view;
  view.mBypassed = in.mBypassed;
  if (in.mBypassed)
  {
    for (auto& side : view.mSides) side.mHeld = side.mMax = kNoLevel;
    // Spaces show no reference; needles, lamps and the clip LED keep the view's defaults.
    view.mRef = kBlankRef;
    return view;
  }

  const double ref = ReferenceFor(in.mMeterType, in.mRefs);
  view.mRef = os::FormatFixed(ref, 0);
  for (int s = 0; s < 2; ++s)
  {
    const MeterSnapshot& m = in.mMeters[static_cast<size_t>(MeterForSide(in.mDisplayMode, s))];
    const MeterLevelsDb db = LevelsDb(m);
    const double level = db.mLevel - ref;
    const double held = db.mHeld - ref;
    const double maximum = db.mMax - ref;
    MeterSideView& side = view.mSides[static_cast<size_t>(s)];
    // Lights only more than 0.01 dB above the reference; a level exactly at the reference stays
    // off.
    side.mLamp = level > kLampAboveDb ? 1.0 : 0.0;
    side.mNeedle = needleShape.InterpolateNormalized(level);
    side.mPeakNeedle = needleShape.InterpolateNormalized(held);
    side.mHeld = FormatLevelReadout(held);
    side.mMax = FormatLevelReadout(maximum);
  }
  // The clip LED lights while the held clip value is below 1.
  view.mClipLed = in.mClipHeld < 1.0 ? 1.0 : 0.0;

  // The right side stays live with stereo output, or in display mode 2, where it shows meter 2.
  view.mRightLive = in.mStereoOutput || in.mDisplayMode == 2;
  if (!view.mRightLive)
  {
    // The right meter is no longer fed: nothing it still holds is current.
    view.mSides[1] = MeterSideView{};
    view.mSides[1].mHeld = view.mSides[1].mMax = kNoLevel;
  }
  return view;
}
