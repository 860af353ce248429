#pragma once

#include "platform/iplug/graphics/IGraphicsStructs.h"

// How a text selector draws its optional background. A constant: nothing runs at library load,
// so no other file's initialisation order can leave it empty.
struct PopupMenuStyle
{
  bool mFlag1 = true;
  bool mFlag2 = true;
  bool mDrawFrame = true;
  bool mFlag4 = false;
  float mCornerRadius = 0.f;
  float mFrameWidth = 1.f;
  iplug::igraphics::IColor mColor = iplug::igraphics::COLOR_BLACK;
  iplug::igraphics::IColor mFrameColor = iplug::igraphics::COLOR_LIGHT_GRAY;
  iplug::igraphics::IText mText = iplug::igraphics::kDefaultValueText;
  iplug::igraphics::IText mEntryText = iplug::igraphics::kDefaultValueText;
};

inline constexpr PopupMenuStyle kDefaultPopupMenuStyle{};
