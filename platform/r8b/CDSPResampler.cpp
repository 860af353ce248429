/*
 * Builds a cascade of half-band stages, one per factor of two between the rates, and pushes each
 * call's input through it. The constructor sizes every stage and buffer from maxInLen, so process
 * refuses longer runs. Up stages go from the base rate up and down stages from the high rate down.
 * Input is cut into runs of mChunk samples. Each run passes through every stage but the last,
 * alternating between two scratch buffers, and the last stage writes straight into mOut at the
 * running output offset. Equal rates are simply copied.
 */
#include "platform/r8b/CDSPResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace r8b
{
namespace
{
// Longest run any stage takes at once: keeps the stage buffers small and in cache.
constexpr int kStageRun = 1024;
constexpr int kMaxStages = 8;

// log2 of dst / src when it is a power of two from 1/256 to 256; otherwise a value out of range.
int ratioExponent(double srcRate, double dstRate)
{
  // Zero, negative, NaN and infinite rates give an out-of-range result, so the constructor throws.
  if (!(srcRate > 0.0) || !(dstRate > 0.0) || !std::isfinite(srcRate) || !std::isfinite(dstRate))
    return kMaxStages + 1;
  for (int e = 0; e <= kMaxStages; ++e)
  {
    const double f = std::ldexp(1.0, e);
    // Exact comparison: ldexp scales without rounding, so only exact power-of-two ratios match.
    // For example 48000 to 96000 matches at e = 1.
    if (srcRate * f == dstRate)
      return e;
    // 96000 to 48000 matches here at e = 1 and returns -1.
    if (dstRate * f == srcRate)
      return -e;
  }
  return kMaxStages + 1;
}
} // namespace

CDSPResampler::CDSPResampler(double srcSampleRate, double dstSampleRate, int maxInLen, double reqTransBand,
                             double reqAtten, EDSPFilterPhaseResponse reqPhase)
{
  const int e = ratioExponent(srcSampleRate, dstSampleRate);
  if (e < -kMaxStages || e > kMaxStages)
    throw std::invalid_argument("resampler: the rates must differ by a power of two up to 256");
  if (maxInLen < 0)
    throw std::invalid_argument("resampler: negative maximum input length");
  if (!(reqTransBand >= 1.0 && reqTransBand <= 50.0) || !(reqAtten >= 20.0 && reqAtten <= 200.0))
    throw std::invalid_argument("resampler: transition band or attenuation out of range");
  if (reqPhase != fprLinearPhase)
    throw std::invalid_argument("resampler: only linear phase");

  // For example e = -3 gives three down stages with mFactor 8.
  const int stages = std::abs(e);
  mFactor = 1 << stages;
  mUp = e >= 0;
  mMaxInLen = maxInLen;
  const SymmetricFirFn fir = symmetricFir(defaultSimdPath());

  // Equal rates: no stages, and process copies into mOut.
  if (stages == 0)
  {
    mChunk = std::max(1, maxInLen);
    mOut = AlignedBuffer(static_cast<size_t>(std::max(1, maxInLen)));
    return;
  }
  if (mUp)
  {
    // The last stage takes mChunk << (stages - 1) inputs, which stays within kStageRun. For 3
    // stages the chunk is 256 and the stage inputs are 256, 512 and 1024.
    mChunk = std::max(1, kStageRun >> (stages - 1));
    mUpStages.reserve(static_cast<size_t>(stages));
    for (int s = 0; s < stages; ++s)
    {
      mUpStages.emplace_back(cachedHalfband(cascadePassEdge(reqTransBand, s), reqAtten), mChunk << s, fir);
      // A stage's delay is counted at its own output rate. Shifting by the stages still to come
      // expresses it at the final high rate.
      mDelay += mUpStages.back().delay() << (stages - 1 - s);
    }
    // The largest intermediate output, mChunk << (stages - 1) samples, fits in mChunk * mFactor.
    mScratchA = AlignedBuffer(static_cast<size_t>(mChunk) * mFactor);
    mScratchB = AlignedBuffer(static_cast<size_t>(mChunk) * mFactor);
    // Room for every output of a maximal call.
    mOut = AlignedBuffer(static_cast<size_t>(std::max(1, maxInLen)) * mFactor);
  }
  else
  {
    mChunk = 2 * kStageRun;
    mDownStages.reserve(static_cast<size_t>(stages));
    int in = mChunk;
    for (int j = 0; j < stages; ++j)
    {
      // Stage j runs at 1 / 2^j of the source rate, stages - j steps above the destination rate.
      mDownStages.emplace_back(cachedHalfband(cascadePassEdge(reqTransBand, stages - 1 - j), reqAtten), in, fir);
      // Stage j's delay is counted at 1 / 2^j of the source rate, so the shift by j converts it to
      // source-rate samples.
      mDelay += mDownStages.back().delay() << j;
      in = (in + 1) / 2;
    }
    // The first stage emits at most 1024 samples, the largest intermediate output.
    mScratchA = AlignedBuffer(static_cast<size_t>(mChunk / 2 + 1));
    mScratchB = AlignedBuffer(static_cast<size_t>(mChunk / 2 + 1));
    mOut = AlignedBuffer(static_cast<size_t>(getMaxOutLen(std::max(1, maxInLen))));
  }
}

CDSPResampler::~CDSPResampler() = default;

// For a down ratio mDelay is in source samples. For example mDelay 21 with factor 4 gives 5 here
// and 0.25 from getLatencyFrac.
int CDSPResampler::getLatency() const { return mUp ? mDelay : mDelay / mFactor; }

double CDSPResampler::getLatencyFrac() const
{
  return mUp ? 0.0 : static_cast<double>(mDelay % mFactor) / mFactor;
}

int CDSPResampler::getMaxOutLen(int maxInLen) const
{
  if (maxInLen <= 0)
    return 0;
  // Down ratios round up: 5 inputs at factor 4 give 2.
  return mUp ? maxInLen * mFactor : (maxInLen + mFactor - 1) / mFactor;
}

// The scratch and output buffers need no reset, since every call overwrites what it reads.
void CDSPResampler::clear()
{
  for (HalfbandUpStage& s : mUpStages)
    s.clear();
  for (HalfbandDownStage& s : mDownStages)
    s.clear();
}

int CDSPResampler::process(double* ip, int l, double*& op)
{
  // op is set even when nothing is returned.
  op = mOut.data();
  // Longer runs than announced would overflow the output buffer: refuse them whole.
  if (l <= 0 || l > mMaxInLen)
    return 0;
  if (mFactor == 1)
  {
    std::memcpy(mOut.data(), ip, sizeof(double) * static_cast<size_t>(l));
    return l;
  }
  return mUp ? processUp(ip, l) : processDown(ip, l);
}

int CDSPResampler::processUp(const double* ip, int l)
{
  const int last = static_cast<int>(mUpStages.size()) - 1;
  int written = 0;
  for (int pos = 0; pos < l; pos += mChunk)
  {
    const double* in = ip + pos;
    int n = std::min(mChunk, l - pos);
    double* bufs[2] = {mScratchA.data(), mScratchB.data()};
    // Stage s writes to the buffer that stage s - 1 did not, so no stage reads the buffer it is
    // writing.
    for (int s = 0; s < last; ++s)
    {
      // n becomes this stage's output count, which is the next stage's input.
      n = mUpStages[static_cast<size_t>(s)].process(in, n, bufs[s & 1]);
      in = bufs[s & 1];
    }
    // written accumulates across chunks, so each chunk's output follows the previous one in mOut.
    written += mUpStages[static_cast<size_t>(last)].process(in, n, mOut.data() + written);
  }
  return written;
}

int CDSPResampler::processDown(const double* ip, int l)
{
  const int last = static_cast<int>(mDownStages.size()) - 1;
  int written = 0;
  for (int pos = 0; pos < l; pos += mChunk)
  {
    const double* in = ip + pos;
    int n = std::min(mChunk, l - pos);
    double* bufs[2] = {mScratchA.data(), mScratchB.data()};
    // The same alternation as processUp, going from the high rate down.
    for (int j = 0; j < last; ++j)
    {
      n = mDownStages[static_cast<size_t>(j)].process(in, n, bufs[j & 1]);
      in = bufs[j & 1];
    }
    written += mDownStages[static_cast<size_t>(last)].process(in, n, mOut.data() + written);
  }
  return written;
}
} // namespace r8b
