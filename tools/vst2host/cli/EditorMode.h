#pragma once

#include "tools/vst2host/Vst2Library.h"

namespace vst2host
{
// vst2host editor LIB [--host NAME] [--state FILE] [--script FILE] [--no-idle] [--no-size-window]
//                     [--destroy-parent-first] [--save-state FILE] [--screenshot FILE]
// argv[first] is the first option. Exit 0 only when every expectation held and no X error came.
int EditorMode(const Vst2Library& library, int argc, char** argv, int first);
} // namespace vst2host
