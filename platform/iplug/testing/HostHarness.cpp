/*
 * Implements the in-process host. RecordingHost keeps every notice the plug-in sends, under one
 * mutex, and hands copies to the test. HostHarness owns the plug-in and installs the recorder as
 * its host callbacks. It drives the plug-in through reset, processing, parameter changes and state
 * save and restore.
 */
#include "platform/iplug/testing/HostHarness.h"

#include <algorithm>

#include "platform/os/FloatControl.h"

namespace iplug::testing
{
void RecordingHost::BeginInformHostOfParamChange(int)
{
  // Every recorder method takes the same mutex, so the plug-in may report from several threads
  // while the test reads.
  std::lock_guard<std::mutex> lock(mMutex);
  ++mBeginEdits;
}

void RecordingHost::InformHostOfParamChange(int paramIdx, double normalized)
{
  std::lock_guard<std::mutex> lock(mMutex);
  mInforms.push_back({paramIdx, normalized});
}

void RecordingHost::EndInformHostOfParamChange(int)
{
  std::lock_guard<std::mutex> lock(mMutex);
  ++mEndEdits;
}

void RecordingHost::InformHostOfLatency(int samples)
{
  std::lock_guard<std::mutex> lock(mMutex);
  mLatencies.push_back(samples);
}

void RecordingHost::InformHostOfPresetChange()
{
  std::lock_guard<std::mutex> lock(mMutex);
  ++mPresetNotices;
}

std::vector<RecordingHost::ParamInform> RecordingHost::ParamInforms() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  // Returns a copy, so the caller can inspect it while the plug-in keeps reporting.
  return mInforms;
}

std::vector<int> RecordingHost::LatencyPushes() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mLatencies;
}

int RecordingHost::PresetNotices() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mPresetNotices;
}

int RecordingHost::BeginEdits() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mBeginEdits;
}

int RecordingHost::EndEdits() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mEndEdits;
}

void RecordingHost::Clear()
{
  std::lock_guard<std::mutex> lock(mMutex);
  mInforms.clear();
  mLatencies.clear();
  mPresetNotices = mBeginEdits = mEndEdits = 0;
}

HostHarness::HostHarness(std::unique_ptr<IPlugAPIBase> plugin) : mPlugin(std::move(plugin))
{
  // The plug-in keeps a pointer to mHost, which is a member and lives as long as the harness.
  mPlugin->SetHostCallbacks(&mHost);
}

HostHarness::~HostHarness()
{
  // Closes the editor before the plug-in is destroyed, so the service objects the editor owns go
  // first.
  mPlugin->CloseWindow();
  mPlugin.reset();
}

void HostHarness::Reset(double sampleRate, int blockSize)
{
  mPlugin->SetSampleRate(sampleRate);
  mPlugin->SetBlockSize(blockSize);
  // Rate and block size are set before the reset so the reset sees them.
  mPlugin->OnProcessorReset();
}

void HostHarness::ProcessBlock(const double* inL, const double* inR, double* outL, double* outR, int n)
{
  // ProcessBuffers takes arrays of non-const channel pointers.
  double* in[2] = {const_cast<double*>(inL), const_cast<double*>(inR)};
  double* out[2] = {outL, outR};
  // As the format layers do around every block.
  const os::ScopedFlushDenormals flushDenormals;
  mPlugin->ProcessBuffers(in, out, n);
}

void HostHarness::Process(const std::vector<double>& inL, const std::vector<double>& inR, std::vector<double>& outL,
                          std::vector<double>& outR, int blockSize)
{
  // Only the frames both inputs have are processed, and the outputs are resized and zeroed to that
  // length.
  const size_t n = std::min(inL.size(), inR.size());
  outL.assign(n, 0.0);
  outR.assign(n, 0.0);
  for (size_t pos = 0; pos < n;)
  {
    // A blockSize below 1 counts as 1. With 1000 frames and blockSize 256, the blocks are 256,
    // 256, 256 and 232.
    const int len = static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(1, blockSize)), n - pos));
    ProcessBlock(inL.data() + pos, inR.data() + pos, outL.data() + pos, outR.data() + pos, len);
    pos += static_cast<size_t>(len);
  }
}

bool HostHarness::SetParamPlainFromHost(int idx, double plain)
{
  const IParam* p = mPlugin->GetParam(idx);
  // Returns false for an unknown index; otherwise the parameter converts the plain value to
  // normalized.
  return p && SetParamFromHost(idx, p->ToNormalized(plain));
}

IByteChunk HostHarness::SaveState()
{
  IByteChunk chunk;
  mPlugin->WriteStateChunk(chunk);
  return chunk;
}

IPluginBase::StateReadResult HostHarness::RestoreState(const IByteChunk& chunk)
{
  // Reads from offset 0 of the chunk.
  return mPlugin->ReadStateChunkChecked(chunk, 0);
}
} // namespace iplug::testing
