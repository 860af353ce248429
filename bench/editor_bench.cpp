#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/ITextControl.h"
#include "platform/iplug/testing/HostHarness.h"
#include "plugin/Ombrelnogpu.h"
#include "tests/platform/iplug/graphics/TestPng.h"

// An editor shaped like ours (468 x 450: a background, 13 film-strip knobs, two needle meters
// with their read-outs) drawn headless. Results are ratios within this run: each case against
// the full frame at scale 1, and against the 60 fps frame budget. Then the plug-in's own editor
// opened headless until its first frame is drawn: the first opening of the process, and a later
// one, as a ratio of the two.

namespace
{
using namespace iplug::igraphics;

std::string Strip(int fw, int fh, int frames)
{
  std::vector<uint32_t> px(static_cast<size_t>(fw) * fh * frames);
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x)
      {
        const double a = std::atan2(y - fh / 2.0, x - fw / 2.0) + f * 0.05;
        const uint32_t g = static_cast<uint32_t>(127 + 120 * std::sin(a));
        px[(static_cast<size_t>(f) * fh + y) * fw + x] = 0xFF000000u | (g << 16) | (g << 8) | (255 - g);
      }
  return EncodePng(fw, fh * frames, px);
}

std::string ReadFile(const char* path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct BenchResources
{
  std::string bg = Strip(936, 900, 1);
  std::string knob = Strip(84, 84, 101);
  std::string needle = Strip(398, 260, 51);
  std::string font = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  std::vector<EmbeddedResource> entries;
  ResourceTable table;
  BenchResources()
  {
    auto add = [&](const char* n, const std::string& b) {
      entries.push_back({n, reinterpret_cast<const unsigned char*>(b.data()), b.size()});
    };
    add("BG@2X.PNG", bg);
    add("KNOB@2X.PNG", knob);
    add("NEEDLE@2X.PNG", needle);
    add("VERDANA.TTF", font);
    table = {entries.data(), entries.size()};
  }
};

class BitmapControl : public IControl, public IBitmapBase
{
public:
  BitmapControl(float x, float y, const IBitmap& b)
    : IControl(IRECT::MakeXYWH(x, y, static_cast<float>(b.FW()), static_cast<float>(b.FH()))), IBitmapBase(b)
  {
  }
  void Paint(IGraphics& g) override { DrawBitmap(g, *this); }
};

struct Editor
{
  IGEditorDelegate delegate;
  std::unique_ptr<IGraphics> g;
  std::unique_ptr<IGEditorDelegate::EditorLock> lock;
  std::vector<IControl*> needles;
  std::vector<ITextControl*> readouts;

  Editor()
  {
    static BenchResources resources;
    lock = std::make_unique<IGEditorDelegate::EditorLock>(delegate);
    g = std::make_unique<IGraphics>(delegate, 468, 450, 60, 1.f, &resources.table);
    g->OpenWindow(nullptr);
    g->LoadFont("Verdana Normal", "verdana.ttf");
    g->AttachControl(new BitmapControl(0, 0, g->LoadBitmap("bg.png")));
    const IBitmap knob = g->LoadBitmap("knob.png", 101);
    for (int i = 0; i < 13; ++i)
    {
      IControl* k = new BitmapControl(20.f + 34.f * i, 362.f - (i % 2) * 140.f, knob);
      k->SetValue(i / 12.0);
      g->AttachControl(k);
    }
    const IBitmap needle = g->LoadBitmap("needle.png", 51);
    const IText readout(12.f, COLOR_WHITE, "Verdana Normal");
    for (float x0 : {25.f, 245.f})
    {
      for (int n = 0; n < 2; ++n)
      {
        needles.push_back(new BitmapControl(x0, 50, needle));
        g->AttachControl(needles.back());
      }
      for (float dx : {18.f, 86.f, 138.f})
      {
        readouts.push_back(new ITextControl(IRECT(x0 + dx, 137, x0 + dx + 36, 149), "-144.0", readout));
        g->AttachControl(readouts.back());
      }
    }
  }
};

void BM_FullFrame(benchmark::State& state)
{
  Editor e;
  e.g->Resize(468, 450, static_cast<float>(state.range(0)));
  for (auto _ : state)
  {
    e.g->SetAllControlsDirty();
    benchmark::DoNotOptimize(e.g->DrawFrameNow());
  }
}
BENCHMARK(BM_FullFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Needles and read-outs of both meters change, as each meter refresh does.
void BM_MeterRefreshFrame(benchmark::State& state)
{
  Editor e;
  e.g->DrawFrameNow();
  int tick = 0;
  char text[16];
  for (auto _ : state)
  {
    ++tick;
    for (size_t i = 0; i < e.needles.size(); ++i)
    {
      e.needles[i]->SetValue(0.5 + 0.4 * std::sin(0.1 * tick + static_cast<double>(i)));
      e.needles[i]->SetDirty(false);
    }
    for (size_t i = 0; i < e.readouts.size(); ++i)
    {
      std::snprintf(text, sizeof(text), "%.1f", -20.0 + (tick + static_cast<int>(i)) % 40 * 0.5);
      e.readouts[i]->SetStr(text);
      e.readouts[i]->SetDirty(false);
    }
    benchmark::DoNotOptimize(e.g->DrawFrameNow());
  }
}
BENCHMARK(BM_MeterRefreshFrame)->Unit(benchmark::kMillisecond);

// The plug-in's editor from the open request to its first frame (what a host waits for), then
// closed outside the timing. The first opening of the process runs once, before any other.
void OpenEditorOnce(iplug::testing::HostHarness& host, benchmark::State& state)
{
  if (!host.OpenEditor()) state.SkipWithError("the editor did not open");
  host.DrawFrame();
  state.PauseTiming();
  host.CloseEditor();
  state.ResumeTiming();
}

void BM_EditorOpen(benchmark::State& state)
{
  iplug::testing::HostHarness host(std::make_unique<Ombrelnogpu>(iplug::InstanceInfo{}));
  host.Reset(48000.0, 512);
  for (auto _ : state) OpenEditorOnce(host, state);
}
BENCHMARK(BM_EditorOpen)->Name("BM_EditorOpen/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpen)->Name("BM_EditorOpen/later")->Unit(benchmark::kMillisecond);

// Prints each case as a ratio to the scale-1 full frame and to the 60 fps budget.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) mSeconds[r.benchmark_name()] = r.GetAdjustedRealTime() * 1e-3; // ms -> s
  }
  void Finalize() override
  {
    ConsoleReporter::Finalize();
    const double base = mSeconds.count("BM_FullFrame/1") ? mSeconds["BM_FullFrame/1"] : 0.0;
    std::printf("\n%-24s %14s %14s\n", "case", "x full@1", "60fps budget x");
    for (const auto& [name, s] : mSeconds)
      std::printf("%-24s %14.3f %14.1f\n", name.c_str(), base > 0 ? s / base : 0.0, (1.0 / 60.0) / s);
    const double first = Find("BM_EditorOpen/first"), later = Find("BM_EditorOpen/later");
    if (first > 0 && later > 0) std::printf("\nlater opening / first opening %10.3f\n", later / first);
  }

private:
  // The first case whose name starts with `prefix` (names carry their options), else 0.
  double Find(const std::string& prefix) const
  {
    auto it = mSeconds.lower_bound(prefix);
    return it != mSeconds.end() && it->first.compare(0, prefix.size(), prefix) == 0 ? it->second : 0.0;
  }

  std::map<std::string, double> mSeconds;
};
} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
