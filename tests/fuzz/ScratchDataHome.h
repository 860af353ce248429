#pragma once
#include <cstdlib>

#include "tests/support/TempFolder.h"

// Plug-ins built by a fuzz target keep their folders in a scratch folder, never the real home.
// Call before the first plug-in is constructed; the folder goes when the process ends.
inline void UseScratchDataHome()
{
  static const testsupport::TempFolder home;
  ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
}
