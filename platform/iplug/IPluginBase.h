#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/IPlugConstants.h"
#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/IPlugStructs.h"

namespace iplug
{
// Parameters, preset slots and state: the part of the framework every format shares.
class IPluginBase : public igraphics::IGEditorDelegate
{
public:
  explicit IPluginBase(const Config& config);
  ~IPluginBase() override;

  int NParams() const { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int idx) { return idx >= 0 && idx < NParams() ? mParams[idx].get() : nullptr; }
  const IParam* GetParam(int idx) const { return idx >= 0 && idx < NParams() ? mParams[idx].get() : nullptr; }

  virtual void OnParamChange(int /*paramIdx*/, EParamSource /*source*/, int /*sampleOffset*/) {}
  // Reports every parameter, in index order, with the given source.
  void OnParamReset(EParamSource source);

  // State hooks. ReadStateChunk returns the position after what it read, or a negative value,
  // and reports every parameter with the source "Preset" when it applied the state.
  virtual bool WriteStateChunk(IByteChunk& chunk);
  virtual int ReadStateChunk(const IByteChunk& chunk, int startPos);
  // The position just after an intact state block at startPos, or -1 when the block's framing is
  // damaged or runs past the end. Reads only; format layers call it before applying host data.
  virtual int CheckStateChunk(const IByteChunk& chunk, int startPos) const;

  // The same read, also telling whether the state was applied: a reader may step over a block
  // it rejected and still return a valid position. The format layers and the preset restore
  // use this one so that a rejected state is never reported to the host as restored.
  struct StateReadResult
  {
    int pos = -1;
    bool applied = false;
  };
  virtual StateReadResult ReadStateChunkChecked(const IByteChunk& chunk, int startPos);

  // Preset slots. Host threads read them while the editor recalls presets into them, so every
  // access goes through these calls, which copy in and out under mPresetMutex.
  int NPresets() const { return static_cast<int>(mPresets.size()); }
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx.load(std::memory_order_relaxed); }
  std::string GetPresetName(int idx) const;
  // Copies a slot out; false when there is no such slot.
  bool GetPresetCopy(int idx, IPreset& out) const;
  // Replaces a slot's chunk and name (cut to kMaxPresetNameBytes) and marks it initialised.
  bool SetPreset(int idx, const IByteChunk& chunk, const char* name);
  // Renames a slot, cut to kMaxPresetNameBytes.
  bool SetPresetName(int idx, const char* name);
  // Writes the current state (and optionally a new name) into the current slot.
  void ModifyCurrentPreset(const char* name = nullptr);
  // Restores a slot like a host state: reads its chunk (which reports every parameter with the
  // source "Preset"), makes it current and tells host and editor. With presetParamsOnly the
  // plug-in applies only the parameters its presets carry. False when nothing was applied.
  virtual bool RestorePreset(int idx, bool presetParamsOnly = false);

  // While one lives, a recall is the user's, started in the editor (a preset picked, reset or
  // loaded from a file): the notice after the recall tells the host each value that changed
  // since it began. Restores the host starts itself stay silent. UI thread; made before anything
  // changes. An inner one inside another does nothing.
  class EditorRecall
  {
  public:
    explicit EditorRecall(IPluginBase& plugin);
    ~EditorRecall();
    EditorRecall(const EditorRecall&) = delete;
    EditorRecall& operator=(const EditorRecall&) = delete;

  private:
    IPluginBase& mPlugin;
    bool mOwner;
  };

  // Editor: the default pushes every parameter's normalized value into the open editor's controls.
  void OnEditorOpen() override { PushAllParamsToUI(); }
  // Any thread. On the UI thread the open editor's controls take every value at once; elsewhere
  // the values wait for the next idle tick (controls are touched on the UI thread only).
  void PushAllParamsToUI();
  const IParam* GetParamForUI(int paramIdx) const override { return GetParam(paramIdx); }
  // A control's action id: a "UI" change, synchronously.
  void SendActionFromUI(int actionId) override { OnParamChange(actionId, kUI, -1); }

  // Configuration.
  const Config& GetConfig() const { return mConfig; }
  const char* GetPluginName() const { return mConfig.pluginName; }
  const char* GetProductName() const { return mConfig.productName; }
  const char* GetMfrName() const { return mConfig.mfrName; }
  int GetPluginVersion() const { return mConfig.vendorVersion; }
  int GetUniqueID() const { return mConfig.uniqueID; }
  int GetMfrID() const { return mConfig.mfrID; }

protected:
  // Hands a value to the editor at the next idle tick; the default drops it.
  virtual void QueueForUI(int /*paramIdx*/, double /*normalized*/) {}
  // The notice after a preset recall; each format layer has its own.
  virtual void OnPresetRecalled() {}
  // Reads a slot's chunk for RestorePreset; the default ignores presetParamsOnly.
  virtual StateReadResult ReadPresetChunk(const IByteChunk& chunk, int startPos, bool /*presetParamsOnly*/)
  {
    return ReadStateChunkChecked(chunk, startPos);
  }

  // In an editor recall on this thread: the parameters whose values differ from those the host
  // last heard of during it, which from now on count as heard. Empty otherwise.
  std::vector<int> TakeEditorRecallChanges();
  // In an editor recall on this thread: the host heard of this value outside the recall's notice.
  void NoteHostHeardDuringRecall(int paramIdx);

  std::vector<std::unique_ptr<IParam>> mParams;

private:
  // Set only while an editor recall runs, and only by its thread.
  std::atomic<std::thread::id> mRecallThread{};
  std::vector<double> mRecallKnown; // values the host knows, by index
  mutable std::mutex mPresetMutex;
  std::vector<IPreset> mPresets;
  std::atomic<int> mCurrentPresetIdx{0};
  Config mConfig;
};
} // namespace iplug
