#pragma once

#include <string>

#include "platform/iplug/graphics/IControl.h"

// Invisible controls: click areas that send an editor action, link areas, and the controls of
// parameters that have no visible one. None draws anything.

class IVClickControlHiddenKS : public iplug::igraphics::IControl
{
public:
  IVClickControlHiddenKS(const iplug::igraphics::IRECT& bounds, int actionId)
    : IControl(bounds), mActionId(actionId)
  {
  }

  // Sends the action when it is >= 0. A double click's second press reaches the default
  // double click, which does nothing without a parameter.
  void OnPress(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnRelease(float, float, const iplug::igraphics::IMouseMod&) override {}
  void Paint(iplug::igraphics::IGraphics&) override {}

  int GetActionId() const { return mActionId; }

private:
  int mActionId;
};

class IVHiddenURLControl : public iplug::igraphics::IControl
{
public:
  IVHiddenURLControl(const iplug::igraphics::IRECT& bounds, const char* url) : IControl(bounds), mURL(url ? url : "")
  {
  }

  // Opens the address through the editor's link opener; a failure is dropped.
  void OnPress(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Paint(iplug::igraphics::IGraphics&) override {}

  const std::string& GetURL() const { return mURL; }

private:
  std::string mURL;
};

// Bound to a parameter, never hit (its rectangle is empty), draws nothing.
class IVParameterControlHiddenKS : public iplug::igraphics::IControl
{
public:
  explicit IVParameterControlHiddenKS(int paramIdx) : IControl(iplug::igraphics::IRECT(), paramIdx) {}

  void Paint(iplug::igraphics::IGraphics&) override {}
};
