#pragma once

#include "platform/formats/aax/AAX_IEffectGUI.h"

namespace iplug
{
class IPlugAAX;

// Opens and closes the framework's editor of an IPlugAAX instance for the host.
class AAX_CEffectGUI_IPLUG : public AAX_IEffectGUI
{
public:
  // The GUI creation callback; null when no object could be made.
  static AAX_IEffectGUI* Create();

  ~AAX_CEffectGUI_IPLUG() override;
  AAX_Result Initialize(AAX_CEffectParameters* effect) override;
  AAX_Result CreateViewContents(void* parentWindow) override;
  AAX_Result DeleteViewContents() override;
  AAX_Result GetViewSize(int32_t* width, int32_t* height) const override;

private:
  IPlugAAX* mPlug = nullptr;
  bool mOpen = false;
};
} // namespace iplug
