/*
 * Builds two sets of seven one-channel Butterworth designs (up to order 16, direct form II) and a
 * one-sample scratch row. It then zeroes the stage state through Reset.
 */
#include "engine/FilterBand.h"

#include "engine/ChannelBuffers.h"
#include "platform/dspfilters/Butterworth.h"

namespace
{
namespace bw = Dsp::Butterworth::Design;
template <class D>
using Design1 = Dsp::FilterDesign<D, 1, Dsp::DirectFormII>;

void MakeDesignSet(std::unique_ptr<Dsp::Filter>* out)
{
  out[0] = std::make_unique<Design1<bw::BandShelf1<16>>>();
  out[1] = std::make_unique<Design1<bw::HighPass<16>>>();
  out[2] = std::make_unique<Design1<bw::LowPass<16>>>();
  out[3] = std::make_unique<Design1<bw::HighShelf<16>>>();
  out[4] = std::make_unique<Design1<bw::LowShelf<16>>>();
  out[5] = std::make_unique<Design1<bw::BandPass1<16>>>();
  out[6] = std::make_unique<Design1<bw::BandStop1<16>>>();
}
} // namespace

FilterBand::FilterBand()
  : mGroups{{{0.0, 1.0, 0.0, 0.0, 0.1, 0.0}, {0.0, 1.0, 0.0, 0.0, 0.01, 0.0}, {0.0, 1.0, 0.0, 0.0, 0.01, 0.0}}}
{
  // The scratch row is one channel of one sample, freed with the same count in the destructor.
  mScratch = AllocChannelBuffers(1, 1);
  MakeDesignSet(&mDesigns[0]);
  // The second set fills slots 7 to 13, right after the first.
  MakeDesignSet(&mDesigns[kDesignsPerSet]);
  Reset();
}

FilterBand::~FilterBand() { FreeChannelBuffers(mScratch, 1); }

void FilterBand::Reset()
{
  // Only the first six of each stage's 24 values are zeroed. mCount and the limits stay as they
  // are.
  for (auto& stage : mStages)
    for (int i = 0; i < 6; ++i) stage.mValues[i] = 0.0;
  for (int i = 0; i < 6; ++i) mOutputStage.mValues[i] = 0.0;
  for (auto& design : mDesigns) design->reset();
  // Marks the band for an update and inactive after the reset.
  mNeedsUpdate = 1;
  mActive = 0;
}
