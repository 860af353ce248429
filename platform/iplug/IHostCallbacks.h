#pragma once

namespace iplug
{
// What the plug-in tells its host. The format layer installs an implementation that speaks the
// format's protocol; the in-process test host installs one that records.
class IHostCallbacks
{
public:
  virtual ~IHostCallbacks() = default;
  virtual void BeginInformHostOfParamChange(int /*paramIdx*/) {}
  virtual void InformHostOfParamChange(int /*paramIdx*/, double /*normalizedValue*/) {}
  virtual void EndInformHostOfParamChange(int /*paramIdx*/) {}
  virtual void InformHostOfLatency(int /*samples*/) {}
  // After a preset recall: the host should refresh what it shows.
  virtual void InformHostOfPresetChange() {}
};
} // namespace iplug
