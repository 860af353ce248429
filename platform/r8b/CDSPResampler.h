#pragma once

#include "platform/r8b/AlignedBuffer.h"
#include "platform/r8b/HalfbandDownStage.h"
#include "platform/r8b/HalfbandUpStage.h"

#include <vector>

// Our own linear-phase resampler for power-of-two ratios (1 to 256, up and down).
namespace r8b
{
enum EDSPFilterPhaseResponse
{
  fprLinearPhase = 0,
};

class CDSPResampler
{
public:
  CDSPResampler(double srcSampleRate, double dstSampleRate, int maxInLen, double reqTransBand, double reqAtten,
                EDSPFilterPhaseResponse reqPhase);
  virtual ~CDSPResampler();

  CDSPResampler(const CDSPResampler&) = delete;
  CDSPResampler& operator=(const CDSPResampler&) = delete;

  // Delay of the filters in destination-rate samples (already removed from the output).
  virtual int getLatency() const;
  virtual double getLatencyFrac() const;
  // Largest number of samples one process call can return for maxInLen input samples.
  virtual int getMaxOutLen(int maxInLen) const;
  // Back to the state of a new object.
  virtual void clear();
  // Consumes l samples; points op at the output (owned here, valid until the next call) and
  // returns how many there are.
  virtual int process(double* ip, int l, double*& op);

private:
  int processUp(const double* ip, int l);
  int processDown(const double* ip, int l);

  int mFactor = 1;  // high rate / base rate
  bool mUp = true;  // base to high rate
  int mMaxInLen = 0;
  int mChunk = 1;   // input samples per pass through the cascade
  int mDelay = 0;   // samples withheld, at the high rate
  std::vector<HalfbandUpStage> mUpStages;     // from the base rate up
  std::vector<HalfbandDownStage> mDownStages; // from the high rate down
  AlignedBuffer mScratchA;
  AlignedBuffer mScratchB;
  AlignedBuffer mOut;
};

// The program's resampler: 8 % transition band, 124.28 dB stop band, linear phase.
class CDSPResampler24_44k : public CDSPResampler
{
public:
  CDSPResampler24_44k(double srcSampleRate, double dstSampleRate, int maxInLen)
    : CDSPResampler(srcSampleRate, dstSampleRate, maxInLen, 8.0, 124.28, fprLinearPhase)
  {
  }
};
} // namespace r8b
