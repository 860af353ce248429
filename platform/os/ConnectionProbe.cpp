#include "platform/os/ConnectionProbe.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace os
{
namespace
{
// Route flags from the kernel's route.h.
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

std::vector<std::string> Fields(const std::string& line)
{
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(std::move(f));
  return fields;
}

bool HexValue(const std::string& text, unsigned& value)
{
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value, 16);
  return res.ec == std::errc() && res.ptr == end;
}

bool AllZero(const std::string& hex) { return !hex.empty() && hex.find_first_not_of('0') == std::string::npos; }

// A route that carries traffic: up, not a reject ("unreachable") route, not over loopback.
bool Usable(const std::string& flagsHex, const std::string& iface)
{
  unsigned flags = 0;
  return HexValue(flagsHex, flags) && (flags & kRouteUp) && !(flags & kRouteReject) && iface != "lo";
}

// /proc/net/route: a header line, then Iface Destination Gateway Flags RefCnt Use Metric Mask ...
bool HasIpv4DefaultRoute(const std::string& path)
{
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return false;
  while (std::getline(in, line))
  {
    const auto f = Fields(line);
    if (f.size() >= 8 && AllZero(f[1]) && AllZero(f[7]) && Usable(f[3], f[0])) return true;
  }
  return false;
}

// /proc/net/ipv6_route: destination, prefix length, source, source prefix length, next hop,
// metric, reference count, use, flags, interface.
bool HasIpv6DefaultRoute(const std::string& path)
{
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
  {
    const auto f = Fields(line);
    if (f.size() >= 10 && AllZero(f[0]) && AllZero(f[1]) && Usable(f[8], f[9])) return true;
  }
  return false;
}

class RouteTableProbe final : public IConnectionProbe
{
public:
  explicit RouteTableProbe(RouteTables tables) : mTables(std::move(tables)) {}

  bool IsOnline() override { return HasIpv4DefaultRoute(mTables.ipv4) || HasIpv6DefaultRoute(mTables.ipv6); }

private:
  RouteTables mTables;
};
} // namespace

std::unique_ptr<IConnectionProbe> MakeSystemConnectionProbe() { return MakeConnectionProbe(RouteTables{}); }

std::unique_ptr<IConnectionProbe> MakeConnectionProbe(const RouteTables& tables)
{
  return std::make_unique<RouteTableProbe>(tables);
}
} // namespace os
