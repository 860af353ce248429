// Reads arbitrary bytes as a host state chunk. Invariants: no sanitizer report, every parameter
// finite and in its range afterwards, and either no report at all or every parameter reported
// once as a preset recall (exactly when the read says it applied the state).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tests/fuzz/ScratchDataHome.h"
#include "tests/plugin/persistence/RecordingPlugin.h"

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
  static RecordingPlugin plug;
  for (int i = 0; i < plug.NParams(); ++i) plug.GetParam(i)->SetToDefault();
  plug.mReports.clear();

  iplug::IByteChunk chunk;
  chunk.PutBytes(data, static_cast<int>(size));
  const auto result = plug.ReadStateChunkChecked(chunk, 0);

  Check(plug.mReports.empty() || plug.ReportedAllAsPreset(), "0 or 30 reports");
  Check(result.applied == !plug.mReports.empty(), "applied exactly when reported");
  Check(result.pos >= -1, "position");
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const iplug::IParam* p = plug.GetParam(i);
    const double v = p->Value();
    Check(std::isfinite(v) && v >= p->GetMin() && v <= p->GetMax(), "parameter finite and in range");
  }
  return 0;
}
