#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/formats/vst2/VstAbi.h"
#include "tools/vst2host/Vst2Library.h"

namespace vst2host
{
// What the host tells a plug-in about itself.
struct HostInfo
{
  std::string productName = "Ombrelnogpu host harness";
  int vendorVersion = 10000;
  double sampleRate = 48000.0;
  int blockSize = 512;
  // The answer to can-do "sizeWindow", and what a size-window request does (host callback thread).
  bool canSizeWindow = true;
  std::function<void(int width, int height)> onSizeWindow;
};

// Everything the plug-in said to the host through its callback.
struct HostLog
{
  struct Automation
  {
    int index;
    float value;
  };
  std::vector<Automation> automations;
  std::vector<int> editOrder;             // +index+1 for a begin, -(index+1) for an end
  std::vector<int32_t> ioChangedDelays;   // the record's initialDelay at each I/O-changed call
  int updateDisplays = 0;
  struct Size
  {
    int width, height;
  };
  std::vector<Size> sizeWindows;
  std::vector<std::string> canDos;        // the texts the plug-in asked about
  std::vector<int32_t> opcodes;           // every callback, in order
};

// One plug-in instance, driven through the binary interface only.
class Vst2Instance
{
public:
  // Calls the library's entry with this host's callback; null when the entry returns no record
  // or a record without the VST 2 magic.
  static std::unique_ptr<Vst2Instance> Create(const Vst2Library& library, HostInfo info = {},
                                              const char* entryName = "VSTPluginMain");
  ~Vst2Instance();
  Vst2Instance(const Vst2Instance&) = delete;
  Vst2Instance& operator=(const Vst2Instance&) = delete;

  vst2::AEffect& Effect() { return *mEffect; }
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

  // open, then sample rate, block size and resume: what a host does before audio.
  void Open();
  void Start();
  void Suspend() { Dispatch(vst2::kEffMainsChanged, 0, vst2::kSuspend); }
  // close; the instance is gone afterwards and every later call does nothing.
  void Close();

  std::string ParamName(int index) { return Text(vst2::kEffGetParamName, index); }
  std::string ParamLabel(int index) { return Text(vst2::kEffGetParamLabel, index); }
  std::string ParamDisplay(int index) { return Text(vst2::kEffGetParamDisplay, index); }
  std::string ProgramName() { return Text(vst2::kEffGetProgramName, 0); }
  std::string ProgramNameIndexed(int index) { return Text(vst2::kEffGetProgramNameIndexed, index); }
  std::string EffectName() { return Text(vst2::kEffGetEffectName, 0); }
  std::string VendorString() { return Text(vst2::kEffGetVendorString, 0); }
  std::string ProductString() { return Text(vst2::kEffGetProductString, 0); }

  void SetParameter(int index, float normalized) { mEffect->setParameter(mEffect, index, normalized); }
  float GetParameter(int index) { return mEffect->getParameter(mEffect, index); }
  std::vector<float> AllParameters();

  std::vector<uint8_t> GetChunk(bool program);
  intptr_t SetChunk(bool program, const std::vector<uint8_t>& data);

  void SetBypass(bool bypassed) { Dispatch(vst2::kEffSetBypass, 0, bypassed ? 1 : 0); }
  void EditorIdle() { Dispatch(vst2::kEffEditIdle); }
  int32_t InitialDelay() const;

  // Renders planar audio in blocks of the host's block size (or less at the end).
  std::vector<std::vector<float>> Render(const std::vector<std::vector<float>>& input);
  std::vector<std::vector<double>> RenderDouble(const std::vector<std::vector<double>>& input);

  HostLog Log() const;
  void ClearLog();
  // A host that acts from inside its callbacks: `action` runs once, inside the next callback with
  // this opcode, once the call is logged, on the calling thread.
  void OnNextCall(int32_t opcode, std::function<void()> action);
  const HostInfo& Info() const { return mInfo; }

private:
  explicit Vst2Instance(HostInfo info) : mInfo(std::move(info)) {}
  static intptr_t HostCallback(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                               float opt);
  intptr_t OnHostCall(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  std::string Text(int32_t opcode, int32_t index);
  template <class T, class Process>
  std::vector<std::vector<T>> RenderWith(const std::vector<std::vector<T>>& input, Process process);

  HostInfo mInfo;
  vst2::AEffect* mEffect = nullptr;
  mutable std::mutex mLogMutex;
  HostLog mLog;
  int32_t mActionOpcode = 0;          // under mLogMutex, with mAction
  std::function<void()> mAction;
};
} // namespace vst2host
