#pragma once

// Value sets of the enumerated parameters that the engine acts on.

// "Saturation Stereo Placement" and "Monitor Mode 0".
enum EStereoPlacement
{
  kPlacementStereo = 0,
  kPlacementLeft,
  kPlacementRight,
  kPlacementMid,
  kPlacementSide,
  kNumPlacements
};

// "Saturation Mode".
enum ESatMode
{
  kSatClean = 0,
  kSatWarm,
  kSatCrisp,
  kSatClassic,
  kNumSatModes
};

// "Meter Mode".
enum EMeterType
{
  kMeterPeak = 0,
  kMeterRms,
  kMeterEbuMl,
  kMeterEbuSl,
  kMeterVu,
  kNumMeterTypes
};
