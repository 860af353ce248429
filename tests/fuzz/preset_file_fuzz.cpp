// Loads arbitrary bytes as a preset file. Invariants: no sanitizer report; the three readers
// (check, apply, into an array) accept or reject the same files; a rejected file changes no
// parameter, no report and no slot; an accepted one leaves every parameter finite and in range
// and reports every parameter once as a preset recall.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/plugin/persistence/PresetTestPlugin.h"
#include "tests/fuzz/ScratchDataHome.h"
#include "tests/support/TempFolder.h"

namespace
{
void Check(bool ok, const char* what)
{
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  [[maybe_unused]] static const bool scratch = (UseScratchDataHome(), true);
  static PresetTestPlugin plug;
  static const std::string path = plug.mDataFolder + "/fuzz.kpf";

  for (int i = 0; i < plug.NParams(); ++i) plug.GetParam(i)->SetToDefault();
  plug.GetParam(kProc_mix)->Set(50.0);
  plug.SetPreset(0, iplug::IByteChunk{}, "Before");
  plug.mReports.clear();
  const std::vector<double> before = plug.Values();

  testsupport::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

  std::vector<double> values(kNumParams, 0.5);
  std::string arrayName;
  const bool intoArray = plug.LoadPresetXML2ParamArray(plug, path, values.data(), &arrayName, false);
  std::string checkName;
  const bool checked = plug._LoadPresetXML(plug, path, &checkName, false, true, false);
  Check(plug.mReports.empty() && plug.Values() == before, "the check changes nothing");
  std::string name;
  const bool applied = plug._LoadPresetXML(plug, path, &name, false, false, false);

  Check(intoArray == checked && checked == applied, "all readers agree");
  if (!applied)
  {
    Check(plug.Values() == before, "rejected: values unchanged");
    Check(plug.mReports.empty(), "rejected: nothing reported");
    Check(plug.GetPresetName(0) == "Before", "rejected: slot name unchanged");
    return 0;
  }
  Check(name == checkName, "same name");
  Check(plug.ReportedAllAsPreset(), "accepted: every parameter reported once");
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const iplug::IParam* p = plug.GetParam(i);
    const double v = p->Value();
    Check(std::isfinite(v) && v >= p->GetMin() && v <= p->GetMax(), "parameter finite and in range");
  }
  return 0;
}
