#pragma once

#include "platform/formats/aax/AAX.h"

class AAX_CEffectParameters;

// The editor of one effect instance as the host drives it.
class AAX_IEffectGUI
{
public:
  virtual ~AAX_IEffectGUI() = default;
  // The instance whose editor this is; it must outlive the GUI object.
  virtual AAX_Result Initialize(AAX_CEffectParameters* effect) = 0;
  // On Linux parentWindow is an X11 window id.
  virtual AAX_Result CreateViewContents(void* parentWindow) = 0;
  virtual AAX_Result DeleteViewContents() = 0;
  // The view's size in window pixels: the open editor's, else the one it would open at.
  virtual AAX_Result GetViewSize(int32_t* width, int32_t* height) const = 0;
};

using AAX_CreateEffectGUIProc = AAX_IEffectGUI* (*)();
