/*
 * Declares every bitmap painter with one shared signature, so each can be held as a function
 * pointer and called once per frame. WriteStrip passes a context already clipped and translated to
 * that frame's cell and scaled to editor units, the frame index counted from 0, the total frame
 * count and the loaded fonts. Painters for still images ignore both frame arguments.
 */
#pragma once

#include <cairo.h>

#include "resources/generator/Fonts.h"

namespace omb_gen
{
void PaintBackground(cairo_t* cr, int frame, int frames, const Fonts& fonts);

void PaintKnobSmallWhite(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintKnobSmallRed(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintKnobSmallBlue(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintKnobMiniBlack(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintKnobMedBlack(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintKnobMedBlue(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintKnobMedRed(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintKnobSatStage(cairo_t* cr, int frame, int frames, const Fonts& fonts);

void PaintButtonPrevious(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintButtonNext(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintPluginMenu(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintUpdateIcon(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintButton2x(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintButton4x(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintButtonBypass(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintButtonInPlace(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintButtonMonitorMode(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintButtonOnOff(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintButtonLink(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintButtonMeter(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintButtonResize(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintLampClip(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintLampVu(cairo_t* cr, int frame, int frames, const Fonts& fonts);

// The frame picks the name that is shown. Placement has five names and SatMode four, so a bitmap
// using either must have no more frames than that.
void PaintDropPlacement(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintDropSatMode(cairo_t* cr, int frame, int frames, const Fonts& fonts);

// The VU painters draw separate layers of one meter on the same 199 x 130 geometry. The needle
// painters turn frame / (frames - 1) into a needle position, and a single frame gives position 0.
void PaintVuBase(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintVuOff(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintVuGlass(cairo_t* cr, int frame, int frames, const Fonts& fonts);
// The peak needle is thinner, red and has no shadow; the main needle is dark, 1.4 wide and casts a
// faint offset shadow.
void PaintVuNeedlePeak(cairo_t* cr, int frame, int frames, const Fonts& fonts);
void PaintVuNeedle(cairo_t* cr, int frame, int frames, const Fonts& fonts);
} // namespace omb_gen
