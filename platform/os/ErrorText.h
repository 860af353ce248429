#pragma once
#include <string>

namespace os
{
// The system's words for an error number taken from errno, such as "Permission denied".
std::string ErrorText(int error);
} // namespace os
