/*
 * Turns an errno value into the standard library's generic message text.
 */
#include "platform/os/ErrorText.h"

#include <system_error>

namespace os
{
std::string ErrorText(int error) { return std::generic_category().message(error); }
} // namespace os
