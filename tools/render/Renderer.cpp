/*
 * Loads a VST 2 library once per path and keeps it for the process, finds where that library
 * lives, and drives one plug-in instance of it as a host would. The constructor sets the rate, a
 * provisional block size and the speaker arrangement, then allocates per-channel buffers sized by
 * the plug-in's own input and output counts. Settings go in as number text through SetPlain. Start
 * runs lazily from the first Latency or Process call and sets the real block size and resumes, so
 * every Set and SetAll belongs before either call. Process de-interleaves into those buffers, runs
 * double processing and interleaves back.
 */
#include "tools/render/Renderer.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/os/ExecutablePath.h"
#include "tools/render/PluginParameters.h"

namespace render
{
namespace
{
// A library stays loaded until the process ends, never unloaded: threads that ran the plug-in
// keep its thread-local state, which must not outlive its code.
const vst2host::Vst2Library* LoadOnce(const std::string& path, std::string& error)
{
  static std::mutex mutex;
  // Allocated and never freed, so no destructor runs on the loaded libraries at process exit.
  static auto& loaded = *new std::map<std::string, vst2host::Vst2Library>;
  std::lock_guard<std::mutex> lock(mutex);
  // A path loaded before returns the same library; a failed load is not cached, so a later call
  // tries again.
  if (auto it = loaded.find(path); it != loaded.end()) return &it->second;
  vst2host::Vst2Library library;
  if (!library.Load(path))
  {
    error = library.Error();
    return nullptr;
  }
  // Pointers into a std::map stay valid as more paths are added, so callers may keep this one.
  return &loaded.emplace(path, std::move(library)).first->second;
}
} // namespace

std::vector<std::string> PluginLibraryPlaces()
{
  std::vector<std::string> places;
  const std::filesystem::path folder = OMB_VST2_INSTALL_DIR;
  const std::filesystem::path exe = os::ExecutablePath();
  // A relative install folder hangs off the tool's prefix, two levels above the executable (the
  // prefix of prefix/bin/tool).
  if (folder.is_absolute())
    places.push_back((folder / "Ombrelnogpu-vst2.so").string());
  else if (!exe.empty())
    places.push_back((exe.parent_path().parent_path() / folder / "Ombrelnogpu-vst2.so").lexically_normal().string());
  places.push_back(OMB_VST2_LIBRARY);
  return places;
}

std::string FirstExisting(const std::vector<std::string>& places)
{
  for (const std::string& place : places)
  {
    std::error_code ec;
    // The error_code overload keeps an unreadable place from throwing; it just counts as not
    // found.
    if (std::filesystem::is_regular_file(place, ec)) return place;
  }
  return {};
}

std::string PluginLibraryPath() { return FirstExisting(PluginLibraryPlaces()); }

std::string NoLibraryMessage(const std::vector<std::string>& places)
{
  std::string message = "the VST 2 library is not found; looked for";
  // For places {a, b} this gives "looked for a, b".
  for (size_t i = 0; i < places.size(); ++i) message += (i ? ", " : " ") + places[i];
  return message;
}

Renderer::Renderer(double rate, int block, int channels, const std::string& libraryPath)
  : mChannels(channels), mBlock(block)
{
  if (libraryPath.empty())
  {
    mError = NoLibraryMessage(PluginLibraryPlaces());
    return;
  }
  const vst2host::Vst2Library* library = LoadOnce(libraryPath, mError);
  if (!library) return;
  vst2host::HostInfo info;
  info.productName = "Ombrelnogpu render";
  info.sampleRate = rate;
  info.blockSize = block;
  mPlug = vst2host::Vst2Instance::Create(*library, info);
  if (!mPlug)
  {
    mError = libraryPath + " made no instance";
    return;
  }
  mPlug->Open();
  // The rate now, so the settings build the engine for it; the block size only once they are
  // made (Start): a reset reports the latency at once only when the rate or block size changed,
  // otherwise it would wait for the plug-in's next idle tick.
  mPlug->Dispatch(vst2::kEffSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
  // For block 512 this sends 511 now and 512 in Start; for block 1 it sends 2, then 1, so the size
  // always changes there.
  mPlug->Dispatch(vst2::kEffSetBlockSize, 0, block > 1 ? block - 1 : 2);
  vst2::SpeakerArrangementHead in{0, channels}, out{0, channels};
  // The input arrangement goes by pointer, the output's address as the integer argument.
  mPlug->Dispatch(vst2::kEffSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&out), &in);

  const auto blockFrames = static_cast<size_t>(block);
  mIn.assign(static_cast<size_t>(mPlug->Effect().numInputs), std::vector<double>(blockFrames));
  mOut.assign(static_cast<size_t>(mPlug->Effect().numOutputs), std::vector<double>(blockFrames));
  for (auto& b : mIn) mInPtrs.push_back(b.data());
  for (auto& b : mOut) mOutPtrs.push_back(b.data());
}

bool Renderer::Set(const std::string& name, const std::string& valueText, std::string& error)
{
  if (!mPlug)
  {
    error = mError;
    return false;
  }
  int idx = -1;
  double plain = 0.0;
  if (!CheckSetting(PluginParameters::Get(), name, valueText, idx, plain, error)) return false;
  // The shown text is used only in the refusal message.
  return SetPlain(idx, plain, "\"" + valueText + "\" for \"" + name + "\"", error);
}

bool Renderer::SetAll(const std::vector<double>& values, std::string& error)
{
  if (!mPlug)
  {
    error = mError;
    return false;
  }
  for (size_t i = 0; i < values.size(); ++i)
    if (!SetPlain(static_cast<int>(i), values[i], NumberText(values[i]) + " for parameter " + std::to_string(i), error))
      return false;
  return true;
}

bool Renderer::SetPlain(int index, double plain, const std::string& shown, std::string& error)
{
  // The checked value as a number the plug-in reads back exactly.
  std::string text = NumberText(plain);
  if (!mPlug->Dispatch(vst2::kEffString2Parameter, index, 0, text.data()))
  {
    error = "the plug-in refused " + shown;
    return false;
  }
  return true;
}

void Renderer::Start()
{
  // Without an instance Start does nothing, and Latency then returns 0.
  if (mStarted || !mPlug) return;
  mStarted = true;
  mPlug->Dispatch(vst2::kEffSetBlockSize, 0, mBlock);
  mPlug->Dispatch(vst2::kEffMainsChanged, 0, vst2::kResume);
}

int Renderer::Latency()
{
  Start();
  return mPlug ? mPlug->InitialDelay() : 0;
}

void Renderer::Process(const double* in, double* out, int frames)
{
  Start();
  const auto n = static_cast<size_t>(frames);
  const auto channels = static_cast<size_t>(mChannels);
  // A mono input feeds every input of the plug-in.
  for (size_t c = 0; c < mIn.size(); ++c)
  {
    // With a mono input every plug-in input reads channel 0; with stereo, input c reads channel c.
    const size_t from = std::min(c, channels - 1);
    for (size_t i = 0; i < n; ++i) mIn[c][i] = in[i * channels + from];
  }
  mPlug->Effect().processDoubleReplacing(&mPlug->Effect(), mInPtrs.data(), mOutPtrs.data(), frames);
  // Only the first `channels` plug-in outputs are copied back; any further outputs are dropped.
  for (size_t c = 0; c < channels; ++c)
    for (size_t i = 0; i < n; ++i) out[i * channels + c] = mOut[c][i];
}
} // namespace render
