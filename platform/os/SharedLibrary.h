#pragma once

#include <string>

namespace os
{
// A shared library opened at run time. Closing happens on destruction.
class SharedLibrary
{
public:
  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library, resolving all its symbols now; false (with LastError) when it cannot.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return mHandle != nullptr; }

  // The address of an exported symbol, or null.
  void* Symbol(const char* name) const;
  template <class F>
  F Function(const char* name) const
  {
    return reinterpret_cast<F>(Symbol(name));
  }

  const std::string& LastError() const { return mError; }

private:
  void* mHandle = nullptr;
  std::string mError;
};
} // namespace os
