#pragma once

#include "engine/SlidingWindow.h"

// Sliding mean of a rectified value.
class MeanAbsWindow
{
public:
  void Setup(double seconds, double overlap, double fs) { mWindow.Setup(seconds, overlap, fs); }
  // The shape only: for a meter whose algorithm does not read this window.
  void SetupIdle(double seconds, double overlap, double fs) { mWindow.SetupIdle(seconds, overlap, fs); }
  void Clear() { mWindow.Clear(); }
  void Process(double v) { mWindow.Push(v); }

  double GetMean() const { return mWindow.GetMean(); }
  const SlidingWindow& GetWindow() const { return mWindow; }

private:
  SlidingWindow mWindow;
};
