#pragma once

#include <string>

#include "editor/KnobKeyMap.h"
#include "platform/iplug/graphics/IKnobControl.h"

// The editor's rotary knob: a film strip turned by dragging, reset by a modifier press, stepped by
// the wheel, typed after a double click; while hovered it shows the parameter's value in a box.
class IBKnobMultiControlKS : public iplug::igraphics::IBKnobControl
{
public:
  IBKnobMultiControlKS(int x, int y, int paramIdx, const iplug::igraphics::IBitmap& bitmap,
                       const iplug::igraphics::IText& text, const iplug::igraphics::IColor& valueBackground,
                       int placeholderLength, int direction, double gearing, bool disablePrompt,
                       bool showValueOnHover, bool showLabel, int valueTextVAlign, bool alwaysShowValue,
                       bool fillValueBackground, float valueTextOffset);

  void OnPress(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnRelease(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnDragBy(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  void OnDoubleClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float d) override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  void ApplyTypedValue(double normalized, int valIdx) override;

  // The read-out box: the placeholder's size in the knob's style, centred horizontally on the
  // knob and placed vertically by the alignment (0 top, 1 middle, 2 bottom).
  iplug::igraphics::IRECT GetValueTextBounds() const;
  void StepValueByUnits(float x, float y, const iplug::igraphics::IMouseMod& mod, int direction);

  void SetKeyMap(const KnobKeyMap& keys) { mKeys = keys; }
  const KnobKeyMap& GetKeyMap() const { return mKeys; }

  // The control sync switches the read-out off for every knob.
  bool mShowValueOnHover;
  bool mShowLabel;
  bool mAlwaysShowValue;
  bool mFillValueBackground;
  iplug::igraphics::IColor mValueBackground;
  int mValueTextVAlign;
  std::string mValuePlaceholder;
  float mValueTextOffset;

  // The framework's mouse-over flag: set and cleared by hover and leave, each with a redraw.
  bool IsHovered() const { return GetMouseIsOver(); }

private:
  bool mUnitWheel = false;
  int mSavedMouseOverIdx = -1;
  KnobKeyMap mKeys = kVST2KnobKeys;
};
