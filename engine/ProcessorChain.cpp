/*
 * Runs the active elements one after another over a block. The input is copied into working rows,
 * and each element writes a second set of rows. That set is copied back as the next element's
 * input, and the working rows end up in the outputs.
 */
#include "engine/ProcessorChain.h"

#include "engine/ChannelBuffers.h"

namespace
{
// A set of channel rows freed on every way out.
class TempRows
{
public:
  TempRows(uint64_t nFrames, int nChannels) : mRows(AllocChannelBuffers(nFrames, nChannels)), mChannels(nChannels) {}
  ~TempRows() { FreeChannelBuffers(mRows, mChannels); }
  TempRows(const TempRows&) = delete;
  TempRows& operator=(const TempRows&) = delete;
  double** Rows() const { return mRows; }

private:
  double** mRows;
  // Kept because freeing the rows needs the channel count.
  int mChannels;
};
} // namespace

void ProcessorChain::Setup(int nChannels, int blockSize, double sampleRate)
{
  mChannels = nChannels;
  for (int i = 0; i < mElements.Count(); ++i) mElements.Get(i)->Setup(nChannels, blockSize, sampleRate);
}

void ProcessorChain::Process(double* const* inputs, double** outputs, int nFrames)
{
  // A zero or negative count allocates nothing and leaves the outputs untouched.
  if (nFrames <= 0) return;
  const auto frames = static_cast<uint64_t>(nFrames);
  const TempRows work(frames, mChannels);
  const TempRows stage(frames, mChannels);
  CopyChannelBuffers(inputs, work.Rows(), frames, mChannels, 0);
  for (int i = 0; i < mElements.Count(); ++i)
  {
    ChainElement* element = mElements.Get(i);
    if (!element->IsActive()) continue;
    element->Process(work.Rows(), stage.Rows(), nFrames);
    CopyChannelBuffers(stage.Rows(), work.Rows(), frames, mChannels, 0);
  }
  CopyChannelBuffers(work.Rows(), outputs, frames, mChannels, 0);
}
