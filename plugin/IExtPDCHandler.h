#pragma once
#include <atomic>

// Holds the latency the plug-in wants the host to compensate.
class IExtPDCHandler
{
public:
  // Samples at the base rate.
  std::atomic<int> mPDCLatency{0};
};
