#include "platform/formats/aax/AAX_CEffectGUI_IPLUG.h"

#include <new>

#include "platform/formats/aax/IPlugAAX.h"

namespace iplug
{
AAX_IEffectGUI* AAX_CEffectGUI_IPLUG::Create() { return new (std::nothrow) AAX_CEffectGUI_IPLUG(); }

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG() { DeleteViewContents(); }

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_CEffectParameters* effect)
{
  mPlug = dynamic_cast<IPlugAAX*>(effect);
  return mPlug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateViewContents(void* parentWindow)
{
  if (!mPlug) return AAX_ERROR_NULL_OBJECT;
  if (mOpen) return AAX_SUCCESS;
  try
  {
    mOpen = mPlug->OpenWindow(parentWindow) != nullptr;
  }
  catch (...)
  {
    mPlug->CloseWindow();
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  return mOpen ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::DeleteViewContents()
{
  if (mPlug && mOpen)
  {
    mOpen = false;
    try
    {
      mPlug->CloseWindow();
    }
    catch (...)
    {
      return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
  }
  return AAX_SUCCESS;
}
} // namespace iplug
