#pragma once

#include "platform/r8b/CDSPResampler.h"

#include <cstddef>
#include <vector>

namespace r8btest
{
constexpr double kAttenDb = 124.28;

// Reproducible noise in [-1, 1).
std::vector<double> noise(size_t n, unsigned seed);

// Feeds `in` in calls of the given lengths (cycled) and returns everything that came out.
std::vector<double> stream(r8b::CDSPResampler& r, const std::vector<double>& in, const std::vector<int>& lengths);

// The oversampler's latency measurement: single zeros into a down-resampler by F until it
// answers; the count divided by F / 2. Leaves the resampler cleared.
int measuredLatency(r8b::CDSPResampler& down, int factor);

// Base-rate impulse response of up by F, nothing, down by F, in the host's timeline: blocks of
// `block` samples, a block whose down-resampler returns fewer samples than the host asked for
// is silent. The impulse enters at `at`; `length` samples are returned.
std::vector<double> hostRoundTrip(int factor, double rate, int block, size_t at, size_t length);

// Amplitude of DFT bin `bin` over `period` samples of y starting at `start`.
double binAmplitude(const std::vector<double>& y, size_t start, size_t period, size_t bin);

double toDb(double ratio);
} // namespace r8btest
