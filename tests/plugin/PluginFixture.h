#pragma once

#include <memory>

#include "platform/iplug/testing/HostHarness.h"
#include "plugin/Ombrelnogpu.h"

// The mirror that belongs to a host parameter, as a double.
double MirrorOf(const Ombrelnogpu& plugin, int paramIdx);

// A new instance inside an in-process host.
std::unique_ptr<iplug::testing::HostHarness> MakeHostedPlugin();
inline Ombrelnogpu& PluginOf(iplug::testing::HostHarness& host) { return static_cast<Ombrelnogpu&>(host.Plugin()); }
