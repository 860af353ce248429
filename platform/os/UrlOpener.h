#pragma once

#include <memory>
#include <string>

namespace os
{
class IUrlOpener
{
public:
  virtual ~IUrlOpener() = default;
  virtual bool Open(const std::string& url) = 0;
  virtual void Reap() = 0;
};
std::unique_ptr<IUrlOpener> MakeSystemUrlOpener(); // xdg-open via posix_spawn, absolute http/https/file only

class IConnectionProbe
{
public:
  virtual ~IConnectionProbe() = default;
  virtual bool IsOnline() = 0;
};
std::unique_ptr<IConnectionProbe> MakeSystemConnectionProbe(); // default route up in /proc/net/route or ipv6_route

std::string FileUrlFromPath(const std::string& absolutePath); // "file://" + %XX of bytes outside A-Z a-z 0-9 - . _ ~ /
} // namespace os
