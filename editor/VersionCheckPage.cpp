#include <string>

#include "editor/Links.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Ombrelnogpu.h"

bool Ombrelnogpu::OpenVersionCheckPage(const char* pluginName, const char* version, const char* makerAddress)
{
  iplug::igraphics::IGraphics* ui = EditorOpenHere();
  if (!ui) return false;
  // The product key is the plug-in's name without its "nogpu" ending.
  std::string product = pluginName ? pluginName : "";
  const std::string ending = "nogpu";
  if (product.size() >= ending.size() && product.compare(product.size() - ending.size(), ending.size(), ending) == 0)
    product.resize(product.size() - ending.size());
  // A web link: opened only while online, with no message either way.
  ui->OpenURL(VersionCheckUrl(makerAddress ? makerAddress : "", product, version ? version : "").c_str());
  ui->ReleaseMouseCapture();
  return false;
}
