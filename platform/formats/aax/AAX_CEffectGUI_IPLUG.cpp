/*
 * Bridges the host's editor calls to an IPlugAAX instance: Initialize finds the instance,
 * CreateViewContents opens its window, GetViewSize asks its size and DeleteViewContents closes it.
 * mOpen records whether a window is open, so closing happens at most once, the destructor
 * included.
 */
#include "platform/formats/aax/AAX_CEffectGUI_IPLUG.h"

#include <new>

#include "platform/formats/aax/IPlugAAX.h"

namespace iplug
{
AAX_IEffectGUI* AAX_CEffectGUI_IPLUG::Create() { return new (std::nothrow) AAX_CEffectGUI_IPLUG(); }

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG() { DeleteViewContents(); }

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_CEffectParameters* effect)
{
  // Any effect that is not an IPlugAAX leaves mPlug null, and every later call then returns
  // AAX_ERROR_NULL_OBJECT.
  mPlug = dynamic_cast<IPlugAAX*>(effect);
  return mPlug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateViewContents(void* parentWindow)
{
  if (!mPlug) return AAX_ERROR_NULL_OBJECT;
  if (!parentWindow || !mPlug->HasUI()) return AAX_ERROR_NULL_OBJECT;
  try
  {
    // A second call moves the editor: the delegate closes the open one and opens anew.
    mOpen = mPlug->OpenWindow(parentWindow) != nullptr;
  }
  catch (...)
  {
    // A throw part way through opening may leave a window behind, so it is closed before the
    // failure is reported.
    mPlug->CloseWindow();
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  return mOpen ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(int32_t* width, int32_t* height) const
{
  if (!mPlug || !width || !height) return AAX_ERROR_NULL_OBJECT;
  try
  {
    int w = 0, h = 0;
    mPlug->EditorWindowSize(w, h);
    *width = w;
    *height = h;
  }
  catch (...)
  {
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::DeleteViewContents()
{
  if (mPlug && mOpen)
  {
    // Cleared before closing, so a close that throws is not tried again by the destructor.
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
