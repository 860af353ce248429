#pragma once

#include "engine/ChainList.h"

// One stage of a ProcessorChain.
class ChainElement
{
public:
  virtual ~ChainElement() = default;
  virtual void Setup(int nChannels, int blockSize, double sampleRate) = 0;
  // An inactive element is skipped: its stage passes the signal on unchanged.
  virtual bool IsActive() const = 0;
  // Reads nChannels rows of in and writes as many rows of out (separate rows).
  virtual void Process(double* const* in, double** out, int nFrames) = 0;
};

// Owned elements run in the order they were added. A block allocates its working rows, so a
// chain belongs to set-up and offline work, never to the audio thread.
class ProcessorChain
{
public:
  // Takes ownership of element.
  void Add(ChainElement* element) { mElements.Append(element); }
  int Count() const { return mElements.Count(); }

  // Hands the channel count, block size and rate on to every element.
  void Setup(int nChannels, int blockSize, double sampleRate);
  // The active elements over nFrames frames of mChannels rows, inputs to outputs.
  void Process(double* const* inputs, double** outputs, int nFrames);

private:
  ChainList<ChainElement> mElements{true};
  int mChannels = 0;
};
