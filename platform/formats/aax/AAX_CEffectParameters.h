#pragma once

#include "platform/formats/aax/AAX.h"

// What the plug-in tells the host about one instance; the host hands it over at initialisation.
class AAX_IController
{
public:
  virtual ~AAX_IController() = default;
  virtual double GetSampleRate() const = 0;
  virtual AAX_EStemFormat GetInputStemFormat() const = 0;
  virtual AAX_EStemFormat GetOutputStemFormat() const = 0;

  virtual void SetSignalLatency(int32_t samples) = 0;
  // A parameter changed inside the plug-in (editor, preset recall, state restore).
  virtual void TouchParameter(const char* paramID) = 0;
  virtual void ParameterChanged(const char* paramID, double normalized) = 0;
  virtual void ReleaseParameter(const char* paramID) = 0;
};

// One effect instance as the host drives it. Deleting it through this interface destroys the
// instance. No call lets an exception out: failures come back as result codes.
class AAX_CEffectParameters
{
public:
  virtual ~AAX_CEffectParameters() = default;

  // Identifies the host, takes rate and channel layout from the controller and resets the
  // processor. The controller must outlive the instance.
  virtual AAX_Result Initialize(AAX_IController* controller) = 0;
  // The host's periodic call on its main thread.
  virtual AAX_Result TimerWakeup() = 0;

  // Parameters: ids "1" to the plug-in's count, then "Master Bypass".
  virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
  // Writes the zero-terminated id into a buffer of bufferSize bytes.
  virtual AAX_Result GetParameterIDFromIndex(int32_t index, char* buffer, int32_t bufferSize) const = 0;
  virtual AAX_Result GetParameterNormalizedValue(const char* paramID, double* value) const = 0;
  virtual AAX_Result SetParameterNormalizedValue(const char* paramID, double value) = 0;

  // Audio: nFrames frames of the initialised channel layout; in place is allowed.
  virtual AAX_Result RenderAudio(const float* const* inputs, float* const* outputs, int32_t nFrames) = 0;
  virtual AAX_Result RenderAudio(const double* const* inputs, double* const* outputs, int32_t nFrames) = 0;
  virtual AAX_Result GetSignalLatency(int32_t* samples) const = 0;

  // State.
  virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const = 0;
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const = 0;
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const = 0;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) const = 0;
};
