/*
 * Hosts one VST 2 plug-in instance through its C record. Create calls the library's entry with a
 * static callback. Dispatch, the parameter calls and the process pointers then drive the plug-in,
 * and every callback it makes is routed back to its instance and logged. The log and a one-shot
 * action share mLogMutex. Calls go Open, Start, then parameter, chunk and render calls, then
 * Close, which the destructor also runs.
 */
#include "tools/vst2host/Vst2Instance.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace vst2host
{
namespace
{
// The instance whose entry call is running on this thread: the record's user field is not set yet.
thread_local Vst2Instance* tCreating = nullptr;
} // namespace

std::unique_ptr<Vst2Instance> Vst2Instance::Create(const Vst2Library& library, HostInfo info, const char* entryName)
{
  const Vst2Library::Entry entry = library.GetEntry(entryName);
  if (!entry) return nullptr;
  std::unique_ptr<Vst2Instance> instance(new Vst2Instance(std::move(info)));
  // The plug-in may call back from inside its entry, before the record's user field exists;
  // HostCallback falls back to this thread-local, so Creates on other threads do not mix.
  tCreating = instance.get();
  vst2::AEffect* effect = entry(&HostCallback);
  tCreating = nullptr;
  // On a null record or a wrong magic the instance is dropped with mEffect still null, so its
  // destructor dispatches nothing.
  if (!effect || effect->magic != vst2::kEffectMagic) return nullptr;
  effect->user = instance.get();
  instance->mEffect = effect;
  return instance;
}

Vst2Instance::~Vst2Instance() { Close(); }

intptr_t Vst2Instance::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  // After Close, or before a record is attached, every dispatch returns 0 without reaching the
  // plug-in.
  return mEffect ? mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt) : 0;
}

void Vst2Instance::Open() { Dispatch(vst2::kEffOpen); }

void Vst2Instance::Start()
{
  Dispatch(vst2::kEffSetSampleRate, 0, 0, nullptr, static_cast<float>(mInfo.sampleRate));
  Dispatch(vst2::kEffSetBlockSize, 0, mInfo.blockSize);
  // Sample rate and block size are sent before resume so the plug-in knows both when it starts
  // processing.
  Dispatch(vst2::kEffMainsChanged, 0, vst2::kResume);
}

void Vst2Instance::Close()
{
  if (!mEffect) return;
  Dispatch(vst2::kEffClose);
  // Clearing mEffect makes a second Close, such as the destructor's, a no-op.
  mEffect = nullptr;
}

std::string Vst2Instance::Text(int32_t opcode, int32_t index)
{
  // Larger than any size the interface names, and zeroed, so an overlong write would show.
  char buf[256] = {};
  Dispatch(opcode, index, 0, buf);
  // The last byte is forced to a terminator, so even a plug-in that fills all 256 bytes gives a
  // bounded string.
  buf[sizeof(buf) - 1] = '\0';
  return buf;
}

std::vector<float> Vst2Instance::AllParameters()
{
  // Dereferences mEffect, so this must not run after Close.
  std::vector<float> values(static_cast<size_t>(mEffect->numParams));
  for (int i = 0; i < mEffect->numParams; ++i) values[static_cast<size_t>(i)] = GetParameter(i);
  return values;
}

std::vector<uint8_t> Vst2Instance::GetChunk(bool program)
{
  void* data = nullptr;
  const intptr_t size = Dispatch(vst2::kEffGetChunk, program ? vst2::kChunkProgram : vst2::kChunkBank, 0, &data);
  // The bytes are copied out of memory the plug-in's pointer names; a zero or negative size or a
  // null pointer gives an empty vector.
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + size);
}

intptr_t Vst2Instance::SetChunk(bool program, const std::vector<uint8_t>& data)
{
  // A copy, so the plug-in cannot rely on the caller's buffer outliving the call.
  std::vector<uint8_t> copy = data;
  return Dispatch(vst2::kEffSetChunk, program ? vst2::kChunkProgram : vst2::kChunkBank,
                  static_cast<intptr_t>(copy.size()), copy.empty() ? nullptr : copy.data());
}

int32_t Vst2Instance::InitialDelay() const
{
  // Read through atomic_ref so a write by the plug-in on another thread does not race this load.
  return std::atomic_ref<int32_t>(mEffect->initialDelay).load(std::memory_order_acquire);
}

template <class T, class Process>
std::vector<std::vector<T>> Vst2Instance::RenderWith(const std::vector<std::vector<T>>& input, Process process)
{
  const size_t nIn = static_cast<size_t>(mEffect->numInputs);
  const size_t nOut = static_cast<size_t>(mEffect->numOutputs);
  const size_t frames = input.empty() ? 0 : input[0].size();
  std::vector<std::vector<T>> in(nIn, std::vector<T>(frames, T(0)));
  // Input channels map by index, and plug-in inputs beyond them repeat the last one: one mono
  // channel feeds both inputs of a stereo plug-in, while a third channel into two inputs is
  // dropped. Empty input gives zero frames.
  for (size_t c = 0; c < nIn && !input.empty(); ++c) in[c] = input[std::min(c, input.size() - 1)];
  std::vector<std::vector<T>> out(nOut, std::vector<T>(frames, T(0)));
  // The block is at least 1; 1000 frames at block 512 make two calls, of 512 and 488 frames.
  const size_t block = static_cast<size_t>(std::max(1, mInfo.blockSize));
  std::vector<T*> inPtrs(nIn), outPtrs(nOut);
  for (size_t start = 0; start < frames; start += block)
  {
    const size_t n = std::min(block, frames - start);
    for (size_t c = 0; c < nIn; ++c) inPtrs[c] = in[c].data() + start;
    for (size_t c = 0; c < nOut; ++c) outPtrs[c] = out[c].data() + start;
    process(mEffect, inPtrs.data(), outPtrs.data(), static_cast<int32_t>(n));
  }
  return out;
}

std::vector<std::vector<float>> Vst2Instance::Render(const std::vector<std::vector<float>>& input)
{
  return RenderWith(input, mEffect->processReplacing);
}

std::vector<std::vector<double>> Vst2Instance::RenderDouble(const std::vector<std::vector<double>>& input)
{
  return RenderWith(input, mEffect->processDoubleReplacing);
}

HostLog Vst2Instance::Log() const
{
  std::lock_guard<std::mutex> lock(mLogMutex);
  return mLog;
}

void Vst2Instance::ClearLog()
{
  std::lock_guard<std::mutex> lock(mLogMutex);
  mLog = HostLog{};
}

void Vst2Instance::OnNextCall(int32_t opcode, std::function<void()> action)
{
  std::lock_guard<std::mutex> lock(mLogMutex);
  mActionOpcode = opcode;
  mAction = std::move(action);
}

intptr_t Vst2Instance::HostCallback(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                    float opt)
{
  // Without an instance only the version query gets an answer.
  Vst2Instance* instance = effect && effect->user ? static_cast<Vst2Instance*>(effect->user) : tCreating;
  if (!instance) return opcode == vst2::kHostOpVersion ? vst2::kVstVersion : 0;
  return instance->OnHostCall(opcode, index, value, ptr, opt);
}

intptr_t Vst2Instance::OnHostCall(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  std::function<void()> action;
  {
    std::lock_guard<std::mutex> lock(mLogMutex);
    mLog.opcodes.push_back(opcode);
    // Swapping the action out under the lock makes it run at most once, on the first callback with
    // the matching opcode.
    if (mAction && opcode == mActionOpcode) action.swap(mAction);
  }
  // Outside the lock: the action may call the plug-in, which calls back.
  if (action) action();
  switch (opcode)
  {
  case vst2::kHostOpVersion:
    return vst2::kVstVersion;
  case vst2::kHostOpGetProductString:
  case vst2::kHostOpGetVendorString:
    if (!ptr) return 0;
    // Product and vendor queries both answer with the product name, cut to the interface's string
    // size and terminated.
    std::strncpy(static_cast<char*>(ptr), mInfo.productName.c_str(), vst2::kProductStringBytes - 1);
    static_cast<char*>(ptr)[vst2::kProductStringBytes - 1] = '\0';
    return 1;
  case vst2::kHostOpGetVendorVersion:
    return mInfo.vendorVersion;
  case vst2::kHostOpGetSampleRate:
    return static_cast<intptr_t>(mInfo.sampleRate);
  case vst2::kHostOpGetBlockSize:
    return mInfo.blockSize;
  case vst2::kHostOpAutomate:
  {
    std::lock_guard<std::mutex> lock(mLogMutex);
    mLog.automations.push_back({index, opt});
    return 1;
  }
  case vst2::kHostOpBeginEdit:
  case vst2::kHostOpEndEdit:
  {
    std::lock_guard<std::mutex> lock(mLogMutex);
    // Begins log index+1 and ends log -(index+1), so parameter 0 still carries a sign: a begin
    // gives 1 and an end gives -1.
    mLog.editOrder.push_back(opcode == vst2::kHostOpBeginEdit ? index + 1 : -(index + 1));
    return 1;
  }
  case vst2::kHostOpIOChanged:
  {
    // The delay is read before the lock is taken, and is 0 when the record is already closed.
    const int32_t delay = mEffect ? std::atomic_ref<int32_t>(mEffect->initialDelay).load() : 0;
    std::lock_guard<std::mutex> lock(mLogMutex);
    mLog.ioChangedDelays.push_back(delay);
    return 1;
  }
  case vst2::kHostOpCanDo:
  {
    // The can-do text is read up to 64 bytes, so an unterminated string cannot run past that.
    const std::string what = ptr ? std::string(static_cast<const char*>(ptr), strnlen(static_cast<const char*>(ptr), 64)) : "";
    {
      std::lock_guard<std::mutex> lock(mLogMutex);
      mLog.canDos.push_back(what);
    }
    if (what == "sizeWindow") return mInfo.canSizeWindow ? 1 : 0;
    return 0;
  }
  case vst2::kHostOpSizeWindow:
  {
    // Refused when disabled or when either size is not positive; otherwise logged, then passed to
    // onSizeWindow after the lock is released.
    if (!mInfo.canSizeWindow || index <= 0 || value <= 0) return 0;
    {
      std::lock_guard<std::mutex> lock(mLogMutex);
      mLog.sizeWindows.push_back({index, static_cast<int>(value)});
    }
    if (mInfo.onSizeWindow) mInfo.onSizeWindow(index, static_cast<int>(value));
    return 1;
  }
  case vst2::kHostOpUpdateDisplay:
  {
    std::lock_guard<std::mutex> lock(mLogMutex);
    ++mLog.updateDisplays;
    return 1;
  }
  default:
    return 0;
  }
}
} // namespace vst2host
