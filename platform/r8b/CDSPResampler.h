#pragma once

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
