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
  const double c = mBypassFade.mCoef;
  double s = mBypassFade.mState;

  for (int i = 0; i < n; ++i)
  {
    const double l = p.inL[i];
    const double r = p.inR[i];
    const double t = (mBypass == 1 || GetBypassed()) ? 1.0 : 0.0;
    s = (s - t) * c + t;

    double outL = l;
    double outR = r;
    if (s > 1e-4 && s < 0.9999)
    {
      double pl = l, pr = r;
      ProcessFrame(pl, pr, gainIn, gainOut, stereo);
      outL = l * s + pl * (1.0 - s);
      outR = r * s + pr * (1.0 - s);
    }
    else if (t == 0.0)
    {
      ProcessFrame(outL, outR, gainIn, gainOut, stereo);
    }
    // Otherwise the fade rests on the dry side: the input passes and the engine stays frozen.

    p.outL[i] = outL;
    if (nOut > 1) p.outR[i] = mForceMono > 0 ? outL : outR;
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

void Ombrelnogpu::ProcessFrame(double& l, double& r, double gainIn, double gainOut, bool stereo)
{
  const double dryL = l;
  const double dryR = r;

  l *= gainIn;
  r *= gainIn;

  FeedInputMeters(l, r, stereo);

  if (mSatOn == 1)
  {
    Saturator& sat0 = mSaturators[0];
    if (!stereo)
    {
      l = sat0.Process(l);
    }
    else
    {
      switch (mSatProcMode)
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
      default:
        l = sat0.Process(l);
        r = mSaturators[1].Process(r);
        break;
      }
    }
  }

  switch (mClipPosition)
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

  const double mix = mMix;
  l = mix * l / 100.0 + (1.0 - mix / 100.0) * dryL;
  r = mix * r / 100.0 + (1.0 - mix / 100.0) * dryR;

  FeedOutputMeters(l, r, stereo);

  if (!stereo) return;
  const bool inPlace = mMonInplace == 1;
  switch (mMonMode)
  {
  case kPlacementLeft: r = inPlace ? l : 0.0; break;
  case kPlacementRight: l = inPlace ? r : 0.0; break;
  case kPlacementMid: l = r = (l + r) * 0.5; break;
  case kPlacementSide:
  {
    const double side = (l - r) * 0.5;
    l = side;
    r = inPlace ? side : -side;
    break;
  }
  default: break;
  }
}

void Ombrelnogpu::ClipStep(double& l, double& r, bool stereo)
{
  const bool apply = mClipOn == 1;
  l = mClippers[0].Process(l, apply);
  if (stereo)
  {
    r = mClippers[1].Process(r, apply);
    mClipEnvelope.Process(std::min(mClippers[0].mLastRatio, mClippers[1].mLastRatio));
  }
  else
  {
    mClipEnvelope.Process(mClippers[0].mLastRatio);
  }
}
