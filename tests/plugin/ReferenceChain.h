#pragma once
// The processing chain as it ran before it went block by block: frame after frame through an
// instance's own clippers, clip envelope, bypass fade and resamplers, with scalar saturators that
// take over the instance's saturator state. Meters are left out (they do not touch the output).
#include <array>
#include <vector>

#include "plugin/Ombrelnogpu.h"
#include "tests/support/ReferenceSaturator.h"

class ReferenceChain
{
public:
  explicit ReferenceChain(Ombrelnogpu& p, ReferenceSaturator::Precision precision = ReferenceSaturator::kAsBefore)
    : mP(p), mSat{ReferenceSaturator(p.mSaturators[0], precision), ReferenceSaturator(p.mSaturators[1], precision)}
  {
  }

  // Whole stereo signals in host blocks of the given length.
  void Run(const std::vector<double>& inL, const std::vector<double>& inR, std::vector<double>& outL,
           std::vector<double>& outR, int block);

private:
  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames);
  void ProcessOversampled(double** inputs, double** outputs, int n, int nProc, int nOut);
  void ProcessFrames(double** inputs, double** outputs, int n, int nProc, int nOut);
  void ProcessFrame(double& l, double& r, double gainIn, double gainOut, bool stereo);
  void ClipStep(double& l, double& r, bool stereo);

  Ombrelnogpu& mP;
  std::array<ReferenceSaturator, 2> mSat;
};
