/*
 * Adapts a framework plug-in to the host's effect-parameters interface. Host calls arrive here,
 * run inside Guarded so no exception leaves, and map onto the framework: host ids to parameter
 * indexes, float or double audio through ProcessBuffers, and the state to a single chunk. The
 * other direction runs through ControllerCallbacks, which forward parameter gestures and latency
 * to the controller that Initialize stores; before Initialize those reports are dropped. A
 * module-wide counter tracks live instances.
 */
#include "platform/formats/aax/IPlugAAX.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/iplug/SampleRateLimit.h"
#include "platform/os/FloatControl.h"

namespace iplug
{
namespace
{
// Raised in each constructor and lowered in each destructor; NumInstances reads it.
std::atomic<int> sInstances{0};

// Runs a host call; an exception becomes an error code instead of crossing into the host.
template <class F>
AAX_Result Guarded(F&& f) noexcept
{
  try
  {
    // The result of f becomes an AAX_Result; the lambdas below cast each enum constant so all
    // their returns deduce one type.
    return f();
  }
  catch (...)
  {
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}
} // namespace

IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config) : IPlugAPIBase(config, kAPIAAX)
{
  // Host ids are the decimal text of index + 1, built once: index 0 is "1", index 9 is "10".
  // ParamID hands out pointers into these strings, so the vector must not change after
  // construction.
  for (int i = 0; i < NParams(); ++i) mParamIDs.push_back(std::to_string(i + 1));
  // Framework reports to the host now go through mCallbacks, which drop them until Initialize
  // stores a controller.
  SetHostCallbacks(&mCallbacks);
  // Sizing scratch here means blocks up to the configured block size allocate nothing on the audio
  // thread.
  EnsureScratch(GetBlockSize());
  sInstances.fetch_add(1, std::memory_order_relaxed);
}

IPlugAAX::~IPlugAAX() { sInstances.fetch_sub(1, std::memory_order_relaxed); }

int IPlugAAX::NumInstances() { return sInstances.load(std::memory_order_relaxed); }

// --- controller callbacks -------------------------------------------------------------------

void IPlugAAX::ControllerCallbacks::BeginInformHostOfParamChange(int paramIdx)
{
  // Each callback needs both a stored controller and a valid index; otherwise it does nothing, so
  // reports made before Initialize or for out-of-range indexes are lost.
  if (AAX_IController* c = mPlug.Controller())
    if (const char* id = mPlug.ParamID(paramIdx)) c->TouchParameter(id);
}

void IPlugAAX::ControllerCallbacks::InformHostOfParamChange(int paramIdx, double normalized)
{
  if (AAX_IController* c = mPlug.Controller())
    if (const char* id = mPlug.ParamID(paramIdx)) c->ParameterChanged(id, normalized);
}

void IPlugAAX::ControllerCallbacks::EndInformHostOfParamChange(int paramIdx)
{
  if (AAX_IController* c = mPlug.Controller())
    if (const char* id = mPlug.ParamID(paramIdx)) c->ReleaseParameter(id);
}

void IPlugAAX::ControllerCallbacks::InformHostOfLatency(int samples)
{
  if (AAX_IController* c = mPlug.Controller()) c->SetSignalLatency(samples);
}

// --- lifecycle ------------------------------------------------------------------------------

AAX_Result IPlugAAX::Initialize(AAX_IController* controller)
{
  if (!controller) return AAX_ERROR_NULL_OBJECT;
  return Guarded([&] {
    const int nIn = AAX_STEM_FORMAT_CHANNEL_COUNT(controller->GetInputStemFormat());
    const int nOut = AAX_STEM_FORMAT_CHANNEL_COUNT(controller->GetOutputStemFormat());
    const double rate = controller->GetSampleRate();
    // Only mono or stereo on each side and a finite, positive rate up to kMaxSampleRate are
    // accepted; a rejected call stores nothing and keeps the earlier setup. Example: a stereo stem
    // gives 0x10002 & 0xFFFF = 2 channels.
    if (nIn < 1 || nIn > 2 || nOut < 1 || nOut > 2 || !std::isfinite(rate) || rate <= 0.0 || rate > kMaxSampleRate)
      return static_cast<AAX_Result>(AAX_ERROR_INVALID_ARGUMENT);

    // Published with release to pair with the acquire in Controller(), which the callbacks use
    // from other threads.
    mController.store(controller, std::memory_order_release);
    // Only an unidentified host is named here, so a host set earlier is kept.
    if (GetHost() == kHostUnidentifiedId) SetHost(kHostName, 0);
    SetChannelConnections(nIn, nOut);
    EnsureScratch(GetBlockSize());

    // The values of a default preset sit in the parameters; the plug-in learns them here, once.
    if (!mStartReportDone)
    {
      mStartReportDone = true;
      // The flag limits this to the first Initialize; later calls change only channels, scratch
      // and rate.
      OnParamReset(kReset);
    }

    // The rate is set before OnProcessorReset so the reset works with the new rate.
    SetSampleRate(rate);
    OnProcessorReset();
    return static_cast<AAX_Result>(AAX_SUCCESS);
  });
}

AAX_Result IPlugAAX::TimerWakeup()
{
  return Guarded([&] {
    OnIdleTimer();
    return static_cast<AAX_Result>(AAX_SUCCESS);
  });
}

// --- parameters -----------------------------------------------------------------------------

int IPlugAAX::ParamIdxFromID(const char* paramID) const
{
  if (!paramID) return -1;
  // The bypass is matched first and maps one past the last parameter, so callers must test for
  // NParams() before calling GetParam.
  if (std::strcmp(paramID, kBypassParamID) == 0) return NParams();
  // Exactly the decimal text of index + 1: no sign, no leading zero, no trailing bytes.
  const size_t len = std::strlen(paramID);
  // Nine digits at most keeps value * 10 within int, 999999999 being the largest. "", "0", "01",
  // "-1" and "1x" all give -1; with 12 parameters "12" gives index 11 and "13" gives -1.
  if (len == 0 || len > 9 || paramID[0] == '0') return -1;
  int value = 0;
  for (size_t i = 0; i < len; ++i)
  {
    if (paramID[i] < '0' || paramID[i] > '9') return -1;
    value = value * 10 + (paramID[i] - '0');
  }
  return value >= 1 && value <= NParams() ? value - 1 : -1;
}

const char* IPlugAAX::ParamID(int paramIdx) const
{
  // Null for any index without a host id, NParams() included; callers wanting the bypass id check
  // for it themselves.
  if (paramIdx >= 0 && paramIdx < static_cast<int>(mParamIDs.size())) return mParamIDs[paramIdx].c_str();
  return nullptr;
}

AAX_Result IPlugAAX::GetNumberOfParameters(int32_t* count) const
{
  // The count includes the bypass: 8 parameters report 9.
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = NParams() + 1;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetParameterIDFromIndex(int32_t index, char* buffer, int32_t bufferSize) const
{
  if (!buffer || bufferSize <= 0) return AAX_ERROR_NULL_OBJECT;
  // Index NParams() names the bypass; any other out-of-range index gets null from ParamID and
  // fails.
  const char* id = index == NParams() ? kBypassParamID : ParamID(index);
  if (!id) return AAX_ERROR_INVALID_PARAMETER_ID;
  const size_t len = std::strlen(id);
  // The id and its terminator must both fit: "10" needs bufferSize 3. A buffer that is too short
  // is left untouched.
  if (len + 1 > static_cast<size_t>(bufferSize)) return AAX_ERROR_INVALID_ARGUMENT;
  std::memcpy(buffer, id, len + 1);
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetParameterNormalizedValue(const char* paramID, double* value) const
{
  if (!value) return AAX_ERROR_NULL_OBJECT;
  const int idx = ParamIdxFromID(paramID);
  if (idx < 0) return AAX_ERROR_INVALID_PARAMETER_ID;
  // Past the parameters: the bypass. (Spelled with the null check so the optimiser, inlining
  // across files, sees no path that reads through a null parameter.)
  const auto* param = idx == NParams() ? nullptr : GetParam(idx);
  *value = param ? param->GetNormalized() : (GetBypassed() ? 1.0 : 0.0);
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::SetParameterNormalizedValue(const char* paramID, double value)
{
  const int idx = ParamIdxFromID(paramID);
  if (idx < 0) return AAX_ERROR_INVALID_PARAMETER_ID;
  // Non-finite values are refused before anything changes. The bypass turns on at 0.5 and above,
  // so 0.49 leaves it off.
  if (!std::isfinite(value)) return AAX_ERROR_INVALID_ARGUMENT;
  return Guarded([&] {
    if (idx == NParams())
      SetBypassed(value >= 0.5);
    else
      SetParameterValueFromHost(idx, value);
    return static_cast<AAX_Result>(AAX_SUCCESS);
  });
}

void IPlugAAX::OnPresetRecalled()
{
  // Each parameter gets a full touch, change and release gesture so the host learns its recalled
  // value, then the plug-in handles it as an editor change; a null parameter still gets the touch
  // and the release.
  for (int i = 0; i < NParams(); ++i)
  {
    BeginInformHostOfParamChange(i);
    if (const auto* param = GetParam(i)) InformHostOfParamChange(i, param->GetNormalized());
    EndInformHostOfParamChange(i);
    OnParamChange(i, kUI, -1);
  }
}

// --- audio ----------------------------------------------------------------------------------

void IPlugAAX::EnsureScratch(int nFrames)
{
  // Never sized to zero, so data() points at storage even for a zero block size. Buffers only
  // grow, zero-filled when they do; a smaller request keeps them as they are.
  const size_t n = static_cast<size_t>(std::max(nFrames, 1));
  for (auto& buffer : mScratch)
    if (buffer.size() < n) buffer.assign(n, 0.0);
}

void IPlugAAX::GrowBlockSize(int nFrames)
{
  // The host's blocks outgrew the block size the DSP was set up for.
  SetBlockSize(nFrames);
  // This allocates and resets the processor on the audio thread, but only for a new longest block;
  // later blocks up to that length skip it.
  EnsureScratch(nFrames);
  OnProcessorReset();
}

namespace
{
// The host's pointers for every connected channel, and a length that is not negative.
template <class Sample>
AAX_Result CheckRenderArguments(const Sample* const* inputs, Sample* const* outputs, int32_t nFrames, int nIn, int nOut)
{
  // Only connected channels are checked, so the arrays need hold no more pointers than that. Zero
  // frames passes here, and the callers then return at once.
  if (!inputs || !outputs) return AAX_ERROR_NULL_OBJECT;
  for (int c = 0; c < nIn; ++c)
    if (!inputs[c]) return AAX_ERROR_NULL_OBJECT;
  for (int c = 0; c < nOut; ++c)
    if (!outputs[c]) return AAX_ERROR_NULL_OBJECT;
  return nFrames < 0 ? AAX_ERROR_INVALID_ARGUMENT : AAX_SUCCESS;
}
} // namespace

AAX_Result IPlugAAX::Render(double** inputs, double** outputs, int nFrames)
{
  // ProcessBuffers writes into outputs; an exception goes up to the caller's Guarded.
  ProcessBuffers(inputs, outputs, nFrames);
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::RenderAudio(const float* const* inputs, float* const* outputs, int32_t nFrames)
{
  const int nIn = NInChansConnected(), nOut = NOutChansConnected();
  // A bad argument is returned with the outputs untouched; nFrames == 0 returns AAX_SUCCESS
  // without rendering.
  if (const AAX_Result bad = CheckRenderArguments(inputs, outputs, nFrames, nIn, nOut); bad != AAX_SUCCESS || nFrames == 0)
    return bad;

  // Denormal flushing lasts until the function returns, covering both the render and any zero
  // fill.
  const os::ScopedFlushDenormals flushDenormals;
  const AAX_Result result = Guarded([&] {
    // Growing first makes every scratch buffer hold at least nFrames samples before the copies.
    if (nFrames > GetBlockSize()) GrowBlockSize(nFrames);
    const size_t n = static_cast<size_t>(nFrames);
    // Float input is widened into scratch 0 and 1, since the processor takes double buffers.
    for (int c = 0; c < nIn; ++c) std::copy_n(inputs[c], n, mScratch[c].data());
    // A mono input is passed twice as scratch 0; both outputs render into scratch 2 and 3, and
    // only the connected ones are narrowed back to float.
    double* in[2] = {mScratch[0].data(), mScratch[nIn > 1 ? 1 : 0].data()};
    double* out[2] = {mScratch[2].data(), mScratch[3].data()};
    Render(in, out, nFrames);
    for (int c = 0; c < nOut; ++c)
      std::transform(out[c], out[c] + n, outputs[c], [](double v) { return static_cast<float>(v); });
    return static_cast<AAX_Result>(AAX_SUCCESS);
  });
  // On any failure the connected outputs are zeroed, so the host gets silence instead of a partial
  // block.
  if (result != AAX_SUCCESS)
    for (int c = 0; c < nOut; ++c) std::fill_n(outputs[c], nFrames, 0.0f);
  return result;
}

AAX_Result IPlugAAX::RenderAudio(const double* const* inputs, double* const* outputs, int32_t nFrames)
{
  const int nIn = NInChansConnected(), nOut = NOutChansConnected();
  if (const AAX_Result bad = CheckRenderArguments(inputs, outputs, nFrames, nIn, nOut); bad != AAX_SUCCESS || nFrames == 0)
    return bad;

  const os::ScopedFlushDenormals flushDenormals;
  const AAX_Result result = Guarded([&] {
    if (nFrames > GetBlockSize()) GrowBlockSize(nFrames);
    // The processor reads its inputs only; a mono side is given the one channel twice, and a
    // missing second output writes into scratch.
    double* in[2] = {const_cast<double*>(inputs[0]), const_cast<double*>(inputs[nIn > 1 ? 1 : 0])};
    double* out[2] = {outputs[0], nOut > 1 ? outputs[1] : mScratch[3].data()};
    return Render(in, out, nFrames);
  });
  // Same as the float path: a failed render leaves silence in every connected output.
  if (result != AAX_SUCCESS)
    for (int c = 0; c < nOut; ++c) std::fill_n(outputs[c], nFrames, 0.0);
  return result;
}

AAX_Result IPlugAAX::GetSignalLatency(int32_t* samples) const
{
  if (!samples) return AAX_ERROR_NULL_OBJECT;
  *samples = GetLatency();
  return AAX_SUCCESS;
}

// --- state ----------------------------------------------------------------------------------

AAX_Result IPlugAAX::GetNumberOfChunks(int32_t* count) const
{
  // The whole state is one chunk, so the count is 1.
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = 1;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const
{
  if (!chunkID) return AAX_ERROR_NULL_OBJECT;
  // Index 0 is the only chunk; its id is the plug-in's unique id, which the other chunk calls
  // require.
  if (index != 0) return AAX_ERROR_INVALID_CHUNK_INDEX;
  *chunkID = static_cast<AAX_CTypeID>(GetUniqueID());
  return AAX_SUCCESS;
}

bool IPlugAAX::WriteChunkForHost(IByteChunk& chunk) const
{
  // The state hooks are not const: saving reads the parameters only.
  return const_cast<IPlugAAX*>(this)->WriteStateChunk(chunk);
}

AAX_Result IPlugAAX::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const
{
  if (!size) return AAX_ERROR_NULL_OBJECT;
  *size = 0;
  // *size was zeroed just above, so a wrong id or a failed write reports 0 bytes.
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID())) return AAX_ERROR_INVALID_CHUNK_ID;
  return Guarded([&] {
    // The size comes from serialising the whole state now; GetChunk serialises again, and if the
    // state grows in between, the room sized from here is too small and GetChunk returns
    // AAX_ERROR_INCORRECT_CHUNK_SIZE.
    IByteChunk chunk;
    if (!WriteChunkForHost(chunk)) return static_cast<AAX_Result>(AAX_ERROR_INVALID_CHUNK_ID);
    *size = static_cast<uint32_t>(chunk.Size());
    return static_cast<AAX_Result>(AAX_SUCCESS);
  });
}

AAX_Result IPlugAAX::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const
{
  if (!chunk) return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID())) return AAX_ERROR_INVALID_CHUNK_ID;
  return Guarded([&] {
    IByteChunk state;
    if (!WriteChunkForHost(state))
    {
      // The host is told no bytes were written when the state could not be made.
      chunk->mSize = 0;
      return static_cast<AAX_Result>(AAX_ERROR_INVALID_CHUNK_ID);
    }
    const uint32_t size = static_cast<uint32_t>(state.Size());
    // Never write past the room the host gave.
    if (size > chunk->mSize || (size > 0 && !chunk->mData)) return static_cast<AAX_Result>(AAX_ERROR_INCORRECT_CHUNK_SIZE);
    if (size > 0) std::memcpy(chunk->mData, state.GetData(), size);
    // mSize becomes the bytes written: room for 4096 with a 300-byte state returns 300. When the
    // size check fails, none of these fields change.
    chunk->mSize = size;
    chunk->mChunkID = chunkID;
    chunk->mManufacturerID = static_cast<AAX_CTypeID>(GetMfrID());
    chunk->mProductID = static_cast<AAX_CTypeID>(GetUniqueID());
    chunk->mVersion = GetPluginVersion();
    return static_cast<AAX_Result>(AAX_SUCCESS);
  });
}

AAX_Result IPlugAAX::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
  if (!chunk) return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID())) return AAX_ERROR_INVALID_CHUNK_ID;
  // A zero-size chunk may have null data and still goes to the plug-in as an empty state.
  if (chunk->mSize > 0 && !chunk->mData) return AAX_ERROR_NULL_OBJECT;
  // Sizes above INT32_MAX are refused because the length reaches PutBytes as an int.
  if (chunk->mSize > static_cast<uint32_t>(INT32_MAX)) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  return Guarded([&] {
    IByteChunk state;
    state.PutBytes(chunk->mData, static_cast<int>(chunk->mSize));
    // A state the plug-in rejected changed nothing; the host must not take it as restored.
    if (!ReadStateChunkChecked(state, 0).applied) return static_cast<AAX_Result>(AAX_ERROR_INVALID_CHUNK_DATA);
    // After a restore the host hears each parameter's new value, without touch or release
    // gestures.
    for (int i = 0; i < NParams(); ++i) InformHostOfParamChange(i, GetParam(i)->GetNormalized());
    PushAllParamsToUI(); // off the UI thread the values wait for the idle tick
    return static_cast<AAX_Result>(AAX_SUCCESS);
  });
}

AAX_Result IPlugAAX::CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) const
{
  // Both pointers are still required, though the answer does not depend on them.
  if (!chunk || !isEqual) return AAX_ERROR_NULL_OBJECT;
  // Our state blocks never compare equal to a stored one, so the host's bytes need no reading.
  *isEqual = false;
  return AAX_SUCCESS;
}
} // namespace iplug
