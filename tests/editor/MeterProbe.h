#pragma once

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/ITextControl.h"

// Reading and setting the meters the editor shows.

inline double LinFromDb(double db) { return std::pow(10.0, db / 20.0); }

// The frame a bitmap control draws for its value.
inline int FrameOf(EditorSession& s, int idx)
{
  const auto* b = s.ControlAs<iplug::igraphics::IBitmapBase>(idx);
  return b ? iplug::igraphics::IBitmapBase::FrameForValue(s.Control(idx)->GetValue(), b->GetBitmap().N()) : -1;
}

inline std::string TextOf(EditorSession& s, int idx)
{
  const auto* t = s.ControlAs<iplug::igraphics::ITextControl>(idx);
  return t ? t->GetStr() : "<no text control>";
}

inline bool Shown(EditorSession& s, int idx) { return !s.Control(idx)->IsHidden(); }

// Level, held value and maximum of one meter, linear, as if the audio had left them there.
inline void SetMeter(Ombrelnogpu& p, int meter, double level, double held, double maximum)
{
  LevelMeter& m = p.mMeters[static_cast<size_t>(meter)];
  m.mLevel.store(level);
  m.mLevelMaxShown.store(maximum);
  m.mEnvelope.StoreValue(held);
}

inline void RefreshMeters(EditorSession& s)
{
  s.Host().OnUIThread([&] { s.Plugin().UpdateMeterDisplay(); });
}

// A stereo sine at phase 0 through the plug-in in 20 ms slices, each followed by an idle tick,
// as a host would run it with the editor open. The phase runs on from the last call.
class SinePlayer
{
public:
  SinePlayer(EditorSession& s, double rate) : mS(s), mRate(rate) { s.Host().Reset(rate, 512); }

  void Play(double amplitude, double seconds, double freq = 1000.0)
  {
    const int slice = static_cast<int>(mRate * 0.02);
    const int total = static_cast<int>(seconds * mRate + 0.5);
    std::vector<double> l, r, outL, outR;
    for (int done = 0; done < total; done += slice)
    {
      const int n = std::min(slice, total - done);
      l.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i, ++mPos)
        l[static_cast<size_t>(i)] = amplitude * std::sin(2.0 * 3.14159265358979323846 * freq * static_cast<double>(mPos) / mRate);
      r = l;
      mS.Host().Process(l, r, outL, outR, 512);
      mS.Host().IdleTick();
    }
  }

private:
  EditorSession& mS;
  double mRate;
  long long mPos = 0;
};
