/*
 * Fills an AAXModule the way a host would: it opens the shared library at the path, then looks up
 * each of the seven ACF entry points by its exported name. Load returns true only when the library
 * opens and every lookup is non-null.
 */
#include "tests/plugin/aax/AAXModuleLoader.h"

namespace aaxtest
{
bool AAXModule::Load(const char* path)
{
  // If the open fails, every entry point stays null. A later failed lookup leaves the ones found
  // before it set.
  if (!library.Open(path)) return false;
  registerPlugin = reinterpret_cast<ACFRegisterPluginProc>(library.FindSymbol("ACFRegisterPlugin"));
  registerComponent = reinterpret_cast<ACFRegisterComponentProc>(library.FindSymbol("ACFRegisterComponent"));
  getClassFactory = reinterpret_cast<ACFGetClassFactoryProc>(library.FindSymbol("ACFGetClassFactory"));
  canUnloadNow = reinterpret_cast<ACFCanUnloadNowProc>(library.FindSymbol("ACFCanUnloadNow"));
  startup = reinterpret_cast<ACFStartupProc>(library.FindSymbol("ACFStartup"));
  shutdown = reinterpret_cast<ACFShutdownProc>(library.FindSymbol("ACFShutdown"));
  getSDKVersion = reinterpret_cast<ACFGetSDKVersionProc>(library.FindSymbol("ACFGetSDKVersion"));
  return registerPlugin && registerComponent && getClassFactory && canUnloadNow && startup && shutdown &&
         getSDKVersion;
}
} // namespace aaxtest
