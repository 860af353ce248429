/*
 * Runs the plugin's per-sample processing again, step by step, on stereo test buffers. It reads
 * all of its settings and the shared bypass fade, oversampler, clipper and envelope state from mP,
 * and it writes that state back. Run splits the input into host-sized blocks, and
 * ProcessAudioBlock splits those further into oversampler pieces. ProcessFrames applies the bypass
 * crossfade and channel routing, and ProcessFrame applies trim, saturation, clipping, mix and
 * monitoring to one sample pair.
 */
#include <algorithm>
#include <cmath>

#include "ReferenceChain.h"
#include "engine/ChannelBuffers.h"

namespace
{
// Returns exactly zero at or below -144 and otherwise an exponential in db, so 0 gives a gain of
// 1.
double TrimGain(double db) { return db <= -144.0 ? 0.0 : std::exp(db * 0.11512925464970228); }
} // namespace

void ReferenceChain::Run(const std::vector<double>& inL, const std::vector<double>& inR, std::vector<double>& outL,
                         std::vector<double>& outR, int block)
{
  const int total = static_cast<int>(inL.size());
  // The inputs are copied because processing takes writable pointers and inR is assumed to be as
  // long as inL. block must be positive, and the last block takes the rest: 1000 frames with a
  // block of 256 run as three blocks of 256 and one of 232.
  std::vector<double> l = inL, r = inR;
  outL.assign(inL.size(), 0.0);
  outR.assign(inL.size(), 0.0);
  for (int pos = 0; pos < total; pos += block)
  {
    double* in[2] = {l.data() + pos, r.data() + pos};
    double* out[2] = {outL.data() + pos, outR.data() + pos};
    ProcessAudioBlock(in, out, std::min(block, total - pos));
  }
}

void ReferenceChain::ProcessAudioBlock(double** inputs, double** outputs, int nFrames)
{
  const int nOut = mP.NOutChansConnected();
  // With mono forced into two outputs, only the left channel is processed, and that result is then
  // copied to the right.
  const bool monoCopy = mP.mForceMono == 1 && nOut == 2;
  const int nProc = monoCopy ? 1 : nOut;
  Oversampler& os = mP.mOversampler;
  if (os.mFactor == 1)
  {
    ProcessFrames(inputs, outputs, nFrames, nProc, nOut);
  }
  else
  {
    // Oversampled audio is fed in pieces no longer than mBlockSize, and never shorter than 1. For
    // example, 100 frames with a block size of 64 run as 64 and then 36.
    const int piece = std::max(1, static_cast<int>(os.mBlockSize));
    for (int pos = 0; pos < nFrames; pos += piece)
    {
      double* in[2] = {inputs[0] + pos, inputs[1] + pos};
      double* out[2] = {outputs[0] + pos, outputs[1] + pos};
      ProcessOversampled(in, out, std::min(piece, nFrames - pos), nProc, nOut);
    }
  }
  if (monoCopy) CopyChannelBuffer(outputs[0], outputs[1], static_cast<uint64_t>(nFrames), 0);
}

void ReferenceChain::ProcessOversampled(double** inputs, double** outputs, int n, int nProc, int nOut)
{
  Oversampler& os = mP.mOversampler;
  const auto frames = static_cast<uint64_t>(n);
  int m = 0;
  for (int i = 0; i < nProc; ++i) CopyChannelBuffer(inputs[i], os.mUpInputs[i].Data(), frames, 0);
  // m, the upsampled length, comes from the last channel's call, and every channel is assumed to
  // return the same count.
  for (int i = 0; i < nProc; ++i) m = (*os.mUp)[i]->process(os.mUpInputs[i].Data(), n, os.mUpOutputs[i]);
  ProcessFrames(os.mUpOutputs.data(), os.mDownInputPtrs.data(), m, nProc, nOut);
  int c = 0;
  for (int i = 0; i < nOut; ++i) c = (*os.mDown)[i]->process(os.mDownInputs[i].Data(), m, os.mDownOutputs[i]);
  // If the downsampler returns more frames than were asked for, this piece becomes silence instead
  // of overrunning outputs.
  if (c > n)
  {
    ClearChannelBuffers(outputs, frames, 2);
    return;
  }
  const auto lead = static_cast<uint64_t>(n - c);
  // When fewer frames come back, for example c = 60 for n = 64, the first 4 frames are cleared and
  // the 60 are copied in at offset lead.
  if (lead > 0) ClearChannelBuffers(outputs, lead, 2);
  for (int i = 0; i < nOut; ++i) CopyChannelBuffer(os.mDownOutputs[i], outputs[i], static_cast<uint64_t>(c), lead);
}

void ReferenceChain::ProcessFrames(double** inputs, double** outputs, int n, int nProc, int nOut)
{
  double* inL = inputs[0];
  // The right input is read only when 2 to 4 channels are processed into two outputs. Otherwise
  // both sides read the left input.
  double* inR = (nProc >= 2 && nProc <= 4 && nOut == 2) ? inputs[1] : inputs[0];
  double* outL = outputs[0];
  double* outR = nOut == 1 ? outputs[0] : outputs[1];
  const double gainIn = TrimGain(mP.mInputTrim);
  const double gainOut = TrimGain(mP.mOutputTrim);
  const bool stereo = mP.mForceMono <= 0 && nOut > 1;
  const double c = mP.mBypassFade.mCoef;
  double s = mP.mBypassFade.mState;
  for (int i = 0; i < n; ++i)
  {
    const double l = inL[i];
    const double r = inR[i];
    // The target is 1 when the bypass parameter or the host bypass is on.
    const double t = (mP.mBypass == 1 || mP.GetBypassed()) ? 1.0 : 0.0;
    if (mP.mBypassFade.mStartAtTarget)
    {
      s = t;
      mP.mBypassFade.mStartAtTarget = false;
    }
    // A one-pole step toward t, where c sets how much of the remaining gap stays for the next
    // sample.
    s = (s - t) * c + t;
    double oL = l;
    double oR = r;
    // Inside the fade window, the dry and processed signals are crossfaded by s. Outside it, the
    // target alone decides: processed audio when t is 0, dry audio when t is 1.
    if (s > 1e-4 && s < 0.9999)
    {
      double pl = l, pr = r;
      ProcessFrame(pl, pr, gainIn, gainOut, stereo);
      oL = l * s + pl * (1.0 - s);
      oR = r * s + pr * (1.0 - s);
    }
    else if (t == 0.0)
    {
      ProcessFrame(oL, oR, gainIn, gainOut, stereo);
    }
    outL[i] = oL;
    // With mono forced, the right output repeats the left one.
    if (nOut > 1) outR[i] = mP.mForceMono > 0 ? oL : oR;
  }
  mP.mBypassFade.mState = s;
}

void ReferenceChain::ProcessFrame(double& l, double& r, double gainIn, double gainOut, bool stereo)
{
  // The dry pair is kept from before the input trim, so the mix blends against the untouched
  // input.
  const double dryL = l;
  const double dryR = r;
  l *= gainIn;
  r *= gainIn;
  if (mP.mSatOn == 1)
  {
    ReferenceSaturator& sat0 = mSat[0];
    if (!stereo)
    {
      l = sat0.Process(l);
    }
    else
    {
      switch (mP.mSatProcMode)
      {
      case kPlacementLeft: l = sat0.Process(l); break;
      case kPlacementRight: r = sat0.Process(r); break;
      case kPlacementMid:
      {
        const double mid = (l + r) * 0.5;
        const double side = (l - r) * 0.5;
        const double m = sat0.Process(mid);
        l = m + side;
        r = m - side;
        break;
      }
      case kPlacementSide:
      {
        const double mid = (l + r) * 0.5;
        const double side = (l - r) * 0.5;
        const double sd = sat0.Process(side);
        l = mid + sd;
        r = mid - sd;
        break;
      }
      // Any other placement saturates both channels, each with its own saturator.
      default:
        l = sat0.Process(l);
        r = mSat[1].Process(r);
        break;
      }
    }
  }
  switch (mP.mClipPosition)
  {
  case kClipPreOutput:
    ClipStep(l, r, stereo);
    l *= gainOut;
    r *= gainOut;
    break;
  case kClipPostOutput:
    l *= gainOut;
    r *= gainOut;
    ClipStep(l, r, stereo);
    break;
  default:
    l *= gainOut;
    r *= gainOut;
    break;
  }
  const double mix = mP.mMix;
  // Mix is in percent: 100 gives the fully processed signal, 0 the dry one, and 25 gives a quarter
  // processed plus three quarters dry.
  l = mix * l / 100.0 + (1.0 - mix / 100.0) * dryL;
  r = mix * r / 100.0 + (1.0 - mix / 100.0) * dryR;
  // Monitor routing needs two channels, so mono ends here.
  if (!stereo) return;
  const bool inPlace = mP.mMonInplace == 1;
  switch (mP.mMonMode)
  {
  // In place, the kept channel fills both sides. Otherwise the other side is silenced.
  case kPlacementLeft: r = inPlace ? l : 0.0; break;
  case kPlacementRight: l = inPlace ? r : 0.0; break;
  case kPlacementMid: l = r = (l + r) * 0.5; break;
  case kPlacementSide:
  {
    const double side = (l - r) * 0.5;
    l = side;
    // Side monitoring puts the side signal on both channels in place, and otherwise sends it in
    // opposite polarity on the right.
    r = inPlace ? side : -side;
    break;
  }
  default: break;
  }
}

void ReferenceChain::ClipStep(double& l, double& r, bool stereo)
{
  const bool apply = mP.mClipOn == 1;
  // The clippers run even when clipping is off, with apply set to false, so their mLastRatio keeps
  // updating.
  l = mP.mClippers[0].Process(l, apply);
  if (stereo)
  {
    r = mP.mClippers[1].Process(r, apply);
    // In stereo, the envelope is given the smaller of the two clippers' last ratios.
    mP.mClipEnvelope.Process(std::min(mP.mClippers[0].mLastRatio, mP.mClippers[1].mLastRatio));
  }
  else
  {
    mP.mClipEnvelope.Process(mP.mClippers[0].mLastRatio);
  }
}
