#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/IEditorDelegate.h"
#include "platform/iplug/IPlugConstants.h"
#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/IPlugStructs.h"

namespace iplug
{
// Parameters, preset slots and state: the part of the framework every format shares.
class IPluginBase : public IEditorDelegate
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

  // The same read, also telling whether the state was applied: a reader may step over a block
  // it rejected and still return a valid position. The format layers and the preset restore
  // use this one so that a rejected state is never reported to the host as restored.
  struct StateReadResult
  {
    int pos = -1;
    bool applied = false;
  };
  virtual StateReadResult ReadStateChunkChecked(const IByteChunk& chunk, int startPos);

  // Preset slots.
  int NPresets() const { return static_cast<int>(mPresets.size()); }
  IPreset* GetPreset(int idx) { return idx >= 0 && idx < NPresets() ? &mPresets[idx] : nullptr; }
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx; }
  const char* GetPresetName(int idx) const;
  // Writes the current state (and optionally a new name) into the current slot.
  void ModifyCurrentPreset(const char* name = nullptr);
  // Restores a slot like a host state: reads its chunk (which reports every parameter with the
  // source "Preset"), makes it current and tells host and editor. False when nothing was applied.
  virtual bool RestorePreset(int idx);

  // Editor: the default pushes every parameter's normalized value into the open editor's controls.
  void OnEditorOpen() override { PushAllParamsToUI(); }
  void PushAllParamsToUI();

  // Configuration.
  const Config& GetConfig() const { return mConfig; }
  const char* GetPluginName() const { return mConfig.pluginName; }
  const char* GetProductName() const { return mConfig.productName; }
  const char* GetMfrName() const { return mConfig.mfrName; }
  int GetPluginVersion() const { return mConfig.vendorVersion; }
  int GetUniqueID() const { return mConfig.uniqueID; }
  int GetMfrID() const { return mConfig.mfrID; }

protected:
  // The notice after a preset recall; each format layer has its own.
  virtual void OnPresetRecalled() {}

  std::vector<std::unique_ptr<IParam>> mParams;
  std::vector<IPreset> mPresets;
  int mCurrentPresetIdx = 0;

private:
  Config mConfig;
};
} // namespace iplug
