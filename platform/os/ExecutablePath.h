#pragma once

#include <string>

namespace os
{
// The absolute path of the running program, or "" when the system does not say.
std::string ExecutablePath();
} // namespace os
