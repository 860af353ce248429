#pragma once

#include <cmath>
#include <string>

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
