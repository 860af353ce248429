#pragma once

#include <cstdint>

#include "platform/formats/aax/AAX_Assert.h"
#include "platform/formats/aax/AAX_ICollection.h"

// Version of these host interfaces; a host refuses a module that reports another.
constexpr uint64_t AAX_INTERFACE_VERSION = 0x0001'0000;

// The seven entry points of a module, looked up by name after loading. None lets an exception
// out; each returns AAX_SUCCESS or an error code.
extern "C"
{
  // Describes the module's effects to the host's collection.
  using ACFRegisterPluginProc = int32_t (*)(AAX_ICollection* collection);
  // The module registers no components of its own beyond the effects.
  using ACFRegisterComponentProc = int32_t (*)(AAX_ICollection* collection, uint32_t index);
  // Instances come from the registered creation callbacks; there are no class factories.
  using ACFGetClassFactoryProc = int32_t (*)(AAX_CTypeID classID, void** factory);
  // AAX_SUCCESS when no instance of the module is alive.
  using ACFCanUnloadNowProc = int32_t (*)();
  // Installs the host's services for the module's lifetime.
  using ACFStartupProc = int32_t (*)(AAX_IHostServices* services);
  using ACFShutdownProc = int32_t (*)();
  using ACFGetSDKVersionProc = int32_t (*)(uint64_t* version);
}
