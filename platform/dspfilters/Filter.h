#pragma once
#include <array>

// Minimal filter objects: only what the plug-in's filter bank uses (construction, reset of the
// filter state, destruction through the base).
namespace Dsp
{
// Direct form II state: two delay elements per second-order section.
struct DirectFormII
{
  double mV1 = 0.0;
  double mV2 = 0.0;
  void reset() { mV1 = mV2 = 0.0; }
};

class Filter
{
public:
  virtual ~Filter() = default;
  virtual void reset() = 0;
};

// A filter of a design with its per-channel, per-section state.
template <class DesignClass, int Channels, class StateType = DirectFormII>
class FilterDesign : public Filter
{
public:
  static constexpr int kSections = (DesignClass::kMaxOrder + 1) / 2;

  void reset() override
  {
    for (auto& channel : mState)
      for (auto& section : channel) section.reset();
  }

  const StateType& State(int channel, int section) const { return mState[channel][section]; }
  StateType& State(int channel, int section) { return mState[channel][section]; }

private:
  DesignClass mDesign;
  std::array<std::array<StateType, kSections>, Channels> mState{};
};
} // namespace Dsp
