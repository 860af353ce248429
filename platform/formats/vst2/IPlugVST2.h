#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/formats/vst2/IdleTimer.h"
#include "platform/formats/vst2/Vst2HostBridge.h"
#include "platform/formats/vst2/VstAbi.h"
#include "platform/iplug/IPlugAPIBase.h"

namespace iplug
{
// The VST 2 format class: the effect record the host holds, its dispatcher and audio callbacks,
// and the idle tick a VST 2 host does not provide. See docs/architecture.md, "VST 2 threading".
class IPlugVST2 : public IPlugAPIBase
{
public:
  IPlugVST2(const InstanceInfo& info, const Config& config);
  ~IPlugVST2() override;

  vst2::AEffect* GetAEffect() { return &mAEffect; }

  // Any thread. The record's delay first, then the framework's value: a thread that finds the
  // new latency already set (a host's reset, say, while the idle tick is reporting it) tells the
  // host nothing more, so the record must hold it by then.
  void SetLatency(int samples) override;

  // Stops the framework's idle timer; idempotent. Closing the plug-in calls it before anything
  // is destroyed.
  void StopIdleTimer() { mIdleTimer.Stop(); }

  // Longest block the host may announce; longer announcements are refused.
  static constexpr int kMaxBlockSize = 1 << 16;
  // Largest chunk the host may hand back.
  static constexpr intptr_t kMaxChunkBytes = 16 << 20;

protected:
  InstanceInfo mInstanceInfo;

private:
  static intptr_t DispatcherThunk(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt);
  static void ProcessAccumulatingThunk(vst2::AEffect* effect, float** inputs, float** outputs, int32_t frames);
  static void ProcessReplacingThunk(vst2::AEffect* effect, float** inputs, float** outputs, int32_t frames);
  static void ProcessDoubleThunk(vst2::AEffect* effect, double** inputs, double** outputs, int32_t frames);
  static void SetParameterThunk(vst2::AEffect* effect, int32_t index, float normalized);
  static float GetParameterThunk(vst2::AEffect* effect, int32_t index);
  // One call of the host's into the plug-in: nothing thrown reaches the host, and a close asked
  // for while it runs happens once it has returned.
  template <typename Result, typename Call>
  static Result Enter(vst2::AEffect* effect, Result otherwise, Call call);

  intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  intptr_t HandleRequest(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  void OpenFromHost();
  intptr_t SetSampleRateFromHost(float rate);
  intptr_t SetBlockSizeFromHost(intptr_t frames);
  intptr_t SetSpeakerArrangement(const void* input, const void* output);
  intptr_t SetProgram(intptr_t index);
  intptr_t CanDo(const char* text) const;
  intptr_t StringToParameter(int idx, const char* text);
  // Editor (IPlugVST2Editor.cpp). Host UI thread, except TimerTick (the timer's thread); all
  // take the editor lock.
  intptr_t GetEditorRect(void* ptr);
  intptr_t OpenEditor(void* parent);
  intptr_t OpenEditorNow(void* parent);
  void CloseEditor();
  void EditorIdle();
  void PumpEditor();
  void FollowEditorSize();
  void TimerTick();
  intptr_t EditorKey(bool down, int32_t character, intptr_t virtualKey, float modifiers);
  // The host's editor close and editor open: at once, or, asked for from a callback made under
  // the editor lock (the pump's), once the asking thread has let go of the lock. The host's close
  // is always held up, until the outermost call of the asking thread into the plug-in (Enter) has
  // returned and that thread has let go of the editor lock.
  // FinishDeferredClose does what this thread held up, the editor's part first (the last of its
  // close and open wins; a close of the plug-in wins over both), and returns true when the object
  // is gone. The host hears nothing from the moment it asks for the plug-in's close.
  intptr_t CloseFromHost();
  intptr_t CloseEditorFromHost();
  // A call of the host's into the plug-in on the calling thread's stack: a close asked for from
  // one of its callbacks waits until the outermost has returned, as the object is on that stack.
  struct RequestFrame
  {
    explicit RequestFrame(const IPlugVST2* p) : plug(p), outer(innermost) { innermost = this; }
    ~RequestFrame() { innermost = outer; }
    RequestFrame(const RequestFrame&) = delete;
    RequestFrame& operator=(const RequestFrame&) = delete;
    const IPlugVST2* plug;
    const RequestFrame* outer;
    static thread_local const RequestFrame* innermost;
  };
  bool InsideRequest() const;
  bool FinishDeferredClose();
  void FinishDeferredEditorRequest();
  void CloseNow();
  bool EditorRequestHeldUp() const override;

  // Chunks (IPlugVST2Chunks.cpp).
  intptr_t GetChunk(bool program, void** data);
  intptr_t SetChunk(bool program, const void* data, intptr_t size);
  bool ReadBank(const IByteChunk& chunk, int pos);
  void AfterRestore();

  // Audio (IPlugVST2Process.cpp).
  void EnsureBuffers(int frames);
  template <class T>
  void ProcessHostBlock(T** inputs, T** outputs, int frames, bool accumulate);

  vst2::AEffect mAEffect{};
  Vst2HostBridge mBridge;
  std::vector<std::pair<int, int>> mChannelIO;

  // Double buffers for the host's blocks, sized on the host's threads; the audio callbacks only
  // read them and cut longer blocks into pieces of mBufferFrames.
  std::vector<double> mInBuffers[2];
  std::vector<double> mOutBuffers[2];
  std::atomic<int> mBufferFrames{0};

  // What each thread's last chunk request handed out: the host reads it after the call returns,
  // and two of its threads may ask at once. Kept until that thread asks again.
  std::mutex mChunksOutMutex;
  std::map<std::thread::id, IByteChunk> mChunksOut;

  IdleTimer mIdleTimer;
  std::atomic<bool> mEditorOpen{false};
  std::atomic<int64_t> mLastHostIdleNs{0};
  std::atomic<std::thread::id> mCloseDeferredOn{};         // the thread that asked for a close it holds up
  std::atomic<std::thread::id> mEditorCloseDeferredOn{};   // the same for an editor close
  std::atomic<std::thread::id> mEditorOpenDeferredOn{};    // the same for an editor open,
  std::atomic<void*> mDeferredEditorParent{nullptr};       // and its parent (under the editor lock)
  // Under the editor lock.
  std::chrono::steady_clock::time_point mLastIdleTick{};
  int mSentWidth = 0, mSentHeight = 0;               // the window size the host was last given
  bool mKeyDownUsed = false;
  std::pair<int32_t, intptr_t> mUsedKey{0, 0};
  vst2::ERect mEditorRect{};
};
} // namespace iplug
