#pragma once

#include <string>

#include "platform/iplug/graphics/IControl.h"

// Invisible controls: click areas that send an editor action, link areas, and the controls of
// parameters that have no visible one.

class IVClickControlHiddenKS : public iplug::igraphics::IControl
{
public:
  IVClickControlHiddenKS(const iplug::igraphics::IRECT& bounds, int actionId)
    : IControl(bounds), mActionId(actionId)
  {
  }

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

  const std::string& GetURL() const { return mURL; }

private:
  std::string mURL;
};

// Bound to a parameter, never hit (its rectangle is empty), draws nothing.
class IVParameterControlHiddenKS : public iplug::igraphics::IControl
{
public:
  explicit IVParameterControlHiddenKS(int paramIdx) : IControl(iplug::igraphics::IRECT(), paramIdx) {}
};
