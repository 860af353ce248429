#pragma once

// The selectors that pick a value of an enumerated parameter from a menu of its display texts.
#include "editor/IBPopupMenuKS.h"
#include "editor/IVPopupMenuKS.h"
