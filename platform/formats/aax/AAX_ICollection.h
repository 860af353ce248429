#pragma once

#include "platform/formats/aax/AAX.h"

class AAX_CEffectParameters;

// Creation callbacks a module registers with its effect descriptor.
enum AAX_CProcPtrID : int32_t
{
  kAAX_ProcPtrID_Create_EffectParameters = 0,
  kAAX_ProcPtrID_Create_EffectGUI = 1,
};

// A callback of any kind; the host casts it back by its proc id before calling.
using AAX_CProcPtr = void (*)();
using AAX_CreateEffectParametersProc = AAX_CEffectParameters* (*)();

// Properties of one processing component (one channel configuration).
enum AAX_EProperty : int32_t
{
  AAX_eProperty_ManufacturerID = 1,
  AAX_eProperty_ProductID = 2,
  AAX_eProperty_PlugInID_Native = 3,
  AAX_eProperty_PlugInID_AudioSuite = 4,
  AAX_eProperty_InputStemFormat = 5,
  AAX_eProperty_OutputStemFormat = 6,
  AAX_eProperty_CanBypass = 7,
  AAX_eProperty_UsesTransport = 8,
};

enum AAX_EMIDINodeType : int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
};

// One processing component of an effect; owned by the effect descriptor that made it.
class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;
  virtual AAX_Result AddProperty(AAX_EProperty property, int32_t value) = 0;
  virtual AAX_Result AddMIDINode(AAX_EMIDINodeType type, const char* name, uint32_t channelMask) = 0;
};

// Describes one effect; owned by the collection that made it.
class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  // Null when the host cannot make one.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  virtual AAX_Result AddProcPtr(AAX_CProcPtr proc, AAX_CProcPtrID id) = 0;
};

// What the module registers with the host once per load.
class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;
  // Null when the host cannot make one.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};
