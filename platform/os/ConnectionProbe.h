#pragma once
#include <memory>
#include <string>

// Whether the machine looks connected, from its routing tables alone: no traffic is sent.
namespace os
{
// The editor's UI thread calls it.
class IConnectionProbe
{
public:
  virtual ~IConnectionProbe() = default;
  // True when a default route that is up exists (IPv4 or IPv6). Reads local files only.
  virtual bool IsOnline() = 0;
};

struct RouteTables
{
  std::string ipv4 = "/proc/net/route";
  std::string ipv6 = "/proc/net/ipv6_route";
};

// Any thread may make one.
std::unique_ptr<IConnectionProbe> MakeSystemConnectionProbe();
std::unique_ptr<IConnectionProbe> MakeConnectionProbe(const RouteTables& tables);
} // namespace os
