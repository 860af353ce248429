#include "tests/plugin/aax/AAXModuleLoader.h"

namespace aaxtest
{
bool AAXModule::Load(const char* path)
{
  if (!library.Open(path)) return false;
  registerPlugin = library.Function<ACFRegisterPluginProc>("ACFRegisterPlugin");
  registerComponent = library.Function<ACFRegisterComponentProc>("ACFRegisterComponent");
  getClassFactory = library.Function<ACFGetClassFactoryProc>("ACFGetClassFactory");
  canUnloadNow = library.Function<ACFCanUnloadNowProc>("ACFCanUnloadNow");
  startup = library.Function<ACFStartupProc>("ACFStartup");
  shutdown = library.Function<ACFShutdownProc>("ACFShutdown");
  getSDKVersion = library.Function<ACFGetSDKVersionProc>("ACFGetSDKVersion");
  return registerPlugin && registerComponent && getClassFactory && canUnloadNow && startup && shutdown &&
         getSDKVersion;
}
} // namespace aaxtest
