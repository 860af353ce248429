/*
 * Forms the addresses and texts the editor uses for its links: web addresses joined onto the
 * maker's address, and the manual's path and file URLs inside a data folder.
 */
#include "editor/Links.h"

#include <filesystem>

#include "platform/os/FileUrl.h"
#include "plugin/Config.h"

std::string ChangelogUrl() { return std::string(kMakerWebAddress) + "/products/ombrel#Changelog"; }

std::string VersionCheckUrl(const std::string& makerAddress, const std::string& productKey, const std::string& version)
{
  return makerAddress + "/productversioncheck?product=" + productKey + "&version=" + version;
}

std::string ManualPath(const std::string& dataFolder)
{
  // Joined with a forward slash on every platform.
  return dataFolder + "/" + config::kPluginName + " manual.pdf";
}

std::string ManualUrl(const std::string& dataFolder)
{
  if (dataFolder.empty()) return {};
  return os::FileUrlFromPath(ManualPath(dataFolder));
}

bool ManualPresent(const std::string& dataFolder)
{
  std::error_code ec;
  // The error_code overload turns a missing or unreadable path into false instead of an exception;
  // an empty folder is false before any file check.
  return !dataFolder.empty() && std::filesystem::is_regular_file(ManualPath(dataFolder), ec);
}

std::string ManualMissingText(const std::string& dataFolder)
{
  // Folder and file name on lines of their own: a long folder still fits the box.
  return "The manual is not installed. It is expected in the folder\n" + dataFolder + "\nas the file \"" +
         config::kPluginName + " manual.pdf\".";
}

std::string DataFolderUrl(const std::string& dataFolder)
{
  return dataFolder.empty() ? std::string() : os::FileUrlFromPath(dataFolder);
}
