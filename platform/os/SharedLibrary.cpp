#include "platform/os/SharedLibrary.h"

#include <dlfcn.h>

namespace os
{
SharedLibrary::~SharedLibrary() { Close(); }

bool SharedLibrary::Open(const std::string& path)
{
  Close();
  mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle)
  {
    const char* err = dlerror();
    mError = err ? err : "cannot open " + path;
    return false;
  }
  mError.clear();
  return true;
}

void SharedLibrary::Close()
{
  if (mHandle) dlclose(mHandle);
  mHandle = nullptr;
}

void* SharedLibrary::Symbol(const char* name) const
{
  if (!mHandle || !name) return nullptr;
  return dlsym(mHandle, name);
}
} // namespace os
