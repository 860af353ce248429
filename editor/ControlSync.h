#pragma once

#include <array>

class Ombrelnogpu;

// Which controls are shown and enabled for the parameters that decide it. The compute step is
// pure; only the apply step (Ombrelnogpu::SyncEditorControls) touches controls.

struct ControlSyncInput
{
  int mTooltips = 1;
  int mHideKnobText = 0;
  int mMeterType = 0;
  int mBypass = 0;
  bool mHostBypass = false;
  bool mStereoOutput = true;
  int mDisplayMode = 0;
  int mSatMode = 0;
};

struct ControlSyncView
{
  bool mTooltips = true;
  bool mShowValueOnHover = true;
  int mRefParamShown = -1; // none for an unknown meter type
  bool mLeftLive = true;   // live face, else the off face
  bool mRightLive = true;
  // Stages, even, odd, fluctuation.
  std::array<bool, 4> mSatEnabled{true, true, true, true};
};

// The reference parameters, one per meter type.
inline constexpr int kNumMeterRefs = 5;
int RefParamFor(int meterType);
int RefParamAt(int i);
// The four saturation parameters that "classic" partly disables.
inline constexpr int kNumSatControls = 4;
int SatParamAt(int i);

ControlSyncView ComputeControlSync(const ControlSyncInput& in);
// The mirrors and flags the sync depends on, each read once.
ControlSyncInput ReadControlSyncInput(const Ombrelnogpu& p);
