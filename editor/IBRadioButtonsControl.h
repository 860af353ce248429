/*
 * Declares bitmap radio groups for one integer parameter. The base class takes any number of
 * buttons, each a rectangle with its bitmap, and the numbered subclasses are fixed-count
 * shorthands that pass their pairs in argument order. The argument order fixes each button's index
 * and so the value it stands for.
 */
#pragma once

#include <vector>

#include "platform/iplug/graphics/IBitmap.h"
#include "platform/iplug/graphics/IControl.h"

// A group of bitmap buttons bound to one enumerated parameter, one button lit. In toggle mode
// value 0 lights none and value i + 1 lights button i; pressing the lit button turns it off.
class IBRadioButtonsControl : public iplug::igraphics::IControl
{
public:
  // One button: its click and draw area, and a bitmap whose frame 1 is drawn when unlit and frame
  // 2 when lit.
  struct Button
  {
    iplug::igraphics::IRECT rect;
    iplug::igraphics::IBitmap bitmap;
  };

  // bounds is the control's own area, while each button's rectangle is tested on its own in
  // OnPress. Buttons keep their order in the vector, and that order gives their index.
  IBRadioButtonsControl(const iplug::igraphics::IRECT& bounds, int paramIdx, std::vector<Button> buttons, bool toggle);

  void OnPress(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // Overridden as a no-op, so releasing the mouse does nothing.
  void OnRelease(float, float, const iplug::igraphics::IMouseMod&) override {}
  void Paint(iplug::igraphics::IGraphics& g) override;

  int NButtons() const { return static_cast<int>(mButtonRects.size()); }
  // The index is not checked: it must be from 0 to NButtons() - 1.
  const iplug::igraphics::IRECT& GetButtonRect(int i) const { return mButtonRects[static_cast<size_t>(i)]; }
  const iplug::igraphics::IBitmap& GetButtonBitmap(int i) const { return mButtonBitmaps[static_cast<size_t>(i)]; }
  bool IsToggle() const { return mToggle; }

private:
  // Parallel to mButtonBitmaps, index for index.
  std::vector<iplug::igraphics::IRECT> mButtonRects;
  std::vector<iplug::igraphics::IBitmap> mButtonBitmaps;
  bool mToggle;
};

// Button r1 is index 0, which means value 0, or value 1 in toggle mode.
class IBRadioButtonsControl2 : public IBRadioButtonsControl
{
public:
  IBRadioButtonsControl2(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IRECT& r1,
                         const iplug::igraphics::IBitmap& b1, const iplug::igraphics::IRECT& r2,
                         const iplug::igraphics::IBitmap& b2, bool toggle)
    : IBRadioButtonsControl(bounds, paramIdx, {{r1, b1}, {r2, b2}}, toggle)
  {
  }
};

// Three buttons indexed 0 to 2 in argument order.
class IBRadioButtonsControl3 : public IBRadioButtonsControl
{
public:
  IBRadioButtonsControl3(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IRECT& r1,
                         const iplug::igraphics::IBitmap& b1, const iplug::igraphics::IRECT& r2,
                         const iplug::igraphics::IBitmap& b2, const iplug::igraphics::IRECT& r3,
                         const iplug::igraphics::IBitmap& b3, bool toggle)
    : IBRadioButtonsControl(bounds, paramIdx, {{r1, b1}, {r2, b2}, {r3, b3}}, toggle)
  {
  }
};

// Five buttons indexed 0 to 4 in argument order. In toggle mode they stand for values 1 to 5.
class IBRadioButtonsControl5 : public IBRadioButtonsControl
{
public:
  IBRadioButtonsControl5(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IRECT& r1,
                         const iplug::igraphics::IBitmap& b1, const iplug::igraphics::IRECT& r2,
                         const iplug::igraphics::IBitmap& b2, const iplug::igraphics::IRECT& r3,
                         const iplug::igraphics::IBitmap& b3, const iplug::igraphics::IRECT& r4,
                         const iplug::igraphics::IBitmap& b4, const iplug::igraphics::IRECT& r5,
                         const iplug::igraphics::IBitmap& b5, bool toggle)
    : IBRadioButtonsControl(bounds, paramIdx, {{r1, b1}, {r2, b2}, {r3, b3}, {r4, b4}, {r5, b5}}, toggle)
  {
  }
};
