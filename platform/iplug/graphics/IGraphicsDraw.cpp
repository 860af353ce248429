/*
 * Turns the editor's controls into pixels on a Cairo canvas and keeps, for each control, where its
 * last paint reached. ControlDirtied and InvalidateArea grow one invalid rectangle; OnFrame calls
 * DrawFrameNow at most once per 1/mFPS seconds. DrawFrameNow widens that rectangle with each dirty
 * control's old and newly measured extents, turns it into whole window pixels and clears it.
 * DrawLayers then runs PaintControl for each layer that meets it. The drawing calls share mTarget
 * and mPainting: with mTarget null they only record their extent through NoteExtent, and
 * MeasuredArea uses this to measure without drawing.
 */
#include <algorithm>
#include <cmath>

#include "platform/iplug/graphics/CairoCanvas.h"
#include "platform/iplug/graphics/ICornerResizerControl.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextEntryControl.h"
#include "platform/iplug/graphics/TextLayout.h"

// Frames: only dirty areas are redrawn. A control's area is its rectangle united with what its
// last paint covered (recorded from each drawing call's extent: read-outs overflow their
// controls). Each area is cleared to opaque black and every layer that meets it is painted in
// order, clipped to whole window pixels, so a partial frame gives the pixels of a full one.

namespace iplug::igraphics
{
namespace
{
void SetColor(cairo_t* cr, const IColor& c, const IBlend* blend)
{
  // A null blend means full weight; otherwise the weight is clamped to 0..1 and multiplied into
  // alpha, so alpha 200 at weight 0.5 gives 200/255*0.5, about 0.39.
  const double weight = blend ? std::clamp(static_cast<double>(blend->mWeight), 0.0, 1.0) : 1.0;
  cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0 * weight);
}

void RoundRectPath(cairo_t* cr, const IRECT& r, float radius)
{
  // The radius is capped at half the shorter side so opposite corner arcs never overlap: a 40x10
  // rectangle with radius 8 gets 5, and its short ends become half circles.
  const double rad = std::min({static_cast<double>(radius), 0.5 * r.W(), 0.5 * r.H()});
  if (rad <= 0.0)
  {
    cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
    return;
  }
  // A new sub-path keeps the first arc from being joined by a line to any earlier current point;
  // the arcs then run clockwise from the top-right corner.
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.R - rad, r.T + rad, rad, -M_PI / 2, 0);
  cairo_arc(cr, r.R - rad, r.B - rad, rad, 0, M_PI / 2);
  cairo_arc(cr, r.L + rad, r.B - rad, rad, M_PI / 2, M_PI);
  cairo_arc(cr, r.L + rad, r.T + rad, rad, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Whole window pixels covering an editor-pixel area, one pixel more each side for smoothing.
WindowRect ToWindow(const IRECT& area, float scale, int maxW, int maxH)
{
  // Example at scale 2: L 10.3 gives floor(20.6) - 1 = 19 and R 30.2 gives ceil(60.4) + 1 = 62, so
  // 43 pixels wide. The edges are clamped to the canvas, and an empty result comes back as all
  // zeros, which callers detect by a width of at most zero.
  if (!area.HasArea()) return {0, 0, 0, 0};
  const int l = std::max(0, static_cast<int>(std::floor(area.L * scale)) - 1);
  const int t = std::max(0, static_cast<int>(std::floor(area.T * scale)) - 1);
  const int r = std::min(maxW, static_cast<int>(std::ceil(area.R * scale)) + 1);
  const int b = std::min(maxH, static_cast<int>(std::ceil(area.B * scale)) + 1);
  if (r <= l || b <= t) return {0, 0, 0, 0};
  return {l, t, r - l, b - t};
}
} // namespace

// ---- Dirty bookkeeping ----

void IGraphics::ControlDirtied(IControl& control)
{
  // The union covers both the current rectangle and what the last paint reached, so a read-out
  // that shrinks still has its old pixels cleared. mDirty also makes DrawFrameNow measure where
  // the control will draw next.
  control.mDirty = true;
  InvalidateArea(control.GetRECT().Union(control.mPaintedArea));
}

// Union ignores rectangles without area, so the first invalidation simply replaces the empty
// mInvalid.
void IGraphics::InvalidateArea(const IRECT& area) { mInvalid = mInvalid.Union(area); }

void IGraphics::NoteExtent(const IRECT& area)
{
  // Extents are only recorded while a control is being painted or measured; drawing calls made
  // outside those leave no record.
  if (mPainting) mPaintExtent = mPaintExtent.Union(area);
}

IRECT IGraphics::MeasuredArea(IControl& control)
{
  // Paint without drawing: the calls only record where they would draw.
  Canvas* target = mTarget;
  // With no target, every drawing call returns right after noting its extent. The previous target
  // is put back afterwards.
  mTarget = nullptr;
  mPainting = &control;
  mPaintExtent = IRECT();
  // A hidden control measures as empty, so only its old areas are invalidated.
  if (!control.IsHidden()) control.Paint(*this);
  mPainting = nullptr;
  mTarget = target;
  return mPaintExtent;
}

// When record is false, as in the PNG export, mPaintedArea is left alone, so the export does not
// change what the next frame clears.
void IGraphics::PaintControl(Canvas& canvas, IControl& control, bool record)
{
  mTarget = &canvas;
  mPainting = &control;
  mPaintExtent = IRECT();
  control.Paint(*this);
  mPainting = nullptr;
  mTarget = nullptr;
  if (record) control.mPaintedArea = mPaintExtent;
}

void IGraphics::DrawLayers(Canvas& canvas, const IRECT& area, bool record)
{
  // Missing or hidden layers are skipped. While recording, a hidden control's painted area is
  // reset so that dirtying it later does not invalidate where it last drew.
  auto paint = [&](IControl* c) {
    if (!c || c->IsHidden())
    {
      if (c && record) c->mPaintedArea = IRECT();
      return;
    }
    // Dirty controls are painted even when they lie outside the area, so their recorded extent
    // stays current. In a frame, the clip set by DrawFrameNow still keeps their pixels inside the
    // redrawn area.
    if (c->GetRECT().Union(c->mPaintedArea).Intersects(area) || c->mDirty) PaintControl(canvas, *c, record);
  };
  // The order is the control list, then the resizer, then the open overlays, so each later layer
  // paints over the earlier ones and an open message box ends up on top.
  for (auto& c : mControls) paint(c.get());
  paint(mCornerResizer.get());
  if (mPopupMenu && mPopupMenu->IsOpen()) paint(mPopupMenu.get());
  if (mTextEntry && mTextEntry->IsOpen()) paint(mTextEntry.get());
  if (mTooltip->IsShown()) paint(mTooltip.get());
  if (mMessageBox->IsOpen()) paint(mMessageBox.get());
}

WindowRect IGraphics::DrawFrameNow()
{
  AssertUIThread();
  // The return value is the window rectangle that was redrawn, or all zeros when nothing was
  // drawn.
  mLastDirty = {0, 0, 0, 0};
  if (!mCanvas || !mCanvas->Ok()) return mLastDirty;

  IRECT area = mInvalid;
  auto collect = [&](IControl* c) {
    // Closed overlays are collected as well, because only mDirty is tested here.
    if (c && c->mDirty) area = area.Union(c->GetRECT()).Union(c->mPaintedArea).Union(MeasuredArea(*c));
  };
  for (auto& c : mControls) collect(c.get());
  collect(mCornerResizer.get());
  for (IControl* overlay : std::initializer_list<IControl*>{mPopupMenu.get(), mTextEntry.get(), mTooltip.get(),
                                                            mMessageBox.get()})
    collect(overlay);
  // The invalid area is cleared before painting, so anything invalidated during the paint is kept
  // for the next frame.
  mInvalid = IRECT();
  const WindowRect win = ToWindow(area, mDrawScale, mCanvas->width, mCanvas->height);
  if (win.w <= 0) return mLastDirty;

  cairo_t* cr = mCanvas->cr;
  cairo_save(cr);
  // The identity matrix puts the clip and the clear in window pixels; the scale applied after it
  // makes control coordinates editor pixels.
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, win.x, win.y, win.w, win.h);
  cairo_clip(cr);
  // SOURCE replaces each pixel, alpha included, with opaque black; OVER is then restored so the
  // layers blend over one another.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_scale(cr, mDrawScale, mDrawScale);
  // The editor area is taken back from the widened whole-pixel rectangle, so controls that only
  // meet the one-pixel ring are also repainted. For example, x 19 and width 43 at scale 2 give 9.5
  // to 31.
  const IRECT editorArea(win.x / mDrawScale, win.y / mDrawScale, (win.x + win.w) / mDrawScale,
                         (win.y + win.h) / mDrawScale);
  DrawLayers(*mCanvas, editorArea, true);
  cairo_restore(cr);

  // Dirty flags are cleared only after painting, and for every control, including those that were
  // not painted this frame.
  for (auto& c : mControls) c->mDirty = false;
  for (IControl* c : std::initializer_list<IControl*>{mCornerResizer.get(), mPopupMenu.get(), mTextEntry.get(),
                                                      mTooltip.get(), mMessageBox.get()})
    if (c) c->mDirty = false;

  if (mCanvas->RenewIfInError())
  {
    // A context in error drew nothing; the next frame draws everything on a new one.
    SetAllControlsDirty();
  }
  // The surface is flushed before its pixels are given to the window with the redrawn rectangle.
  cairo_surface_flush(mCanvas->surface);
  mLastDirty = win;
  if (mWindow) mWindow->Present(GetBackBuffer(), win);
  return mLastDirty;
}

BackBufferView IGraphics::GetBackBuffer() const
{
  // With no usable canvas, the view is null with zero size.
  if (!mCanvas || !mCanvas->Ok()) return {nullptr, 0, 0, 0};
  return {cairo_image_surface_get_data(mCanvas->surface), mCanvas->width, mCanvas->height,
          cairo_image_surface_get_stride(mCanvas->surface)};
}

bool IGraphics::WriteEditorPNG(const std::string& path, float scale)
{
  AssertUIThread();
  // A non-finite or non-positive scale is refused before a canvas is sized from it.
  if (!std::isfinite(scale) || scale <= 0.f) return false;
  // The export uses its own canvas, so mCanvas and the recorded painted areas are left untouched.
  Canvas canvas(WindowPixels(mWidth, scale), WindowPixels(mHeight, scale), scale);
  if (!canvas.Ok()) return false;
  cairo_t* cr = canvas.cr;
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  // The area is padded by 1e6 so that every shown layer meets it, including read-outs that
  // overflow the editor bounds.
  DrawLayers(canvas, GetBounds().GetPadded(1e6f), false);
  cairo_surface_flush(canvas.surface);
  return cairo_surface_write_to_png(canvas.surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void IGraphics::OnFrame(double timeSeconds)
{
  AssertUIThread();
  mNow = timeSeconds;
  // Events are pumped and timers served before drawing, so the frame shows their effects.
  if (mWindow) mWindow->PumpEvents();
  ServeTimers();
  // Hidden: controls keep taking values and dirty areas gather, but nothing is drawn. Shown
  // again, the window lost what it showed, so the first frame is whole.
  if (mWindow && !mWindow->CanBeSeen())
  {
    mWindowHidden = true;
    return;
  }
  if (mWindowHidden)
  {
    mWindowHidden = false;
    InvalidateArea(GetBounds());
  }
  // Frame limiting: at 60 fps the interval is about 0.01667 s. The 1e-6 slack stops a frame that
  // is due, but slightly early through rounding, from being skipped. A negative mLastFrameTime
  // lets the first frame through.
  if (mLastFrameTime >= 0.0 && timeSeconds - mLastFrameTime < 1.0 / mFPS - 1e-6) return;
  mLastFrameTime = timeSeconds;
  DrawFrameNow();
}

void IGraphics::ServeTimers()
{
  ApplyResizeGesture();
  ServeFileDialog();
  UrlOpenerReap();
  // The tooltip waits while it is turned off, after HideTooltip until the pointer moves, while no
  // control is hovered, while a button is held, while a modal is open, or while one is already
  // shown.
  if (!mEnableTooltips || !mTipAllowed || !mHovered || mButtonHeld || ModalOpen() || mTooltip->IsShown()) return;
  // A tooltip appears once the pointer has rested for 0.5 s on a control that has tooltip text.
  if (mHovered->GetTooltip().empty() || mNow - mHoverSince < 0.5) return;
  mTooltip->Show(mHovered->GetTooltip(), mLastX, mLastY);
}

// ---- Drawing calls ----

void IGraphics::FillRect(const IColor& color, const IRECT& r, const IBlend* blend)
{
  // The extent is noted before the target check so that measuring passes record it.
  NoteExtent(r);
  if (!mTarget) return;
  cairo_t* cr = mTarget->cr;
  SetColor(cr, color, blend);
  cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
  cairo_fill(cr);
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& r, float radius, const IBlend* blend)
{
  NoteExtent(r);
  if (!mTarget) return;
  cairo_t* cr = mTarget->cr;
  SetColor(cr, color, blend);
  RoundRectPath(cr, r, radius);
  cairo_fill(cr);
}

void IGraphics::DrawRect(const IColor& color, const IRECT& r, const IBlend* blend, float thickness)
{
  // The stroke is centred on the edge, so it reaches half the thickness beyond the rectangle.
  NoteExtent(r.GetPadded(0.5f * thickness));
  if (!mTarget) return;
  cairo_t* cr = mTarget->cr;
  SetColor(cr, color, blend);
  cairo_set_line_width(cr, thickness);
  cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
  cairo_stroke(cr);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* blend,
                         float thickness)
{
  // The line's bounding box is padded by the full thickness on every side.
  NoteExtent(IRECT(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)).GetPadded(thickness));
  if (!mTarget) return;
  cairo_t* cr = mTarget->cr;
  SetColor(cr, color, blend);
  cairo_set_line_width(cr, thickness);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
}

void IGraphics::PathRoundRect(const IRECT& r, float radius)
{
  // mPathRect is kept even without a target so PathFill and PathStroke can note an extent. Their
  // preserve calls keep the path, so a fill followed by a stroke reuses it.
  mPathRect = r;
  if (!mTarget) return;
  cairo_new_path(mTarget->cr);
  RoundRectPath(mTarget->cr, r, radius);
}

void IGraphics::PathFill(const IPattern& pattern, const IBlend* blend)
{
  NoteExtent(mPathRect);
  if (!mTarget) return;
  SetColor(mTarget->cr, pattern.mColor, blend);
  cairo_fill_preserve(mTarget->cr);
}

void IGraphics::PathStroke(const IPattern& pattern, float thickness, const IBlend* blend)
{
  NoteExtent(mPathRect.GetPadded(0.5f * thickness));
  if (!mTarget) return;
  SetColor(mTarget->cr, pattern.mColor, blend);
  cairo_set_line_width(mTarget->cr, thickness);
  cairo_stroke_preserve(mTarget->cr);
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* blend)
{
  // An invalid bitmap records no extent and draws nothing.
  if (!bitmap.IsValid()) return;
  NoteExtent(bounds);
  if (!mTarget) return;
  const BitmapSurface* src = bitmap.GetSurface();
  // Frames are numbered from 1 and clamped to 1..N.
  frame = std::clamp(frame, 1, bitmap.N());
  // The frame in stored pixels; a sub-surface with pad extend keeps neighbours out when scaled.
  const int fw = bitmap.FW() * 2, fh = bitmap.FH() * 2;
  // Example for a horizontal strip with FW 40: fw is 80 and frame 3 starts at fx 160.
  const int fx = bitmap.GetFramesAreHorizontal() ? (frame - 1) * fw : 0;
  const int fy = bitmap.GetFramesAreHorizontal() ? 0 : (frame - 1) * fh;
  // A frame that does not lie within the stored surface draws nothing, but its extent has already
  // been recorded.
  if (fw <= 0 || fh <= 0 || fx + fw > src->storedWidth || fy + fh > src->storedHeight) return;
  cairo_surface_t* pixels = src->Surface(fy, fy + fh);
  if (!pixels) return; // a damaged picture draws nothing
  cairo_surface_t* sub = cairo_surface_create_for_rectangle(pixels, fx, fy, fw, fh);
  cairo_t* cr = mTarget->cr;
  cairo_save(cr);
  cairo_rectangle(cr, bounds.L, bounds.T, bounds.W(), bounds.H());
  cairo_clip(cr);
  cairo_translate(cr, bounds.L, bounds.T);
  // Scaling by 0.5 maps the double-resolution stored pixels onto editor pixels.
  cairo_scale(cr, 0.5, 0.5);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sub);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_set_source(cr, pattern);
  cairo_paint_with_alpha(cr, blend ? std::clamp(static_cast<double>(blend->mWeight), 0.0, 1.0) : 1.0);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
  cairo_surface_destroy(sub);
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend)
{
  DrawTextIn(text, str, bounds, nullptr, blend);
}

void IGraphics::DrawClippedText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend)
{
  DrawTextIn(text, str, bounds, &bounds, blend);
}

void IGraphics::DrawTextIn(const IText& text, const char* str, const IRECT& bounds, const IRECT* clip,
                           const IBlend* blend)
{
  const auto* face = static_cast<cairo_font_face_t*>(const_cast<void*>(FindFont(text.mFont)));
  // An unknown font, a null string or an empty string draws nothing and records nothing.
  if (!face || !str || !*str) return;
  // Layout runs on the measuring canvas, so it works during measuring passes when there is no
  // target.
  const TextLayout layout = LayOutText(mMeasureCanvas->cr, const_cast<cairo_font_face_t*>(face), text, str, bounds);
  // With a clip, only the visible part of the ink box is recorded.
  NoteExtent(clip ? layout.inkBox.Intersect(*clip) : layout.inkBox);
  if (!mTarget) return;
  cairo_t* cr = mTarget->cr;
  cairo_save(cr);
  if (clip)
  {
    cairo_rectangle(cr, clip->L, clip->T, clip->W(), clip->H());
    cairo_clip(cr);
  }
  cairo_set_font_face(cr, const_cast<cairo_font_face_t*>(face));
  cairo_set_font_size(cr, text.mSize);
  SetColor(cr, text.mFGColor, blend);
  // The text is rotated by mAngle degrees around the centre of its layout box.
  if (text.mAngle != 0.f)
  {
    cairo_translate(cr, layout.box.MW(), layout.box.MH());
    cairo_rotate(cr, text.mAngle * M_PI / 180.0);
    cairo_translate(cr, -layout.box.MW(), -layout.box.MH());
  }
  cairo_move_to(cr, layout.x, layout.baseline);
  cairo_show_text(cr, layout.text.c_str());
  cairo_restore(cr);
}

float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds) const
{
  // MeasureText returns the layout width and replaces bounds with the layout box. An unknown font
  // gives zero width and an empty box at the top-left corner, and a null string is measured as
  // empty.
  const auto* face = static_cast<cairo_font_face_t*>(const_cast<void*>(FindFont(text.mFont)));
  if (!face)
  {
    bounds = IRECT(bounds.L, bounds.T, bounds.L, bounds.T);
    return 0.f;
  }
  const TextLayout layout =
    LayOutText(mMeasureCanvas->cr, const_cast<cairo_font_face_t*>(face), text, str ? str : "", bounds);
  bounds = layout.box;
  return layout.box.W();
}
} // namespace iplug::igraphics
