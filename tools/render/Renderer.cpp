#include "tools/render/Renderer.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace render
{
namespace
{
// A library stays loaded until the process ends, never unloaded: threads that ran the plug-in
// keep its thread-local state, which must not outlive its code.
const vst2host::Vst2Library* LoadOnce(const std::string& path, std::string& error)
{
  static std::mutex mutex;
  static auto& loaded = *new std::map<std::string, vst2host::Vst2Library>;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = loaded.find(path); it != loaded.end()) return &it->second;
  vst2host::Vst2Library library;
  if (!library.Load(path))
  {
    error = library.Error();
    return nullptr;
  }
  return &loaded.emplace(path, std::move(library)).first->second;
}
} // namespace

const char* BuiltLibraryPath() { return OMB_VST2_LIBRARY; }

Renderer::Renderer(double rate, int block, int channels, const std::string& libraryPath) : mChannels(channels)
{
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
  vst2::SpeakerArrangementHead in{0, channels}, out{0, channels};
  mPlug->Dispatch(vst2::kEffSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&out), &in);
}

bool Renderer::Set(const std::string& name, const std::string& valueText, std::string& error)
{
  if (!mPlug)
  {
    error = mError;
    return false;
  }
  for (int idx = 0; idx < mPlug->Effect().numParams; ++idx)
  {
    if (mPlug->ParamName(idx) != name) continue;
    if (!mPlug->Dispatch(vst2::kEffString2Parameter, idx, 0, const_cast<char*>(valueText.c_str())))
    {
      error = "\"" + valueText + "\" is not a value of \"" + name + "\"";
      return false;
    }
    return true;
  }
  error = "no parameter is named \"" + name + "\"";
  return false;
}

void Renderer::Start()
{
  if (mStarted || !mPlug) return;
  mStarted = true;
  mPlug->Start();
  // A latency the reset did not report (rate and block size as at construction) reaches the
  // host with the plug-in's next idle tick, every 20 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

Audio Renderer::Render(const Audio& in)
{
  Start();
  Audio out;
  out.rate = in.rate;
  out.format = in.format;
  if (!mPlug || in.channels.empty()) return out;
  std::vector<std::vector<double>> rendered = mPlug->RenderDouble(in.channels);
  rendered.resize(in.channels.size());
  out.channels = std::move(rendered);
  return out;
}

int Renderer::Latency()
{
  Start();
  return mPlug ? mPlug->InitialDelay() : 0;
}
} // namespace render
