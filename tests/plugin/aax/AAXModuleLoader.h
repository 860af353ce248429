#pragma once

#include "platform/formats/aax/AAX_Entry.h"
#include "platform/os/SharedLibrary.h"
#include "tests/plugin/aax/AAXTestHost.h"

namespace aaxtest
{
// Opens the built module as a host does and finds its seven entry points.
struct AAXModule
{
  bool Load(const char* path);

  os::SharedLibrary library;
  ACFRegisterPluginProc registerPlugin = nullptr;
  ACFRegisterComponentProc registerComponent = nullptr;
  ACFGetClassFactoryProc getClassFactory = nullptr;
  ACFCanUnloadNowProc canUnloadNow = nullptr;
  ACFStartupProc startup = nullptr;
  ACFShutdownProc shutdown = nullptr;
  ACFGetSDKVersionProc getSDKVersion = nullptr;
};
} // namespace aaxtest
