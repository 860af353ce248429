#include "editor/Links.h"

#include "platform/os/FileUrl.h"
#include "plugin/Config.h"

std::string ChangelogUrl() { return std::string(kMakerWebAddress) + "/products/ombrel#Changelog"; }

std::string VersionCheckUrl(const std::string& makerAddress, const std::string& productKey, const std::string& version)
{
  return makerAddress + "/productversioncheck?product=" + productKey + "&version=" + version;
}

std::string ManualUrl(const std::string& dataFolder)
{
  if (dataFolder.empty()) return {};
  return os::FileUrlFromPath(dataFolder + "/" + config::kPluginName + " manual.pdf");
}

std::string DataFolderUrl(const std::string& dataFolder)
{
  return dataFolder.empty() ? std::string() : os::FileUrlFromPath(dataFolder);
}
