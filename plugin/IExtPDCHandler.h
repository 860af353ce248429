#pragma once
#include <atomic>

namespace iplug
{
class IPlugAPIBase;
}

// Holds the latency the plug-in wants the host to compensate.
class IExtPDCHandler
{
public:
  // Hands the latency to the framework's latency setter once the host is identified.
  static void ApplyPDCLatency(iplug::IPlugAPIBase& plugin, int latency);

  // Samples at the base rate.
  std::atomic<int> mPDCLatency{0};
};
