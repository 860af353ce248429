#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/Clipper.h"
#include "engine/DelayLine.h"
#include "engine/FilterBand.h"
#include "engine/LevelEnvelope.h"
#include "engine/LevelMeter.h"
#include "engine/Oversampler.h"
#include "engine/Saturator.h"

#include "platform/os/Locks.h"
#include "plugin/Config.h"
#include "plugin/ICMessageBox.h"
#include "plugin/HostId.h"
#include "plugin/IExtPDCHandler.h"
#include "plugin/Mirror.h"
#include "plugin/Parameters.h"
#include "plugin/PluginFormat.h"
#include "plugin/ShapeLinearCustom.h"
#include "plugin/persistence/FactoryPresets.h"
#include "plugin/persistence/IMPlugPaths.h"
#include "plugin/persistence/IPresetLibrary.h"
#include "plugin/persistence/IXMLParameters.h"
#include "plugin/persistence/IXMLPreset.h"
#include "plugin/persistence/StateBlockCheck.h"

// The editor controls of one needle meter.
struct MeterControlIdx
{
  int32_t mFace = -1;
  int32_t mOffFace = -1;
  int32_t mNeedle = -1;
  int32_t mPeakNeedle = -1;
  int32_t mLamp = -1;
  int32_t mHeldText = -1;
  int32_t mRefText = -1;
  int32_t mMaxText = -1;
};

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
  // The two editor callbacks: make the graphics object, lay out the controls.
  void InstallEditorFactories();
  void OnEditorOpen() override;
  void OnEditorClose() override;
  iplug::igraphics::IGraphics* GetOpenUI() const;

  // Parameters.
  double FixedGUIScaleToScale(int choice) const;
  bool IsStereoOutput() const;

  double GetTailSize() const override { return 0.0; }

  // Parameter changes, reset and idle time.
  void OnParamChange(int paramIdx, iplug::EParamSource source, int sampleOffset) override;
  void OnProcessorReset() override;
  void OnIdleTick() override;
  // A first editor opens at GUI Scale.
  double GetEditorOpenScale() const override { return mGUIScale.Get(); }
  int AutoSwitchOnSection(int editedIdx, Mirror<int>& mirror, int switchIdx, int onValue);
  void SetIntParamIfChanged(int paramIdx, int value);
  void SetParamIfChanged(int paramIdx, double value, bool normalized);
  // The parameter's value, truncated, into an int mirror when it differs; then the control sync,
  // whether or not it did.
  void SyncIntParamMirror(int paramIdx, Mirror<int>& mirror);

  // What the plug-in core asks of the editor; UI thread only.
  void SyncEditorControls();
  void UpdateMeterDisplay();
  void ShowAboutBox();
  bool OpenVersionCheckPage(const char* pluginName, const char* version, const char* makerAddress);
  void ShowMessageBox(const std::string& text, const std::string& caption);

  // Audio engine. InitDsp prepares every engine object for mLastSampleRate, mLastBlockSize and
  // the oversampling choice and returns the new latency: it builds what allocates without
  // mProcessLock and swaps it in under the lock (Reconfigure). It and the two set-ups below take
  // the lock themselves, so none of them ever overlaps a block.
  int InitDsp();
  // Both clippers from the ceiling mirror.
  void SetupClippers();
  // Both saturators from the saturation mirrors.
  void UpdateSaturationParams();
  int GetOversamplingLatency() const;
  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override;

  // Host state: one RIFF-style block around the preset document.
  bool WriteStateChunk(iplug::IByteChunk& chunk) override;
  int ReadStateChunk(const iplug::IByteChunk& chunk, int startPos) override;
  StateReadResult ReadStateChunkChecked(const iplug::IByteChunk& chunk, int startPos) override;
  int CheckStateChunk(const iplug::IByteChunk& chunk, int startPos) const override
  {
    return CheckStateBlock(chunk, startPos);
  }
  // A preset slot's block; with presetParamsOnly only the table's parameters are applied.
  StateReadResult ReadPresetChunk(const iplug::IByteChunk& chunk, int startPos, bool presetParamsOnly) override;

  // Preset store.
  void MakeFactoryPresets();
  void FillXMLPresetFromNamedParams(iplug::IPreset& record, const char* name, std::span<const FactoryParamValue> pairs);
  void MakeXMLPresetFromNamedParams(const char* name, std::span<const FactoryParamValue> pairs);
  void FillXMLPresetFromFile(iplug::IPreset* record, const std::string& path, bool tableOnly);
  void CopyPresetToSlot(const iplug::IPreset& record, int slot);
  // Rebuilds the user presets from the preset files of the data folder. UI thread.
  void RescanUserPresets();

  // --- state of the instance (declaration order is destruction order reversed) ---
  // Written by reconfigurations only (under mReconfigureLock), read by them without mProcessLock.
  std::atomic<double> mLastSampleRate{0.0};
  std::atomic<int> mLastBlockSize{0};
  std::atomic<int> mProcessingLatency{0};
  RequestFlag mAboutRequested;
  RequestFlag mUpdateCheckRequested;
  os::RecursiveLock mProcessLock;
  // Serialises the reconfigurations (Reconfigure); the audio thread never takes it. Taken before
  // mProcessLock, never while holding it.
  std::recursive_mutex mReconfigureLock;
  RequestFlag mMeterRefresh;
  RequestFlag mResizePending;
  // GUI Scale changed while no editor was open; cleared when the editor is resized to it.
  std::atomic<bool> mScaleSetWhileClosed{false};
  // Editor work asked for off the UI thread, served by the next idle tick.
  RequestFlag mSyncPending;
  RequestFlag mTooltipsPending;
  // The host-bypass flag as the idle tick last saw it.
  std::atomic<bool> mLastHostBypass{false};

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

  // Built with the object and never configured or run.
  std::array<FilterBankSection, 12> mFilterSections;

  ShapeLinearCustom mVUNeedleShape;

  // Meter refresh interval in frames at the processing rate, and the frame counter.
  struct MeterInterval
  {
    int mInterval = 0;
    int mCounter = 0;
  } mMeterInterval;

  // Editor control indices, filled by the layout; UI thread only.
  int mClipLedIdx = -1;
  std::array<MeterControlIdx, 2> mMeterCtrls{};
  std::vector<int> mKnobControls;
  int mUpdateControlIdx = -1;

  Oversampler mOversampler;
  // Left (or mono) and right.
  std::array<Clipper, 2> mClippers;
  // Cross-fade towards the dry input while the plug-in's own bypass is on: state 0 is fully
  // processed, 1 fully dry. After a set-up the first block starts at its target, so a state that
  // arrives bypassed (session, preset, default preset) is dry from the first sample; only a
  // switch while blocks run fades.
  struct BypassFade
  {
    double mCoef = 0.0;
    double mState = 0.0;
    bool mStartAtTarget = true;
  } mBypassFade;
  std::array<Saturator, 2> mSaturators;
  // Kept in step with the latency; processing never reads them.
  std::array<DelayLine, 2> mLatencyDelays;
  // Input left, input right, output left, output right.
  std::array<LevelMeter, 4> mMeters;
  // Inverted envelope of the clip gain ratio: the clip LED.
  LevelEnvelope mClipEnvelope;
  // Working rows of the chain: frames go through it in pieces of this length.
  static constexpr int kChainPiece = Saturator::kMaxBlock;
  struct ChainScratch
  {
    std::array<double, kChainPiece> l, r, dryL, dryR, fade, part, ratio;
  } mChainScratch;

  std::vector<std::unique_ptr<iplug::IParam>> mGUIOnlyParams;
  int mGUIOnlyParamBase = -1;
  bool mLayoutDone = false;

  IPresetLibrary mPresetLibrary;
  std::atomic<bool> mUIOpen{false};

protected:
  // The framework's host setter asks here which host a product name stands for.
  int LookUpHostId(const char* productName) const override { return IdentifyHost(productName); }

private:
  void HandleParameter(int idx, iplug::EParamSource source);
  void HandleAction(int id);
  void HandlePresetAction(int id);
  bool RefreshSaturationMirrors();
  void RunLatencyTail();
  // The editor when it is open and this is the UI thread, else null.
  iplug::igraphics::IGraphics* EditorOpenHere() const;
  void RequestEditorWork(RequestFlag& flag);
  void ServeEditorRequests();
  // GUI Scale's value becomes the editor's scale at the next idle tick.
  void AdoptGUIScale(double scale);

  // The six sample pointers of one block: input, dry input and output, left and right.
  struct ChannelPointers
  {
    double* inL;
    double* inR;
    double* dryL;
    double* dryR;
    double* outL;
    double* outR;
  };

  void PushLatencyAtBlockStart();
  // One piece of at most the set-up block size through the resamplers and the chain.
  void ProcessOversampled(double** inputs, double** outputs, int nFrames, int nProc, int nOut);
  void ProcessFrames(double** inputs, double** outputs, int nFrames, int nProc, int nOut);
  static ChannelPointers MapChannelPointers(double** inputs, double** outputs, int nProc, int nOut);
  // The engine over n <= kChainPiece frames in place, one stage after the other.
  void ProcessEngine(double* l, double* r, int n, double gainIn, double gainOut, bool stereo);
  void Saturate(double* l, double* r, int n, bool stereo);
  static void ApplyGain(double* l, double* r, int n, double gain);
  void Clip(double* l, double* r, int n, bool stereo);
  void Monitor(double* l, double* r, int n);

  // One reconfiguration of the engine. prepare() builds, without mProcessLock, everything that
  // allocates and returns it owned (a unique_ptr). apply(prepared) runs under the lock: it checks
  // that the settings the preparation was made for still hold and swaps it in (pointers and small
  // values only), or returns false to have it built again. The replaced buffers, now in the
  // prepared object, are freed after the lock is released. mReconfigureLock keeps two
  // reconfigurations from interleaving.
  template <class Prepare, class Apply>
  void Reconfigure(Prepare&& prepare, Apply&& apply)
  {
    const std::lock_guard<std::recursive_mutex> serial(mReconfigureLock);
    for (;;)
    {
      const auto prepared = prepare();
      const os::LockGuard lock(mProcessLock);
      if (apply(*prepared)) return;
    }
  }

  // What a DSP set-up is built for, and what it allocates.
  struct DspSettings
  {
    double rate = 0.0;
    int block = 0;
    int factor = 1;
    int meterType = 0;
    bool operator==(const DspSettings&) const = default;
  };
  struct PreparedDsp
  {
    DspSettings settings;
    // A new resampler set when the rate or block size changed; otherwise the running set only
    // switches its factor.
    bool newOversampler = false;
    Oversampler oversampler;
    std::array<LevelMeterSetup, 4> meters;
    std::array<DelayLine, 2> latencyDelays;
  };
  DspSettings CurrentDspSettings() const;
  std::unique_ptr<PreparedDsp> PrepareDsp(const DspSettings& settings);
  bool ApplyDsp(PreparedDsp& prepared);

  // The level meters' part of the engine.
  void FeedInputMeters(const double* l, const double* r, int n, bool stereo);
  void FeedOutputMeters(const double* l, const double* r, int n, bool stereo);
  void FeedMeterPair(LevelMeter& first, LevelMeter& second, const double* l, const double* r, int n, bool stereo);
  // New meters of a type, built without the lock and swapped in.
  void ChangeMeterType(int meterType);
  // The rate the engine runs at: the host's rate times the oversampling factor.
  double ProcessingRate() const;
  // Fresh meters of the current type: a cleared measurement, held value and envelope.
  void ResetMeters();

  // Mirrors back to their initial values, before DefineParameters takes its defaults from them.
  void InitMirrors();
  void DefineParameters();
  void DefineGUIOnlyParameters();
  void AddNeedlePoints();
  StateReadResult ReadStateBlock(const iplug::IByteChunk& chunk, int startPos, bool presetParamsOnly);
  // Steps shared by every record builder: unset entries take their defaults, then the block.
  void FillXMLPresetFromValues(iplug::IPreset& record, std::span<double, kNumParams> values);
};

// Creates one instance under the process-wide creation lock; null when none could be made.
Ombrelnogpu* CreatePluginInstance(const iplug::InstanceInfo& info);
