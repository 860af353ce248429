#pragma once

#include <string>

namespace os
{
// A dynamically loaded library, closed when the object goes.
class SharedLibrary
{
public:
  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;

  // False with Error() set when the library cannot be loaded.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return mHandle != nullptr; }

  // The address of an exported symbol, or null.
  void* FindSymbol(const char* name) const;

  const std::string& Error() const { return mError; }

private:
  void* mHandle = nullptr;
  std::string mError;
};
} // namespace os
