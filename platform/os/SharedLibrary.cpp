/*
 * Owns one dlopen handle per object: a move hands the handle over and nulls the source, while
 * Open, Close, move assignment and the destructor release any handle held.
 */
#include "platform/os/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace os
{
SharedLibrary::~SharedLibrary() { Close(); }

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
  : mHandle(std::exchange(other.mHandle, nullptr)), mError(std::move(other.mError))
{
}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
  if (this != &other)
  {
    Close();
    mHandle = std::exchange(other.mHandle, nullptr);
    mError = std::move(other.mError);
  }
  return *this;
}

bool SharedLibrary::Open(const std::string& path)
{
  Close();
  // RTLD_NOW resolves every symbol at load, so a missing one fails Open here rather than at a
  // first call.
  mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle)
  {
    const char* error = dlerror();
    mError = error ? error : "cannot load " + path;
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

void* SharedLibrary::FindSymbol(const char* name) const
{
  return mHandle && name ? dlsym(mHandle, name) : nullptr;
}
} // namespace os
