#include <cctype>

#include "platform/iplug/graphics/CairoCanvas.h"
#include "platform/iplug/graphics/FontFaces.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/SharedPng.h"

// Bitmaps and fonts from the embedded resource table. Nothing is read from disk.

namespace iplug::igraphics
{
namespace
{
std::string UpperCase(const char* s)
{
  std::string out = s ? s : "";
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "BG_default.png" -> "BG_DEFAULT@2X.PNG": every bitmap is stored at double resolution.
std::string DoubleResolutionName(const char* name)
{
  std::string upper = UpperCase(name);
  const size_t dot = upper.rfind('.');
  upper.insert(dot == std::string::npos ? upper.size() : dot, "@2X");
  return upper;
}
} // namespace

IBitmap IGraphics::LoadBitmap(const char* name, int nStates, bool framesAreHorizontal)
{
  const std::string resourceName = DoubleResolutionName(name);
  std::shared_ptr<const BitmapSurface> surface;
  if (auto it = mBitmapCache.find(resourceName); it != mBitmapCache.end())
    surface = it->second;
  else
  {
    // Only the header is read here; the pixels are decoded once per process, at the first draw.
    const EmbeddedResource* res = mResources ? mResources->Find(resourceName) : nullptr;
    const SharedPng* png = res ? SharedPng::For(res->data, res->size) : nullptr;
    if (!png) return IBitmap(); // missing or no PNG: an empty bitmap that draws nothing
    surface = std::make_shared<const BitmapSurface>(*png);
    mBitmapCache[resourceName] = surface;
  }
  return IBitmap(surface, surface->storedWidth / 2, surface->storedHeight / 2, nStates, framesAreHorizontal,
                 resourceName);
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  if (!fontID) return false;
  const EmbeddedResource* res = mResources ? mResources->Find(UpperCase(fileName)) : nullptr;
  cairo_font_face_t* face = res ? FontFaceFor(*res) : nullptr;
  if (!face) return false;
  mFonts[fontID] = face;
  return true;
}

bool IGraphics::HasFont(const char* fontID) const { return FindFont(fontID) != nullptr; }

const void* IGraphics::FindFont(const char* fontID) const
{
  if (!fontID) return nullptr;
  auto it = mFonts.find(fontID);
  return it == mFonts.end() ? nullptr : it->second;
}
} // namespace iplug::igraphics
