#pragma once

#include <cstdint>

#include "platform/iplug/graphics/IGraphicsStructs.h"

namespace iplug
{
// A host's editor key (key down/up: index the character, value the virtual key, opt the
// modifier bits) as the editor's key press; EKey::None for keys the editor never uses.
igraphics::IKeyPress KeyFromHost(int32_t character, intptr_t virtualKey, float modifiers);
} // namespace iplug
