#pragma once

#include "engine/SlidingWindow.h"

// Sliding mean of L^2 + R^2 (halved on request, giving the mean channel power).
class MeanSquareWindow
{
public:
  void Setup(double seconds, double overlap, double fs, bool halve)
  {
    mWindow.Setup(seconds, overlap, fs);
    mHalve = halve;
  }
  // The shape only: for a meter whose algorithm does not read this window.
  void SetupIdle(double seconds, double overlap, double fs, bool halve)
  {
    mWindow.SetupIdle(seconds, overlap, fs);
    mHalve = halve;
  }
  void Clear() { mWindow.Clear(); }

  // Returns 1 when a mean was published after the ring first filled.
  int Process(double a, double b) { return mWindow.Push(Square(a, b)) ? 1 : 0; }
  // The value one step pushes.
  double Square(double a, double b) const
  {
    double d = a * a + b * b;
    if (mHalve)
      d = d * 0.5;
    return d;
  }

  double GetMean() const { return mWindow.GetMean(); }
  const SlidingWindow& GetWindow() const { return mWindow; }
  SlidingWindow& Window() { return mWindow; }

private:
  SlidingWindow mWindow;
  bool mHalve = false;
};
