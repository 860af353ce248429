// The entry points of the AAX module: the only symbols it exports.

#include "platform/formats/aax/AAX_Entry.h"
#include "platform/formats/aax/AAX_Exports.h"
#include "platform/formats/aax/IPlugAAX.h"

// Makes each entry point visible from outside the module with unmangled C names, whatever the
// build's default symbol visibility is.
#define ACF_EXPORT extern "C" __attribute__((visibility("default")))

ACF_EXPORT int32_t ACFRegisterPlugin(AAX_ICollection* collection)
{
  // A null collection is refused before anything is described. Any exception from describing the
  // effects becomes an error code, so nothing thrown reaches the host.
  if (!collection) return AAX_ERROR_NULL_OBJECT;
  try
  {
    return DescribeAAXEffects(collection);
  }
  catch (...)
  {
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}

ACF_EXPORT int32_t ACFRegisterComponent(AAX_ICollection*, uint32_t) { return AAX_ERROR_UNIMPLEMENTED; }

ACF_EXPORT int32_t ACFGetClassFactory(AAX_CTypeID, void** factory)
{
  // The factory out-pointer is cleared before the refusal, so the host never reads a leftover
  // value.
  if (factory) *factory = nullptr;
  return AAX_ERROR_UNIMPLEMENTED;
}

// The module may be unloaded only once no IPlugAAX instance remains. Until then the host is told
// it is busy.
ACF_EXPORT int32_t ACFCanUnloadNow() { return iplug::IPlugAAX::NumInstances() == 0 ? AAX_SUCCESS : AAX_ERROR_PLUGIN_BUSY; }

ACF_EXPORT int32_t ACFStartup(AAX_IHostServices* services)
{
  AAX_SetHostServices(services);
  return AAX_SUCCESS;
}

ACF_EXPORT int32_t ACFShutdown()
{
  // Shutdown clears the host services that startup set.
  AAX_SetHostServices(nullptr);
  return AAX_SUCCESS;
}

ACF_EXPORT int32_t ACFGetSDKVersion(uint64_t* version)
{
  if (!version) return AAX_ERROR_NULL_OBJECT;
  *version = AAX_INTERFACE_VERSION;
  return AAX_SUCCESS;
}
