#pragma once

// How a meter turns samples into a level; the meter types map onto these.
enum EMeterAlgorithm
{
  kAlgMeanSquare = 0,
  kAlgRms,
  kAlgLoudnessMomentary,
  kAlgLoudnessShortTerm,
  kAlgVu,
  kAlgMeanAbs,
  kAlgPeak,
  kAlgFastVu
};
