#pragma once
#include <string>

namespace os
{
// The per-user data folder: $XDG_DATA_HOME when it is set and absolute, else $HOME/.local/share.
// Empty when neither can be found.
std::string UserDataFolderBase();
} // namespace os
