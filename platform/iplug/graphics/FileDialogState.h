#pragma once

#include <string>

#include "platform/iplug/graphics/IGraphics.h"

namespace iplug::igraphics
{
// A file dialog on its way: what to do with its answer once it comes.
struct FileDialogState
{
  IGraphics::FileCompletion completion;
  std::string folder;
  std::string extension;
  bool save = false;
};
} // namespace iplug::igraphics
