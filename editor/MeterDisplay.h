#pragma once

#include <array>
#include <string>

class LevelMeter;
class ShapeLinearCustom;

// The needle meters' state, worked out from one snapshot of the engine. The compute step is pure;
// only the apply step (Ombrelnogpu::UpdateMeterDisplay) touches controls.

// One meter as the display reads it.
struct MeterSnapshot
{
  double mDbFactor = 0.0;
  double mOffsetGain = 1.0;
  double mLevel = 0.0;
  double mHeldDb = 0.0; // the envelope's held level in dB, offset gain already in it
  double mLevelMaxShown = 0.0;
};

// One reading of a meter's published values; any thread.
MeterSnapshot ReadMeterSnapshot(const LevelMeter& m);

// A meter's level, held value and maximum in dB, before any reference; minus infinity for 0.
struct MeterLevelsDb
{
  double mLevel = 0.0;
  double mHeld = 0.0;
  double mMax = 0.0;
};
MeterLevelsDb LevelsDb(const MeterSnapshot& m);

struct MeterDisplayInput
{
  bool mBypassed = false; // the plug-in's own bypass or the host's
  int mMeterType = 0;
  std::array<double, 5> mRefs{}; // by meter type
  int mDisplayMode = 0;
  bool mStereoOutput = true;
  std::array<MeterSnapshot, 4> mMeters{}; // input L, input R, output L, output R
  double mClipHeld = 1.0; // the clip envelope's held ratio: below 1 after a clip
};

struct MeterSideView
{
  double mNeedle = 0.0;
  double mPeakNeedle = 0.0;
  double mLamp = 0.0;
  std::string mHeld;
  std::string mMax;
};

struct MeterDisplayView
{
  bool mBypassed = false;
  std::array<MeterSideView, 2> mSides;
  std::string mRef;
  // Not set while bypassed: the LED and the faces keep their state then.
  double mClipLed = 0.0;
  bool mRightLive = true; // right face shown, else its off face
};

// The meter (0..3) the left (0) or right (1) needle shows in a display mode.
int MeterForSide(int displayMode, int side);
// The reference of a meter type; "PEAK"'s for an unknown type.
double ReferenceFor(int meterType, const std::array<double, 5>& refs);
// A held or maximum read-out: one decimal above -144 dB, else "-INF" (also for NaN).
std::string FormatLevelReadout(double db);

MeterDisplayView ComputeMeterDisplay(const MeterDisplayInput& in, const ShapeLinearCustom& needleShape);
