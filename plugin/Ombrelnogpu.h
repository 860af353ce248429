#pragma once

#include <memory>
#include <vector>

#include "platform/os/Locks.h"
#include "plugin/Config.h"
#include "plugin/ICMessageBox.h"
#include "plugin/HostId.h"
#include "plugin/IExtPDCHandler.h"
#include "plugin/Mirror.h"
#include "plugin/Parameters.h"
#include "plugin/PluginFormat.h"
#include "plugin/ShapeLinearCustom.h"
#include "plugin/persistence/IMPlugPaths.h"
#include "plugin/persistence/IXMLParameters.h"
#include "plugin/persistence/IXMLPreset.h"

// One plug-in instance.
class Ombrelnogpu : public PluginFormatBase,
                    public IMPlugPaths,
                    public IExtPDCHandler,
                    public IXMLPreset,
                    public IXMLParameters,
                    public ICMessageBox
{
public:
  explicit Ombrelnogpu(const iplug::InstanceInfo& info);
  ~Ombrelnogpu() override;

  // Editor hooks.
  void OnEditorOpen() override;
  void OnEditorClose() override;
  iplug::IGraphics* GetOpenUI() const;

  // Parameters.
  double FixedGUIScaleToScale(int choice) const;
  bool IsStereoOutput() const;

  double GetTailSize() const override { return 0.0; }

  // Host state: one RIFF-style block around the preset document.
  bool WriteStateChunk(iplug::IByteChunk& chunk) override;
  int ReadStateChunk(const iplug::IByteChunk& chunk, int startPos) override;
  StateReadResult ReadStateChunkChecked(const iplug::IByteChunk& chunk, int startPos) override;

  // --- state of the instance (declaration order is destruction order reversed) ---
  double mLastSampleRate = 0.0;
  int mLastBlockSize = 0;
  std::atomic<int> mProcessingLatency{0};
  RequestFlag mAboutRequested;
  RequestFlag mUpdateCheckRequested;
  os::RecursiveLock mProcessLock;
  RequestFlag mMeterRefresh;
  RequestFlag mResizePending;

  // Parameter mirrors. Three get their defaults here, the others when the constructor reaches them.
  Mirror<double> mGUIScale{1.0};
  Mirror<int> mTooltips{1};
  Mirror<int> mOSMode;
  Mirror<int> mBypass;
  Mirror<int> mClipOn;
  Mirror<double> mClipCeiling;
  Mirror<int> mMeterDisplayMode;
  Mirror<int> mMeterMode;
  Mirror<double> mRefVU;
  Mirror<double> mRefEBUSL;
  Mirror<double> mRefEBUML;
  Mirror<double> mRefRMS;
  Mirror<double> mRefPEAK;
  Mirror<int> mMonMode;
  Mirror<int> mMonInplace;
  Mirror<int> mSatOn;
  Mirror<int> mSatProcMode;
  Mirror<int> mSatMode;
  Mirror<int> mSatStages;
  Mirror<double> mSatDriveEven;
  Mirror<double> mSatDriveOdd;
  Mirror<double> mSatFluctuation;
  Mirror<int> mHideKnobText;
  Mirror<double> mInputTrim;
  Mirror<double> mOutputTrim;
  Mirror<int> mForceMono;
  Mirror<int> mLinkTrim;
  Mirror<int> mOnlineUpdateCheck{1};
  Mirror<int> mClipPosition;
  Mirror<double> mMix;

  ShapeLinearCustom mVUNeedleShape;

  // Meter refresh interval in frames at the processing rate, and the frame counter.
  struct MeterInterval
  {
    int mInterval = 0;
    int mCounter = 0;
  } mMeterInterval;

  // Editor control indices, filled by the layout.
  int mClipLedIdx = -1;
  std::vector<int> mKnobControls;
  int mUpdateControlIdx = -1;

  std::vector<std::unique_ptr<iplug::IParam>> mGUIOnlyParams;
  int mGUIOnlyParamBase = -1;
  bool mLayoutDone = false;

  // What a state restore applies: everything, or, while mPresetParamsOnly is set (a recall from
  // the preset menu), only the parameters of mPresetParams. The preset store's fields.
  struct PresetRestoreMode
  {
    bool mPresetParamsOnly = false;
    const PresetParamInfo* mPresetParams = kPresetParamTable;
  } mPresetLibrary;
  std::atomic<bool> mUIOpen{false};

protected:
  // The framework's host setter asks here which host a product name stands for.
  int LookUpHostId(const char* productName) const override { return IdentifyHost(productName); }

private:
  // Mirrors back to their initial values, before DefineParameters takes its defaults from them.
  void InitMirrors();
  void DefineParameters();
  void DefineGUIOnlyParameters();
  void AddNeedlePoints();
};

// Creates one instance under the process-wide creation lock; null when none could be made.
Ombrelnogpu* CreatePluginInstance(const iplug::InstanceInfo& info);
