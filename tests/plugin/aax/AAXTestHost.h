#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/formats/aax/AAX_Assert.h"
#include "platform/formats/aax/AAX_CEffectParameters.h"
#include "platform/formats/aax/AAX_ICollection.h"

namespace aaxtest
{
// Records every call a module makes while it describes itself, as one text line per call, in
// order, shared by the collection and every descriptor it made. A call whose name is in
// `failures` returns that result.
struct CallLog
{
  std::vector<std::string> lines;
  std::map<std::string, AAX_Result> failures;

  AAX_Result Record(const std::string& call, const std::string& args);
};

class RecordingComponent : public AAX_IComponentDescriptor
{
public:
  explicit RecordingComponent(CallLog& log) : mLog(log) {}
  AAX_Result AddProperty(AAX_EProperty property, int32_t value) override;
  AAX_Result AddMIDINode(AAX_EMIDINodeType type, const char* name, uint32_t channelMask) override;

private:
  CallLog& mLog;
};

class RecordingDescriptor : public AAX_IEffectDescriptor
{
public:
  explicit RecordingDescriptor(CallLog& log) : mLog(log) {}
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddProcPtr(AAX_CProcPtr proc, AAX_CProcPtrID id) override;

  // The callback registered under an id, or null.
  AAX_CProcPtr Proc(AAX_CProcPtrID id) const;

private:
  CallLog& mLog;
  std::vector<std::unique_ptr<RecordingComponent>> mComponents;
  std::map<int32_t, AAX_CProcPtr> mProcs;
};

class RecordingCollection : public AAX_ICollection
{
public:
  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  CallLog log;
  bool giveNoDescriptor = false;
  bool throwOnNewDescriptor = false;
  // The descriptor added with the effect, or null.
  RecordingDescriptor* effect = nullptr;

private:
  std::vector<std::unique_ptr<RecordingDescriptor>> mDescriptors;
};

// Collects the notes of failed assertions while installed.
class RecordingHostServices : public AAX_IHostServices
{
public:
  RecordingHostServices() { AAX_SetHostServices(this); }
  ~RecordingHostServices() override { AAX_SetHostServices(nullptr); }
  void HandleAssertFailure(const char*, int32_t, const char* note) override { notes.push_back(note); }

  std::vector<std::string> notes;
};

// Plays the host's side of one instance and records what the plug-in tells it.
class RecordingController : public AAX_IController
{
public:
  double GetSampleRate() const override { return rate; }
  AAX_EStemFormat GetInputStemFormat() const override { return stem; }
  AAX_EStemFormat GetOutputStemFormat() const override { return stem; }
  void SetSignalLatency(int32_t samples) override { latencies.push_back(samples); }
  void TouchParameter(const char*) override {}
  void ParameterChanged(const char* id, double v) override { changed.emplace_back(id, v); }
  void ReleaseParameter(const char*) override {}

  double rate = 48000.0;
  AAX_EStemFormat stem = AAX_eStemFormat_Stereo;
  std::vector<int> latencies;
  std::vector<std::pair<std::string, double>> changed;
};

// The call log of a successful description of this plug-in.
std::vector<std::string> ExpectedDescriptionLog();

// "KS75" for a packed four-character code.
std::string FourCCText(uint32_t code);
} // namespace aaxtest
