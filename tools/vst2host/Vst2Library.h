#pragma once

#include <string>

#include "platform/formats/vst2/VstAbi.h"
#include "platform/os/SharedLibrary.h"

namespace vst2host
{
// A VST 2 library on disk, loaded as a host loads it: by path, through its exported entry.
class Vst2Library
{
public:
  using Entry = vst2::AEffect* (*)(vst2::HostCallback);

  // False with Error() set when the library or its entry point is missing.
  bool Load(const std::string& path);
  const std::string& Error() const { return mError; }

  // The entry point a host uses: "VSTPluginMain", or the older "main".
  Entry GetEntry(const char* name = "VSTPluginMain") const;

private:
  os::SharedLibrary mLibrary;
  std::string mError;
};
} // namespace vst2host
