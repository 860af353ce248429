#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/formats/aax/AAX_CIPlugParameters.h"
#include "platform/iplug/IPlugAPIBase.h"

namespace iplug
{
// The AAX format class: speaks the host's effect-parameters interface for one plug-in instance.
// Host parameters are "1" to NParams() (index + 1) and "Master Bypass"; the state is one chunk,
// index 0, with the plug-in's unique id.
class IPlugAAX : public IPlugAPIBase, public AAX_CIPlugParameters
{
public:
  static constexpr const char* kBypassParamID = "Master Bypass";
  // The name every AAX host is known by.
  static constexpr const char* kHostName = "ProTools";

  IPlugAAX(const InstanceInfo& info, const Config& config);
  ~IPlugAAX() override;

  // Instances alive in this module.
  static int NumInstances();

  AAX_Result Initialize(AAX_IController* controller) override;
  AAX_Result TimerWakeup() override;

  AAX_Result GetNumberOfParameters(int32_t* count) const override;
  AAX_Result GetParameterIDFromIndex(int32_t index, char* buffer, int32_t bufferSize) const override;
  AAX_Result GetParameterNormalizedValue(const char* paramID, double* value) const override;
  AAX_Result SetParameterNormalizedValue(const char* paramID, double value) override;

  AAX_Result RenderAudio(const float* const* inputs, float* const* outputs, int32_t nFrames) override;
  AAX_Result RenderAudio(const double* const* inputs, double* const* outputs, int32_t nFrames) override;
  AAX_Result GetSignalLatency(int32_t* samples) const override;

  AAX_Result GetNumberOfChunks(int32_t* count) const override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) const override;

protected:
  // AAX: every parameter goes again to the host and to OnParamChange as a "UI" change.
  void OnPresetRecalled() override;

private:
  // Forwards what the framework tells the host to the controller.
  class ControllerCallbacks : public IHostCallbacks
  {
  public:
    explicit ControllerCallbacks(IPlugAAX& plug) : mPlug(plug) {}
    void BeginInformHostOfParamChange(int paramIdx) override;
    void InformHostOfParamChange(int paramIdx, double normalized) override;
    void EndInformHostOfParamChange(int paramIdx) override;
    void InformHostOfLatency(int samples) override;

  private:
    IPlugAAX& mPlug;
  };

  // Plug-in parameter index for a host id; NParams() for "Master Bypass"; -1 for anything else.
  int ParamIdxFromID(const char* paramID) const;
  const char* ParamID(int paramIdx) const;
  AAX_IController* Controller() const { return mController.load(std::memory_order_acquire); }
  // Writes the state into an empty chunk; false when the plug-in could not.
  bool WriteChunkForHost(IByteChunk& chunk) const;
  // Runs on the audio thread when a block is longer than the block size.
  void GrowBlockSize(int nFrames);
  void EnsureScratch(int nFrames);
  AAX_Result Render(double** inputs, double** outputs, int nFrames);

  ControllerCallbacks mCallbacks{*this};
  std::atomic<AAX_IController*> mController{nullptr};
  std::vector<std::string> mParamIDs;
  bool mStartReportDone = false;

  // Audio-thread buffers: float conversion and the missing second channel.
  std::vector<double> mScratch[4];
};
} // namespace iplug
