#pragma once

#include "platform/iplug/graphics/IGraphicsResources.h"

namespace ombrelnogpu
{
// The editor's bitmaps ("BG_DEFAULT@2X.PNG", ...) and fonts ("ROBOTO-REGULAR.TTF", "VERDANA.TTF",
// "VERDANAB.TTF"), embedded in this library.
const iplug::igraphics::ResourceTable& EmbeddedResources();
} // namespace ombrelnogpu
