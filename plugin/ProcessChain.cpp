#include <algorithm>
#include <cmath>

#include "engine/ChannelBuffers.h"
#include "plugin/HostId.h"
#include "plugin/Ombrelnogpu.h"

namespace
{
// 10^(dB/20); at or below -144 dB exactly 0.
double TrimGain(double db) { return db <= -144.0 ? 0.0 : std::exp(db * 0.11512925464970228); }

double* Offset(double* row, int pos) { return row ? row + pos : nullptr; }
} // namespace

void Ombrelnogpu::ProcessAudioBlock(double** inputs, double** outputs, int nFrames)
{
  os::LockGuard lock(mProcessLock);
  PushLatencyAtBlockStart();
  if (nFrames <= 0) return;

  const int nOut = NOutChansConnected();
  const bool monoCopy = mForceMono == 1 && nOut == 2;
  const int nProc = monoCopy ? 1 : nOut;

  if (mOversampler.mFactor == 1)
  {
    ProcessFrames(inputs, outputs, nFrames, nProc, nOut);
  }
  else if (!mOversampler.mUp)
  {
    // Never built (no usable rate yet): silence rather than a missing resampler.
    ClearChannelBuffers(outputs, static_cast<uint64_t>(nFrames), 2);
  }
  else
  {
    // The resamplers and their buffers hold at most the set-up block size: longer host blocks go
    // through in pieces.
    const int piece = std::max(1, static_cast<int>(mOversampler.mBlockSize));
    for (int pos = 0; pos < nFrames; pos += piece)
    {
      const int len = std::min(piece, nFrames - pos);
      double* in[2] = {Offset(inputs[0], pos), Offset(inputs[1], pos)};
      double* out[2] = {outputs[0] + pos, outputs[1] + pos};
      ProcessOversampled(in, out, len, nProc, nOut);
    }
  }

  if (monoCopy && outputs[1] != outputs[0]) CopyChannelBuffer(outputs[0], outputs[1], static_cast<uint64_t>(nFrames), 0);
}

void Ombrelnogpu::PushLatencyAtBlockStart()
{
  if (GetHost() != kHostProtools) return;
  const int latency = mPDCLatency.load(std::memory_order_relaxed);
  if (latency != GetLatency()) SetLatency(latency);
}

void Ombrelnogpu::ProcessOversampled(double** inputs, double** outputs, int n, int nProc, int nOut)
{
  Oversampler& os = mOversampler;
  const auto frames = static_cast<uint64_t>(n);

  int m = 0;
  for (int i = 0; i < nProc; ++i) CopyChannelBuffer(inputs[i], os.mUpInputs[i].Data(), frames, 0);
  for (int i = 0; i < nProc; ++i) m = (*os.mUp)[i]->process(os.mUpInputs[i].Data(), n, os.mUpOutputs[i]);

  ProcessFrames(os.mUpOutputs.data(), os.mDownInputPtrs.data(), m, nProc, nOut);

  int c = 0;
  for (int i = 0; i < nOut; ++i) c = (*os.mDown)[i]->process(os.mDownInputs[i].Data(), m, os.mDownOutputs[i]);

  if (c > n)
  {
    // More than the block (no resampler of ours delivers that): the block is silent.
    ClearChannelBuffers(outputs, frames, 2);
    return;
  }
  // While the resamplers fill, the down-samplers deliver fewer samples: the latest ones of the
  // block, which the next blocks continue. They end the block, after silence.
  const auto lead = static_cast<uint64_t>(n - c);
  if (lead > 0) ClearChannelBuffers(outputs, lead, 2);
  for (int i = 0; i < nOut; ++i) CopyChannelBuffer(os.mDownOutputs[i], outputs[i], static_cast<uint64_t>(c), lead);
}

Ombrelnogpu::ChannelPointers Ombrelnogpu::MapChannelPointers(double** inputs, double** outputs, int nProc, int nOut)
{
  ChannelPointers p{};
  p.inL = p.dryL = inputs[0];
  p.inR = p.dryR = (nProc >= 2 && nProc <= 4 && nOut == 2) ? inputs[1] : inputs[0];
  p.outL = outputs[0];
  p.outR = nOut == 1 ? outputs[0] : outputs[1];
  return p;
}

void Ombrelnogpu::ProcessFrames(double** inputs, double** outputs, int n, int nProc, int nOut)
{
  const ChannelPointers p = MapChannelPointers(inputs, outputs, nProc, nOut);
  const double gainIn = TrimGain(mInputTrim);
  const double gainOut = TrimGain(mOutputTrim);
  const bool stereo = mForceMono <= 0 && nOut > 1;
  const bool copyLeft = mForceMono > 0;
  const double c = mBypassFade.mCoef;
  const double t = (mBypass == 1 || GetBypassed()) ? 1.0 : 0.0;
  double s = mBypassFade.mState;
  if (mBypassFade.mStartAtTarget)
  {
    // The bypass may have arrived after the set-up (a state, a parameter): no fade from a
    // signal that was never heard.
    s = t;
    mBypassFade.mStartAtTarget = false;
  }
  ChainScratch& w = mChainScratch;

  for (int pos = 0; pos < n; pos += kChainPiece)
  {
    const int len = std::min(kChainPiece, n - pos);
    const double* inL = p.inL + pos;
    const double* inR = p.inR + pos;
    // A fade at rest stays there ((t - t) * c + t is t), so only a moving one runs the recursion.
    if (s == t)
      std::fill_n(w.fade.data(), len, t);
    else
      for (int i = 0; i < len; ++i)
      {
        s = (s - t) * c + t;
        w.fade[i] = s;
      }
    std::copy_n(inL, len, w.l.data());
    std::copy_n(inR, len, w.r.data());

    // The engine runs on the frames where the fade is under way or rests on the processed side;
    // where it rests on the dry side the input passes and the engine stays frozen.
    auto runs = [&](int i) { return (w.fade[i] > 1e-4 && w.fade[i] < 0.9999) || t == 0.0; };
    for (int a = 0; a < len;)
    {
      if (!runs(a))
      {
        ++a;
        continue;
      }
      int b = a + 1;
      while (b < len && runs(b)) ++b;
      ProcessEngine(w.l.data() + a, w.r.data() + a, b - a, gainIn, gainOut, stereo);
      a = b;
    }

    double* outL = p.outL + pos;
    double* outR = p.outR + pos;
    for (int i = 0; i < len; ++i)
    {
      const double f = w.fade[i];
      double l = inL[i];
      double r = inR[i];
      if (f > 1e-4 && f < 0.9999)
      {
        l = l * f + w.l[i] * (1.0 - f);
        r = r * f + w.r[i] * (1.0 - f);
      }
      else if (t == 0.0)
      {
        l = w.l[i];
        r = w.r[i];
      }
      outL[i] = l;
      if (nOut > 1) outR[i] = copyLeft ? l : r;
    }
  }
  mBypassFade.mState = s;

  auto& meter = mMeterInterval;
  meter.mCounter += n;
  if (meter.mCounter >= meter.mInterval)
  {
    meter.mCounter %= std::max(1, meter.mInterval);
    mMeterRefresh.Raise();
  }
}

void Ombrelnogpu::ProcessEngine(double* l, double* r, int n, double gainIn, double gainOut, bool stereo)
{
  ChainScratch& w = mChainScratch;
  for (int i = 0; i < n; ++i)
  {
    w.dryL[i] = l[i];
    w.dryR[i] = r[i];
    l[i] *= gainIn;
    r[i] *= gainIn;
  }

  FeedInputMeters(l, r, n, stereo);

  if (mSatOn == 1) Saturate(l, r, n, stereo);

  switch (mClipPosition)
  {
  case kClipPreOutput:
    Clip(l, r, n, stereo);
    ApplyGain(l, r, n, gainOut);
    break;
  case kClipPostOutput:
    ApplyGain(l, r, n, gainOut);
    Clip(l, r, n, stereo);
    break;
  default:
    ApplyGain(l, r, n, gainOut);
    break;
  }

  const double wet = mMix / 100.0;
  const double dry = 1.0 - wet;
  for (int i = 0; i < n; ++i)
  {
    l[i] = l[i] * wet + dry * w.dryL[i];
    r[i] = r[i] * wet + dry * w.dryR[i];
  }

  FeedOutputMeters(l, r, n, stereo);

  if (stereo) Monitor(l, r, n);
}

void Ombrelnogpu::Saturate(double* l, double* r, int n, bool stereo)
{
  Saturator& sat0 = mSaturators[0];
  const int placement = stereo ? static_cast<int>(mSatProcMode) : kPlacementLeft;
  switch (placement)
  {
  case kPlacementLeft: sat0.Process(l, l, n); break;
  case kPlacementRight: sat0.Process(r, r, n); break;
  case kPlacementMid:
  case kPlacementSide:
  {
    double* part = mChainScratch.part.data();
    const bool mid = placement == kPlacementMid;
    for (int i = 0; i < n; ++i) part[i] = mid ? (l[i] + r[i]) * 0.5 : (l[i] - r[i]) * 0.5;
    sat0.Process(part, part, n);
    for (int i = 0; i < n; ++i)
    {
      const double other = mid ? (l[i] - r[i]) * 0.5 : (l[i] + r[i]) * 0.5;
      l[i] = part[i] + other;
      r[i] = mid ? part[i] - other : other - part[i];
    }
    break;
  }
  default:
  {
    // Both saturators draw from this thread's generator: their drift steps alternate sample by
    // sample, so the sequence of draws stays the same.
    Saturator& sat1 = mSaturators[1];
    Saturator::StepDrift(sat0, sat1, n);
    sat0.ProcessBlock(l, l, n);
    sat1.ProcessBlock(r, r, n);
    break;
  }
  }
}

void Ombrelnogpu::ApplyGain(double* l, double* r, int n, double gain)
{
  for (int i = 0; i < n; ++i)
  {
    l[i] *= gain;
    r[i] *= gain;
  }
}

void Ombrelnogpu::Clip(double* l, double* r, int n, bool stereo)
{
  const bool apply = mClipOn == 1;
  Clipper& left = mClippers[0];
  Clipper& right = mClippers[1];
  // The LED's envelope follows the deeper side's ratio, over the piece at once.
  double* ratio = mChainScratch.ratio.data();
  for (int i = 0; i < n; ++i)
  {
    l[i] = left.Process(l[i], apply);
    ratio[i] = left.mLastRatio;
  }
  if (stereo)
    for (int i = 0; i < n; ++i)
    {
      r[i] = right.Process(r[i], apply);
      ratio[i] = std::min(ratio[i], right.mLastRatio);
    }
  mClipEnvelope.ProcessBlock(ratio, n, 1.0);
}

void Ombrelnogpu::Monitor(double* l, double* r, int n)
{
  const bool inPlace = mMonInplace == 1;
  switch (mMonMode)
  {
  case kPlacementLeft:
    for (int i = 0; i < n; ++i) r[i] = inPlace ? l[i] : 0.0;
    break;
  case kPlacementRight:
    for (int i = 0; i < n; ++i) l[i] = inPlace ? r[i] : 0.0;
    break;
  case kPlacementMid:
    for (int i = 0; i < n; ++i) l[i] = r[i] = (l[i] + r[i]) * 0.5;
    break;
  case kPlacementSide:
    for (int i = 0; i < n; ++i)
    {
      const double side = (l[i] - r[i]) * 0.5;
      l[i] = side;
      r[i] = inPlace ? side : -side;
    }
    break;
  default: break;
  }
}
