#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

namespace testsupport
{
// Points the per-user data folder at a fresh temporary folder for as long as it lives, so no
// test ever reads or writes the real home folder.
class ScopedDataHome
{
public:
  ScopedDataHome()
  {
    if (const char* old = std::getenv("XDG_DATA_HOME")) mOld = old;
    ::setenv("XDG_DATA_HOME", mFolder.Path().c_str(), 1);
  }
  ~ScopedDataHome()
  {
    if (mOld) ::setenv("XDG_DATA_HOME", mOld->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;

  std::string Path() const { return mFolder.Path(); }
  std::string DataFolder() const { return mFolder / "Ombrelnogpu"; }

private:
  TempFolder mFolder;
  std::optional<std::string> mOld;
};

// No per-user data folder at all, for as long as it lives.
class ScopedNoDataHome
{
public:
  ScopedNoDataHome()
  {
    for (size_t i = 0; i < 2; ++i)
    {
      if (const char* v = std::getenv(kNames[i])) mOld[i] = v;
      ::unsetenv(kNames[i]);
    }
  }
  ~ScopedNoDataHome()
  {
    for (size_t i = 0; i < 2; ++i)
      if (mOld[i]) ::setenv(kNames[i], mOld[i]->c_str(), 1);
  }
  ScopedNoDataHome(const ScopedNoDataHome&) = delete;
  ScopedNoDataHome& operator=(const ScopedNoDataHome&) = delete;

private:
  static constexpr const char* kNames[2] = {"XDG_DATA_HOME", "HOME"};
  std::optional<std::string> mOld[2];
};

// For a whole test program: every plug-in it constructs keeps its files in a temporary folder.
class DataHomeEnvironment : public ::testing::Environment
{
public:
  void SetUp() override { mHome = std::make_unique<ScopedDataHome>(); }
  void TearDown() override { mHome.reset(); }

private:
  std::unique_ptr<ScopedDataHome> mHome;
};

inline bool RegisterDataHomeEnvironment()
{
  ::testing::AddGlobalTestEnvironment(new DataHomeEnvironment);
  return true;
}
} // namespace testsupport
