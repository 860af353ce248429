/*
 * Fits the framework's plug-in base to the VST 2 effect record that the host holds. The
 * constructor fills the record with static thunks, and with channel counts and flags taken from
 * the channel-I/O string. Each thunk except the parameter getter goes through Enter, which finds
 * the object through the record's object pointer, pushes a RequestFrame, swallows exceptions and
 * then runs any held-up close. Dispatch refreshes the editor flag and either records a close or
 * passes the opcode to HandleRequest. HandleRequest checks host pointers and ranges before
 * touching parameters, presets, rates, layouts, chunks or the editor.
 */
#include "platform/formats/vst2/IPlugVST2.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/formats/vst2/Vst2Text.h"
#include "platform/iplug/SampleRateLimit.h"

namespace iplug
{
namespace
{
// "1-1 2-2": the input and output channel counts of each configuration.
std::vector<std::pair<int, int>> ParseChannelIO(const char* text)
{
  std::vector<std::pair<int, int>> configs;
  const char* p = text ? text : "";
  // For "1-1 2-2" the loop reads 1, steps past the dash, reads 1 and stores (1,1), skips the
  // space, then stores (2,2). Null text gives an empty list.
  while (*p)
  {
    char* end = nullptr;
    const long in = std::strtol(p, &end, 10);
    // A number with no dash after it, or no number at all, ends the parse and keeps what was read
    // so far. For example, "1-1 x" yields only (1,1).
    if (end == p || *end != '-') break;
    p = end + 1;
    const long out = std::strtol(p, &end, 10);
    if (end == p) break;
    configs.emplace_back(static_cast<int>(in), static_cast<int>(out));
    p = end;
    while (*p == ' ') ++p;
  }
  return configs;
}

// 0x10307 (1.3.7) becomes 1370.
int32_t RecordVersion(int vendorVersion)
{
  const int major = (vendorVersion >> 16) & 0xFFFF;
  const int minor = (vendorVersion >> 8) & 0xFF;
  const int third = vendorVersion & 0xFF;
  return major * 1000 + minor * 100 + third * 10;
}

// The host's decimal vendor version v, packed as the framework keeps host versions.
int PackHostVersion(intptr_t v)
{
  // A negative answer means no version is known and gives 0. 30205 gives major 3, minor 2 and
  // third 5, packed as 0x030205.
  if (v < 0) return 0;
  const int major = static_cast<int>(v / 10000);
  const int minor = static_cast<int>((v % 10000) / 100);
  const int third = static_cast<int>(v % 100);
  return (major << 16) | (minor << 8) | third;
}

IPlugVST2* PlugOf(vst2::AEffect* effect)
{
  // A null record gives null, which every caller answers with its fallback value.
  return effect ? static_cast<IPlugVST2*>(effect->object) : nullptr;
}
} // namespace

IPlugVST2::IPlugVST2(const InstanceInfo& info, const Config& config)
  : IPlugAPIBase(config, kAPIVST2),
    mInstanceInfo(info),
    mBridge(mAEffect, reinterpret_cast<vst2::HostCallback>(info.hostCallback)),
    mChannelIO(ParseChannelIO(config.channelIOStr)),
    mIdleTimer([this] { TimerTick(); }, kIdleTimerMs)
{
  // The record advertises the largest input and output counts of any configuration. It is
  // mono-capable when any configuration takes one input, so "1-1 2-2" gives 2 in, 2 out and mono.
  int maxIn = 0, maxOut = 0;
  bool mono = false;
  for (const auto& [in, out] : mChannelIO)
  {
    maxIn = std::max(maxIn, in);
    maxOut = std::max(maxOut, out);
    mono = mono || in == 1;
  }

  vst2::AEffect& e = mAEffect;
  e.magic = vst2::kEffectMagic;
  e.dispatcher = &DispatcherThunk;
  e.process = &ProcessAccumulatingThunk;
  e.setParameter = &SetParameterThunk;
  e.getParameter = &GetParameterThunk;
  e.numPrograms = config.nPresets;
  e.numParams = config.nParams;
  e.numInputs = maxIn;
  e.numOutputs = maxOut;
  e.flags = vst2::kFlagCanReplacing | vst2::kFlagCanDoubleReplacing;
  if (config.plugDoesChunks) e.flags |= vst2::kFlagProgramChunks;
  if (mono) e.flags |= vst2::kFlagMonoCapable;
  if (config.plugHasUI) e.flags |= vst2::kFlagHasEditor;
  e.initialDelay = config.latency;
  e.ioRatio = 1.0f;
  // Every thunk finds the object through this pointer, so it must be set before the host receives
  // the record.
  e.object = this;
  e.uniqueID = config.uniqueID;
  e.version = RecordVersion(config.vendorVersion);
  e.processReplacing = &ProcessReplacingThunk;
  e.processDoubleReplacing = &ProcessDoubleThunk;

  // Sizes the buffers for the framework's current block size, so the audio callbacks have them
  // before the host announces any block size.
  EnsureBuffers(GetBlockSize());
  SetHostCallbacks(&mBridge);
}

void IPlugVST2::SetLatency(int samples)
{
  std::atomic_ref<int32_t>(mAEffect.initialDelay).store(samples, std::memory_order_release);
  IPlugAPIBase::SetLatency(samples);
}

IPlugVST2::~IPlugVST2()
{
  // The timer stops before the host callbacks are detached, so no tick runs while they are cleared
  // or while members are destroyed.
  mIdleTimer.Stop();
  SetHostCallbacks(nullptr);
}

// ---- Entry points of the record: nothing thrown may reach the host. ----

template <typename Result, typename Call>
Result IPlugVST2::Enter(vst2::AEffect* effect, Result otherwise, Call call)
{
  IPlugVST2* plug = PlugOf(effect);
  if (!plug) return otherwise;
  // The result starts as the fallback, so a call that throws returns the fallback.
  Result result = otherwise;
  {
    // The frame is popped before FinishDeferredClose runs, so InsideRequest sees only the calls
    // this one came inside. If the object is deleted there, only the local result is used
    // afterwards.
    const RequestFrame frame(plug);
    try
    {
      result = call(*plug);
    }
    catch (...)
    {
    }
  }
  // A close or editor close asked for from this call's callbacks happens now that the editor
  // lock is free and, for a close, once the outermost call of this thread has returned; also
  // when the call threw.
  plug->FinishDeferredClose();
  return result;
}

intptr_t IPlugVST2::DispatcherThunk(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                    float opt)
{
  return Enter(effect, intptr_t{0}, [&](IPlugVST2& plug) { return plug.Dispatch(opcode, index, value, ptr, opt); });
}

void IPlugVST2::ProcessAccumulatingThunk(vst2::AEffect* effect, float** inputs, float** outputs, int32_t frames)
{
  // The comma operator gives the void block call an int result that fits Enter. Here accumulate is
  // true: the other two audio thunks pass false and replace the output.
  Enter(effect, 0, [&](IPlugVST2& plug) { return plug.ProcessHostBlock(inputs, outputs, frames, true), 0; });
}

void IPlugVST2::ProcessReplacingThunk(vst2::AEffect* effect, float** inputs, float** outputs, int32_t frames)
{
  Enter(effect, 0, [&](IPlugVST2& plug) { return plug.ProcessHostBlock(inputs, outputs, frames, false), 0; });
}

void IPlugVST2::ProcessDoubleThunk(vst2::AEffect* effect, double** inputs, double** outputs, int32_t frames)
{
  Enter(effect, 0, [&](IPlugVST2& plug) { return plug.ProcessHostBlock(inputs, outputs, frames, false), 0; });
}

void IPlugVST2::SetParameterThunk(vst2::AEffect* effect, int32_t index, float normalized)
{
  Enter(effect, 0, [&](IPlugVST2& plug) { return plug.SetParameterValueFromHost(index, normalized), 0; });
}

float IPlugVST2::GetParameterThunk(vst2::AEffect* effect, int32_t index)
{
  // Reads the value without Enter, so it pushes no frame and runs no held-up close. A missing
  // object, or an index for which GetParam returns null, gives 0.
  IPlugVST2* plug = PlugOf(effect);
  if (!plug) return 0.0f;
  const IParam* param = plug->GetParam(index);
  return param ? static_cast<float>(param->GetNormalized()) : 0.0f;
}

// ---- The dispatcher. ----

intptr_t IPlugVST2::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  // The editor flag follows the has-UI setting, which the settings file may have cleared.
  std::atomic_ref<int32_t> flags(mAEffect.flags);
  // The flag is refreshed on each dispatcher call, with an atomic_ref because the host may read
  // the record on another thread.
  if (HasUI())
    flags.fetch_or(vst2::kFlagHasEditor, std::memory_order_relaxed);
  else
    flags.fetch_and(~vst2::kFlagHasEditor, std::memory_order_relaxed);

  // The close itself is held up like one asked for from a callback: it happens as this call
  // returns, or as the outermost call of this thread that it came inside returns.
  if (opcode == vst2::kEffClose) return CloseFromHost();
  return HandleRequest(opcode, index, value, ptr, opt);
}

// Each thread keeps its own chain of frames, so calls running on other threads never hold up this
// thread's close.
thread_local const IPlugVST2::RequestFrame* IPlugVST2::RequestFrame::innermost = nullptr;

bool IPlugVST2::InsideRequest() const
{
  // Walks from the innermost frame outward. Suppose a process call asks the host something and the
  // host closes from inside that request. The process call's frame is still on the chain, so the
  // close waits until it returns.
  for (const RequestFrame* f = RequestFrame::innermost; f; f = f->outer)
    if (f->plug == this) return true;
  return false;
}

intptr_t IPlugVST2::HandleRequest(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  switch (opcode)
  {
  case vst2::kEffOpen:
    OpenFromHost();
    return 0;

  case vst2::kEffSetProgram:
    return SetProgram(value);
  case vst2::kEffGetProgram:
    return GetCurrentPresetIdx();
  case vst2::kEffSetProgramName:
    // The name is read up to kMaxPresetNameBytes and copied into a string, so SetPresetName always
    // receives a terminated name.
    if (ptr) SetPresetName(GetCurrentPresetIdx(), std::string(ReadHostText(ptr, kMaxPresetNameBytes)).c_str());
    return 0;
  case vst2::kEffGetProgramName:
    // Copies the name and answers 1, or answers 0 when the buffer is null.
    return ptr ? CopyText(ptr, vst2::kProgramNameBytes, GetPresetName(GetCurrentPresetIdx())), 1 : 0;
  case vst2::kEffGetProgramNameIndexed:
    if (!ptr || index < 0 || index >= NPresets()) return 0;
    CopyText(ptr, vst2::kProgramNameBytes, GetPresetName(index));
    return 1;

  case vst2::kEffGetParamLabel:
  case vst2::kEffGetParamDisplay:
  case vst2::kEffGetParamName:
  {
    const IParam* param = GetParam(index);
    // An unknown index or a null buffer answers 0 without writing anything.
    if (!param || !ptr) return 0;
    if (opcode == vst2::kEffGetParamLabel)
      CopyText(ptr, vst2::kParamLabelBytes, param->GetLabelForDisplay());
    else if (opcode == vst2::kEffGetParamName)
      CopyText(ptr, vst2::kParamNameBytes, param->GetName());
    else
      CopyText(ptr, vst2::kParamDisplayBytes, param->GetDisplay());
    return 1;
  }
  case vst2::kEffString2Parameter:
    return StringToParameter(index, static_cast<const char*>(ptr));
  case vst2::kEffCanBeAutomated:
  {
    const IParam* param = GetParam(index);
    return param && param->GetCanAutomate() ? 1 : 0;
  }

  case vst2::kEffSetSampleRate:
    // The host passes the rate in opt, not in value.
    return SetSampleRateFromHost(opt);
  case vst2::kEffSetBlockSize:
    return SetBlockSizeFromHost(value);
  case vst2::kEffMainsChanged:
    // Switching off is a reset; switching on needs nothing more.
    if (value == vst2::kSuspend) OnProcessorReset();
    return 0;
  case vst2::kEffSetSpeakerArrangement:
    // The input arrangement comes in ptr and the output arrangement in value.
    return SetSpeakerArrangement(ptr, reinterpret_cast<const void*>(value));
  case vst2::kEffSetBypass:
    SetBypassed(value != 0);
    return 1;
  case vst2::kEffSetProcessPrecision:
    // Both precisions are accepted because the record carries both a float and a double process
    // callback.
    return value == vst2::kPrecision32 || value == vst2::kPrecision64 ? 1 : 0;

  case vst2::kEffGetChunk:
    // The index chooses between the current program's state and the whole bank.
    return GetChunk(index == vst2::kChunkProgram, static_cast<void**>(ptr));
  case vst2::kEffSetChunk:
    return SetChunk(index == vst2::kChunkProgram, ptr, value);

  case vst2::kEffGetEffectName:
    return ptr ? CopyText(ptr, vst2::kEffectNameBytes, GetPluginName()), 1 : 0;
  case vst2::kEffGetVendorString:
    return ptr ? CopyText(ptr, vst2::kVendorStringBytes, GetMfrName()), 1 : 0;
  case vst2::kEffGetProductString:
    return ptr ? CopyText(ptr, vst2::kProductStringBytes, GetProductName()), 1 : 0;
  case vst2::kEffGetVendorVersion:
    // Answers the version packed at construction; vendor version 0x10307 answers 1370.
    return mAEffect.version;
  case vst2::kEffGetPlugCategory:
    return vst2::kPlugCategoryEffect;
  case vst2::kEffGetVstVersion:
    return vst2::kVstVersion;
  case vst2::kEffCanDo:
    return CanDo(static_cast<const char*>(ptr));

  case vst2::kEffEditGetRect:
    return GetEditorRect(ptr);
  case vst2::kEffEditOpen:
    return OpenEditor(ptr);
  case vst2::kEffEditClose:
    return CloseEditorFromHost();
  case vst2::kEffEditIdle:
    EditorIdle();
    return 0;
  case vst2::kEffEditKeyDown:
  case vst2::kEffEditKeyUp:
    // The character comes in index, the virtual key in value and the modifiers in opt.
    return EditorKey(opcode == vst2::kEffEditKeyDown, index, value, opt);

  default:
    // Opcodes not listed here answer 0.
    return 0;
  }
}

void IPlugVST2::OpenFromHost()
{
  // The host is identified only once, and later opens keep the first answer.
  if (GetHost() == kHostUnidentifiedId)
  {
    // Hosts write at most 64 bytes; the rest stays zero and terminates the name.
    char product[256] = {};
    mBridge.Call(vst2::kHostOpGetProductString, 0, 0, product);
    // The last byte is forced to zero so the name stays terminated even if a host fills all 256
    // bytes.
    product[sizeof(product) - 1] = '\0';
    // The vendor version is asked for only when the host gave a product name; otherwise it is 0.
    const int version = product[0] ? PackHostVersion(mBridge.Call(vst2::kHostOpGetVendorVersion)) : 0;
    SetHost(product, version);
  }
  OnParamReset(kReset);
  // The timer ticks while the editor is closed and stands in for a host without editor-idle.
  mIdleTimer.Start();
}

intptr_t IPlugVST2::SetSampleRateFromHost(float rate)
{
  // A rate no interface runs at would size the meters' windows to gigabytes: refused like 0.
  if (!std::isfinite(rate) || rate <= 0.0f || rate > kMaxSampleRate) return 0;
  SetSampleRate(rate);
  OnProcessorReset();
  return 1;
}

intptr_t IPlugVST2::SetBlockSizeFromHost(intptr_t frames)
{
  // The range is 1 to 65536 frames. The buffers grow before the framework learns the new size, so
  // no block is processed at a size the buffers cannot hold.
  if (frames < 1 || frames > kMaxBlockSize) return 0;
  EnsureBuffers(static_cast<int>(frames));
  SetBlockSize(static_cast<int>(frames));
  OnProcessorReset();
  return 1;
}

intptr_t IPlugVST2::SetSpeakerArrangement(const void* input, const void* output)
{
  // Both arrangements are required, and the pair must match a parsed configuration exactly. With
  // "1-1 2-2", one input with two outputs is refused.
  if (!input || !output) return 0;
  const int nIn = static_cast<const vst2::SpeakerArrangementHead*>(input)->numChannels;
  const int nOut = static_cast<const vst2::SpeakerArrangementHead*>(output)->numChannels;
  for (const auto& [in, out] : mChannelIO)
    if (in == nIn && out == nOut)
    {
      SetChannelConnections(nIn, nOut);
      return 1;
    }
  return 0;
}

intptr_t IPlugVST2::SetProgram(intptr_t index)
{
  if (index < 0 || index >= NPresets()) return 0;
  const int idx = static_cast<int>(index);
  // Re-selecting the current program keeps the edits made since it was recalled.
  if (idx == GetCurrentPresetIdx()) return 0;
  // The current slot takes the live state before the new program is recalled, so edits made there
  // are kept. Every path answers 0.
  ModifyCurrentPreset();
  RestorePreset(idx);
  return 0;
}

intptr_t IPlugVST2::CanDo(const char* text) const
{
  // At most 64 bytes of the host's string are read.
  const std::string_view what = ReadHostText(text, 64);
  if (what == "bypass" || what == "plugAsChannelInsert" || what == "plugAsSend" || what == "1in1out" ||
      what == "2in2out")
    return 1;
  // These answer -1, the VST 2 answer for "cannot do"; other strings answer 0, meaning unknown.
  if (what == "receiveVstEvents" || what == "receiveVstMidiEvent" || what == "sendVstEvents" ||
      what == "sendVstMidiEvent" || what == "midiProgramNames")
    return -1;
  return 0;
}

intptr_t IPlugVST2::StringToParameter(int idx, const char* text)
{
  const IParam* param = GetParam(idx);
  if (!param || !text) return 0;
  double value = 0.0;
  // At most 256 bytes are read. Text the parameter cannot parse answers 0 and changes nothing; a
  // parsed value is constrained to the parameter's range, then normalized, before it is set.
  if (!param->StringToValue(std::string(ReadHostText(text, 256)), value)) return 0;
  return SetParameterValueFromHost(idx, param->ToNormalized(param->Constrain(value))) ? 1 : 0;
}
} // namespace iplug
