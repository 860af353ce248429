#pragma once

#include <cairo.h>

#include "platform/iplug/graphics/IGraphicsResources.h"

namespace iplug::igraphics
{
// The cairo face of an embedded TrueType font, made once per process (one FreeType library,
// under a mutex) and never released: cairo caches faces beyond our objects and keeps pointers
// into the embedded bytes, which is why the library is never unloaded. Null when damaged.
cairo_font_face_t* FontFaceFor(const EmbeddedResource& resource);

// Sets up a context for text: font options that keep metrics independent of the draw scale.
void ApplyTextOptions(cairo_t* cr);
} // namespace iplug::igraphics
