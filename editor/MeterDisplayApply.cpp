/*
 * Takes one reading of the plug-in's meter state per refresh and turns it into a plain input.
 * ComputeMeterDisplay derives the view from that input, and the view is then written onto the
 * editor's needles, lamps, read-outs, clip LED and right faces. UpdateMeterDisplay goes ahead only
 * when EditorOpenHere returns an editor. ApplyMeterDisplay also needs the layout done and every
 * stored control index in range. While bypassed, the clip LED and the face visibility keep what
 * they showed.
 */
#include "editor/MeterDisplayApply.h"

#include "editor/ControlApply.h"
#include "editor/MeterDisplay.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Ombrelnogpu.h"

#include <atomic>

// Each atomic field is one relaxed load, so each value is untorn, but the fields are separate
// loads rather than one joint snapshot.
MeterSnapshot ReadMeterSnapshot(const LevelMeter& m)
{
  MeterSnapshot s;
  s.mDbFactor = m.mDbFactor;
  s.mOffsetGain = m.mOffsetGain.load(std::memory_order_relaxed);
  s.mLevel = m.mLevel.load(std::memory_order_relaxed);
  s.mHeldDb = m.GetHeldLevelDb();
  s.mLevelMaxShown = m.mLevelMaxShown.load(std::memory_order_relaxed);
  return s;
}

namespace
{

// Checks the clip LED and all eight indices of each mMeterCtrls entry against 0..nControls-1. One
// bad index blocks the whole refresh.
bool IndicesUsable(const Ombrelnogpu& p, int nControls)
{
  auto ok = [nControls](int idx) { return idx >= 0 && idx < nControls; };
  if (!ok(p.mClipLedIdx)) return false;
  for (const MeterControlIdx& m : p.mMeterCtrls)
    for (int idx : {m.mFace, m.mOffFace, m.mNeedle, m.mPeakNeedle, m.mLamp, m.mHeldText, m.mRefText, m.mMaxText})
      if (!ok(idx)) return false;
  return true;
}

// Every atomic once, so one refresh works on one consistent reading of each.
MeterDisplayInput ReadMeterDisplayInput(const Ombrelnogpu& p)
{
  MeterDisplayInput in;
  // Either bypass flag is enough to count as bypassed.
  in.mBypassed = p.mBypass != 0 || p.GetBypassed();
  in.mMeterType = p.mMeterMode;
  in.mRefs = {p.mRefPEAK, p.mRefRMS, p.mRefEBUML, p.mRefEBUSL, p.mRefVU};
  in.mDisplayMode = p.mMeterDisplayMode;
  in.mStereoOutput = p.IsStereoOutput();
  for (size_t i = 0; i < p.mMeters.size(); ++i) in.mMeters[i] = ReadMeterSnapshot(p.mMeters[i]);
  in.mClipHeld = p.mClipEnvelope.HeldValue();
  return in;
}
} // namespace

void Ombrelnogpu::UpdateMeterDisplay()
{
  // Only the thread that holds the editor may touch its controls.
  if (iplug::igraphics::IGraphics* ui = EditorOpenHere()) ApplyMeterDisplay(*this, *ui);
}

void ApplyMeterDisplay(Ombrelnogpu& p, iplug::igraphics::IGraphics& ui)
{
  // Before the layout, or with any index out of range, nothing is written, not even the read-outs.
  if (!p.mLayoutDone || !IndicesUsable(p, ui.NControls())) return;
  const MeterDisplayView view = ComputeMeterDisplay(ReadMeterDisplayInput(p), p.mVUNeedleShape);

  // s picks both the control set and its computed side; the reference text is the same on both
  // sides.
  for (size_t s = 0; s < 2; ++s)
  {
    const MeterControlIdx& c = p.mMeterCtrls[s];
    const MeterSideView& side = view.mSides[s];
    SetControlValueIfChanged(ui, c.mNeedle, side.mNeedle);
    SetControlValueIfChanged(ui, c.mPeakNeedle, side.mPeakNeedle);
    SetControlValueIfChanged(ui, c.mLamp, side.mLamp);
    SetReadoutText(ui, c.mHeldText, side.mHeld.c_str());
    SetReadoutText(ui, c.mMaxText, side.mMax.c_str());
    SetReadoutText(ui, c.mRefText, view.mRef.c_str());
  }
  // A bypassed view leaves mClipLed and mRightLive unset, so stop before using them.
  if (view.mBypassed) return;

  SetControlValueIfChanged(ui, p.mClipLedIdx, view.mClipLed);
  // The two calls are a pair, so exactly one of the right side's face and off face is visible.
  ShowControl(ui, p.mMeterCtrls[1].mFace, view.mRightLive);
  ShowControl(ui, p.mMeterCtrls[1].mOffFace, !view.mRightLive);
}
