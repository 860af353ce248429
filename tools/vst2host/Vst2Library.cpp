/*
 * Loads a shared library and resolves its VST 2 entry point. Load fails and closes the library
 * again when the default entry is missing.
 */
#include "tools/vst2host/Vst2Library.h"

namespace vst2host
{
bool Vst2Library::Load(const std::string& path)
{
  if (!mLibrary.Open(path))
  {
    mError = mLibrary.Error();
    return false;
  }
  if (!GetEntry())
  {
    mError = path + " exports no VSTPluginMain";
    mLibrary.Close();
    return false;
  }
  // A successful load clears any error from an earlier attempt.
  mError.clear();
  return true;
}

Vst2Library::Entry Vst2Library::GetEntry(const char* name) const
{
  return reinterpret_cast<Entry>(mLibrary.FindSymbol(name));
}
} // namespace vst2host
