/*
 * Maps the parameters and flags that decide the editor's control states into a ControlSyncView
 * without touching any control. It also provides lookups from meter type or index into the
 * reference and saturation parameter tables. The applying code walks these same tables by index,
 * so the table order is the order used there.
 */
#include "editor/ControlSync.h"

#include <cstddef>

#include "plugin/Parameters.h"

namespace
{
// By meter type: "PEAK", "RMS", "EBU ML", "EBU SL", "VU".
constexpr std::array<int, kNumMeterRefs> kRefParams = {kMeter_refPEAK, kMeter_refRMS, kMeter_refEBUML,
                                                       kMeter_refEBUSL, kMeter_refVU};
constexpr std::array<int, kNumSatControls> kSatParams = {kSat_stages, kSat_driveeven, kSat_driveodd,
                                                         kSat_fluctuation};
// Saturation mode 3 is classic, and meter display mode 2 is In/Out.
constexpr int kSatModeClassic = 3;
constexpr int kDisplayInOut = 2;
} // namespace

int RefParamFor(int meterType)
{
  // Any out-of-range type, negative ones included, gives -1. No reference parameter then matches,
  // so all of them end up hidden.
  return meterType >= 0 && meterType < kNumMeterRefs ? kRefParams[static_cast<std::size_t>(meterType)] : -1;
}

// There is no bounds check: callers loop i from 0 to kNumMeterRefs - 1.
int RefParamAt(int i) { return kRefParams[static_cast<std::size_t>(i)]; }

int SatParamAt(int i) { return kSatParams[static_cast<std::size_t>(i)]; }

ControlSyncView ComputeControlSync(const ControlSyncInput& in)
{
  ControlSyncView view;
  view.mTooltips = in.mTooltips > 0;
  // Only the value 1 hides the hover value; any other value shows it.
  view.mShowValueOnHover = in.mHideKnobText != 1;
  view.mRefParamShown = RefParamFor(in.mMeterType);
  // Either the plug-in's own bypass at 1 or the host's bypass switches both sides to the off face.
  const bool bypassed = in.mBypass == 1 || in.mHostBypass;
  view.mLeftLive = !bypassed;
  // The meter display's rule: "In/Out" shows the output meter on the right whatever the outputs.
  view.mRightLive = !bypassed && (in.mStereoOutput || in.mDisplayMode == kDisplayInOut);
  // In classic mode only the odd-drive control stays enabled, while stages, even drive and
  // fluctuation are disabled. Other modes keep the view's default of all four enabled.
  if (in.mSatMode == kSatModeClassic)
    for (int i = 0; i < kNumSatControls; ++i) view.mSatEnabled[static_cast<std::size_t>(i)] = kSatParams[static_cast<std::size_t>(i)] == kSat_driveodd;
  return view;
}
