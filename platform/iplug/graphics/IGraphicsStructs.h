#pragma once

#include <algorithm>
#include <cmath>

namespace iplug::igraphics
{
// A colour: alpha, red, green, blue, each 0..255.
struct IColor
{
  int A = 255, R = 0, G = 0, B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
  constexpr bool operator==(const IColor&) const = default;
};

constexpr IColor COLOR_BLACK{255, 0, 0, 0};
constexpr IColor COLOR_WHITE{255, 255, 255, 255};
constexpr IColor COLOR_TRANSPARENT{0, 0, 0, 0};
constexpr IColor COLOR_LIGHT_GRAY{255, 200, 200, 200};

// A rectangle in editor pixels: (L, T)-(R, B).
struct IRECT
{
  float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}
  // One frame of w x h with its top-left corner at (x, y).
  static constexpr IRECT MakeXYWH(float x, float y, float w, float h) { return IRECT(x, y, x + w, y + h); }

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }
  constexpr bool Empty() const { return L == 0.f && T == 0.f && R == 0.f && B == 0.f; }
  constexpr bool HasArea() const { return R > L && B > T; }
  constexpr bool operator==(const IRECT&) const = default;

  // Left and top edges belong to the rectangle, right and bottom do not.
  constexpr bool Contains(float x, float y) const { return L <= x && x < R && T <= y && y < B; }
  constexpr bool Intersects(const IRECT& o) const { return L < o.R && o.L < R && T < o.B && o.T < B; }

  IRECT Union(const IRECT& o) const
  {
    if (!HasArea()) return o;
    if (!o.HasArea()) return *this;
    return IRECT(std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B));
  }
  IRECT Intersect(const IRECT& o) const
  {
    const IRECT r(std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B));
    return r.HasArea() ? r : IRECT();
  }
  constexpr IRECT GetTranslated(float dx, float dy) const { return IRECT(L + dx, T + dy, R + dx, B + dy); }
  constexpr IRECT GetPadded(float p) const { return IRECT(L - p, T - p, R + p, B + p); }
  constexpr IRECT GetScaled(float s) const { return IRECT(L * s, T * s, R * s, B * s); }
  // A w x h rectangle centred in this one.
  constexpr IRECT GetCentredInside(float w, float h) const
  {
    return IRECT(MW() - 0.5f * w, MH() - 0.5f * h, MW() + 0.5f * w, MH() + 0.5f * h);
  }
  // The smallest rectangle of whole pixels holding this one.
  IRECT GetPixelAligned() const { return IRECT(std::floor(L), std::floor(T), std::ceil(R), std::ceil(B)); }
};

// Opacity applied to a drawing call: 1 opaque, 0 invisible.
struct IBlend
{
  float mWeight = 1.f;
  constexpr explicit IBlend(float weight = 1.f) : mWeight(weight) {}
};

// What a path is filled or stroked with; only solid colours are needed.
struct IPattern
{
  IColor mColor;
  constexpr IPattern(const IColor& color = COLOR_BLACK) : mColor(color) {}
};

enum class EAlign { Near, Center, Far };
enum class EVAlign { Top, Middle, Bottom };

// A text style. The font id names a font loaded with IGraphics::LoadFont; size in editor pixels.
struct IText
{
  const char* mFont = "Roboto-Regular";
  float mSize = 14.f;
  IColor mFGColor = COLOR_BLACK;
  IColor mTextEntryBGColor = COLOR_WHITE;
  IColor mTextEntryFGColor = COLOR_BLACK;
  float mAngle = 0.f;
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;

  constexpr IText() = default;
  constexpr IText(float size, const IColor& color, const char* font = "Roboto-Regular", EAlign align = EAlign::Center,
                  EVAlign valign = EVAlign::Middle, float angle = 0.f, const IColor& entryBG = COLOR_WHITE,
                  const IColor& entryFG = COLOR_BLACK)
    : mFont(font), mSize(size), mFGColor(color), mTextEntryBGColor(entryBG), mTextEntryFGColor(entryFG),
      mAngle(angle), mAlign(align), mVAlign(valign)
  {
  }
};

// The framework's own styles: values and entries, and labels (menus).
constexpr IText kDefaultValueText{14.f, COLOR_BLACK, "Roboto-Regular", EAlign::Center, EVAlign::Bottom};
constexpr IText kDefaultLabelText{19.f, COLOR_BLACK, "Roboto-Regular", EAlign::Center, EVAlign::Top};

// Mouse buttons and modifier keys of one mouse event.
struct IMouseMod
{
  bool L = true, R = false, S = false, C = false, A = false;
};

enum class EKey { None, Char, Backspace, Delete, Left, Right, Home, End, Enter, Escape };

struct IKeyPress
{
  EKey key = EKey::None;
  char32_t codepoint = 0;
  bool S = false, C = false, A = false;
};

enum class EMsgBoxType { OK, OKCancel };
enum class EMsgBoxResult { OK, Cancel };
enum class EFileAction { Open, Save };
enum class EUIResizerMode { Scale, Size };

constexpr int kNoParameter = -1;
constexpr int kNoTag = -1;
} // namespace iplug::igraphics
