#pragma once

#include <vector>

namespace r8b
{
// A linear-phase half-band low-pass FIR h[-M..M], M = 2K - 1: h[0] = 1/2, h at the other even
// offsets is zero, so only the K odd taps h[1], h[3], ... h[2K-1] (mirrored to the negative side)
// are stored. DC gain is exactly normalised to 1. Frequencies are in units of the sampling rate
// the filter runs at; the response is symmetric about 1/4: H(f) + H(1/2 - f) = 1.
struct HalfbandDesign
{
  std::vector<double> oddTaps; // oddTaps[s] = h[2s + 1] = h[-(2s + 1)]

  int pairs() const { return static_cast<int>(oddTaps.size()); }
  int halfLength() const { return 2 * pairs() - 1; } // M: the filter's delay in samples
};

// Kaiser-windowed sinc with the fewest taps whose response stays within passEdge's flatness and
// reaches attenDb from 1/2 - passEdge to 1/2. passEdge must lie in (0, 1/4).
HalfbandDesign designHalfband(double passEdge, double attenDb);

// Kaiser-windowed half-band sinc with K pairs and window shape beta.
HalfbandDesign kaiserHalfband(int pairs, double beta);

// Zero-phase frequency response H(f) of the design.
double halfbandResponse(const HalfbandDesign& d, double f);

// Smallest attenuation (dB, positive) over [from, 1/2], sampled densely.
double halfbandStopAttenuation(const HalfbandDesign& d, double from);
} // namespace r8b

namespace r8b
{
// Pass band edge of the half-band stage `step` steps above the base rate (0: base to 2x), in
// units of that stage's high rate, for a transition band given in percent of the base Nyquist
// frequency: the base pass band ends below the base Nyquist frequency, and the stage's stop band
// begins as far above it (aliases may fold into the transition band, never into the pass band).
double cascadePassEdge(double transBandPercent, int step);

// designHalfband, remembered per process: a resampler needs one design per stage, and the
// oversampler builds many resamplers of the same stages.
HalfbandDesign cachedHalfband(double passEdge, double attenDb);
} // namespace r8b
