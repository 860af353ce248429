#include "tests/support/DataHome.h"

// Plug-ins built by these tests never see the real home folder.
[[maybe_unused]] static const bool kDataHomeRegistered = testsupport::RegisterDataHomeEnvironment();
