/*
 * Reads the /proc/self/exe link for the program's path; any failure gives an empty string.
 */
#include "platform/os/ExecutablePath.h"

#include <filesystem>
#include <system_error>

namespace os
{
std::string ExecutablePath()
{
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}
} // namespace os
