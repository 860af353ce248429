#pragma once

#include <string>

namespace iplug
{
// The editor's graphics object, as the plug-in core sees it. The editor provides the concrete
// class; only the editor delegate creates and destroys it, on the UI thread.
class IGraphics
{
public:
  virtual ~IGraphics() = default;

  virtual void* OpenWindow(void* parent) = 0;
  virtual void CloseWindow() = 0;

  virtual int NControls() const = 0;
  virtual float GetDrawScale() const = 0;
  virtual void Resize(int width, int height, float scale) = 0;
  virtual void EnableTooltips(bool enable) = 0;
  // Index of the control under the mouse, or -1.
  virtual int GetMouseOver() const = 0;
  // Parameter bound to a control, or -1.
  virtual int GetControlParamIdx(int controlIdx) const = 0;
  // Sends a value to every control bound to the parameter.
  virtual void SetControlValueFromDelegate(int paramIdx, double value, bool normalized) = 0;
  // False while a popup menu of the editor is opening, open or closing.
  virtual bool IsPopupMenuCollapsed() const = 0;
  // The file name a control with this tag holds (the preset menu's chosen file), or empty.
  virtual std::string GetControlFileName(int /*tag*/) const { return {}; }
};
} // namespace iplug
