/*
 * Chooses the per-user data folder from the environment, taking only absolute values, else empty.
 */
#include "platform/os/DataFolder.h"
#include <cstdlib>

namespace os
{
std::string UserDataFolderBase()
{
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.local/share";
  return {};
}
} // namespace os
