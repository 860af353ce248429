/*
 * Writes hand-made route tables in the text layout of the kernel's route files into a fresh
 * temporary folder, one IPv4 and one IPv6 file per case. It then checks that the probe made from
 * those paths reports online exactly when one of the tables holds a default route that is up.
 */
#include "platform/os/ConnectionProbe.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace
{
// The IPv4 table opens with this column header; the header-only case shows the probe skips the
// first line whatever it holds.
const char* const kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const char* const kIpv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// Differs from kIpv4Default only in the Flags column, and that difference alone must make the
// route count as down.
const char* const kIpv4DefaultDown = "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
const char* const kIpv4DefaultReject = "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n";
const char* const kIpv4Local = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
const char* const kIpv6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                 "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
const char* const kIpv6Local = "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
                               "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n";
// The kernel's own "unreachable" default route: a reject route over loopback.
const char* const kIpv6Unreachable = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                     "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

TEST(ConnectionProbe, DefaultRouteThatIsUp)
{
  const std::string header = kIpv4Header;
  // A nullopt table means the file is not written at all, which is not the same as an empty or
  // header-only file.
  struct Case
  {
    const char* name;
    std::optional<std::string> ipv4, ipv6;
    bool online;
  } cases[] = {
      {"ipv4 default up", header + kIpv4Local + kIpv4Default, std::string(kIpv6Local), true},
      {"ipv4 default down", header + kIpv4DefaultDown + kIpv4Local, std::string(kIpv6Local) + kIpv6Unreachable, false},
      {"ipv4 reject default", header + kIpv4DefaultReject, std::nullopt, false},
      {"ipv4 local only", header + kIpv4Local, std::string(kIpv6Local), false},
      {"ipv6 default up", header, std::string(kIpv6Local) + kIpv6Default, true},
      {"ipv6 default only, no ipv4 table", std::nullopt, std::string(kIpv6Default), true},
      {"ipv6 unreachable only", header, std::string(kIpv6Unreachable), false},
      // A default-looking first line is the header, not a route.
      {"ipv4 header only", std::string(kIpv4Default), std::nullopt, false},
      {"no tables", std::nullopt, std::nullopt, false},
  };
  for (const Case& k : cases)
  {
    // Each case gets its own folder, so no table left by one case can leak into the next.
    testsupport::TempFolder tmp;
    os::RouteTables tables{tmp / "route", tmp / "ipv6_route"};
    if (k.ipv4) testsupport::WriteFile(tables.ipv4, *k.ipv4);
    if (k.ipv6) testsupport::WriteFile(tables.ipv6, *k.ipv6);
    // A new probe is built per case from the two paths, so the result depends only on that case's
    // files.
    EXPECT_EQ(os::MakeConnectionProbe(tables)->IsOnline(), k.online) << k.name;
  }
}
} // namespace
