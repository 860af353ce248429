/*
 * Provides the shared fixture for editor tests. It builds a plugin with gain, mode and mix
 * parameters whose editor comes from a per-test layout, plus logging probes, an in-memory resource
 * table and a render-folder helper. EditorTest::SetUp hands a new plugin to a host harness. Open
 * installs the layout, opens the editor and draws once. Add attaches probes that all write to the
 * fixture's log, separate from the plugin's log, so one list shows the order of calls across
 * controls.
 */
#include "EditorFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestPng.h"
#include "platform/iplug/IPlugParameter.h"

namespace edtest
{
namespace
{
std::string ReadFile(const char* path)
{
  // A file that cannot be opened yields an empty string, which is then stored as that resource's
  // bytes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string MakeStrip()
{
  // 5 frames of 8 x 8 editor pixels, stored at 16 x 16 each.
  std::vector<uint32_t> px(16 * 80);
  // Row y belongs to frame y / 16 + 1, so rows 0 to 15 are frame 1 and rows 64 to 79 are frame 5.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 16; ++x) px[static_cast<size_t>(y) * 16 + x] = StripColor(y / 16 + 1);
  return EncodePng(16, 80, px);
}

struct Resources
{
  // Fonts stay loaded for the whole process (the graphics layer never releases a face).
  std::string strip = MakeStrip();
  std::string broken = "not a picture";
  std::string roboto = ReadFile("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf");
  std::string sans = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  std::string bold = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  std::string brokenFont = "not a font at all";
  // Entries point into the strings above, which are declared first and so are built before them.
  // Keeping everything in one function-local static keeps those pointers valid.
  std::vector<EmbeddedResource> entries;
  ResourceTable table;

  Resources()
  {
    auto add = [&](const char* name, const std::string& bytes) {
      entries.push_back({name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    };
    // The tests load strip.png with 5 frames and expect 8 x 8 frames from this image of 16 x 16
    // pixels per frame.
    add("STRIP@2X.PNG", strip);
    add("BROKEN@2X.PNG", broken);
    add("ROBOTO-REGULAR.TTF", roboto);
    add("VERDANA.TTF", sans);
    add("VERDANAB.TTF", bold);
    add("BROKEN.TTF", brokenFont);
    // The table is taken only after the last push_back, because a push can move the vector's
    // storage.
    table = {entries.data(), entries.size()};
  }
};

iplug::Config FixtureConfig()
{
  iplug::Config c;
  c.nParams = kNumFixtureParams;
  c.nPresets = 1;
  c.plugHasUI = true;
  return c;
}
} // namespace

const ResourceTable& TestResources()
{
  static Resources resources;
  return resources.table;
}

uint32_t StripColor(int frame)
{
  static const uint32_t colors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu};
  return colors[(frame - 1) % 5];
}

Probe::Probe(Log& l, std::string n, const IRECT& r, int paramIdx, IColor c)
  : IControl(r, paramIdx), log(l), name(std::move(n)), color(c)
{
}

void Probe::OnInit() { log.push_back(name + ".OnInit"); }
void Probe::OnPress(float x, float y, const IMouseMod& mod)
{
  log.push_back(name + (mod.R ? ".OnPressRight" : ".OnPress"));
  // baseBehaviour decides whether the base class also handles the press after it is logged.
  if (baseBehaviour) IControl::OnPress(x, y, mod);
}
void Probe::OnRelease(float, float, const IMouseMod&) { log.push_back(name + ".OnRelease"); }
void Probe::OnDragBy(float, float, float dX, float dY, const IMouseMod&)
{
  log.push_back(name + ".OnDragBy");
  drags.push_back(dX);
  drags.push_back(dY);
}
void Probe::OnDoubleClick(float x, float y, const IMouseMod& mod)
{
  log.push_back(name + ".OnDoubleClick");
  if (baseBehaviour) IControl::OnDoubleClick(x, y, mod);
}
void Probe::OnWheel(float, float, const IMouseMod&, float d)
{
  // The log keeps the sign and the whole number of notches: -2 logs OnWheel-2, and 0 logs
  // OnWheel-0.
  log.push_back(name + (d > 0 ? ".OnWheel+" : ".OnWheel-") + std::to_string(static_cast<int>(std::abs(d))));
}
void Probe::OnHover(float x, float y, const IMouseMod& mod)
{
  log.push_back(name + ".OnHover");
  IControl::OnHover(x, y, mod);
}
void Probe::OnLeave()
{
  log.push_back(name + ".OnLeave");
  IControl::OnLeave();
}
void Probe::OnScaleChanged() { log.push_back(name + ".OnScaleChanged"); }
void Probe::OnBoundsChanged() { log.push_back(name + ".OnBoundsChanged"); }
void Probe::OnMenuPick(IPopupMenu* menu)
{
  // Counts every pick, including a dismissal that passes a null menu.
  ++picks;
  lastPick = menu;
  log.push_back(name + ".OnMenuPick");
  IControl::OnMenuPick(menu);
}
void Probe::Paint(IGraphics& g)
{
  g.FillRect(color, GetRECT(), &GetBlend());
  if (!readout.empty())
    g.DrawText(IText(14.f, COLOR_BLACK, "Roboto-Regular"), readout.c_str(), GetRECT(), &GetBlend());
}
void Probe::AcceptValue(double normalized, int valIdx)
{
  accepted.push_back(normalized);
  IControl::AcceptValue(normalized, valIdx);
}

FixturePlugin::FixturePlugin() : IPlugAPIBase(FixtureConfig(), iplug::kAPIVST2)
{
  for (int i = 0; i < kNumFixtureParams; ++i) mParams.push_back(std::make_unique<iplug::IParam>());
  mParams[kGain]->InitDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
  mParams[kMode]->InitEnum("Mode", 0, 4);
  const char* modes[] = {"clean", "warm", "crisp", "classic"};
  for (int i = 0; i < 4; ++i) mParams[kMode]->SetDisplayText(i, modes[i]);
  mParams[kMix]->InitDouble("Mix", 100.0, 0.0, 100.0, 1.0, "%");
  mParams[kMix]->SetDisplayText(0.0, "dry");
  mParams[kMix]->SetDisplayText(100.0, "wet");
  mMakeGraphicsFunc = [this] {
    log.push_back("make");
    // Each open builds a new graphics object at startScale that reads the in-memory resources.
    return new IGraphics(*this, kEditorW, kEditorH, 60, startScale, &TestResources());
  };
  mLayoutFunc = [this](IGraphics* g) {
    log.push_back("layout");
    // Layout is logged on every call but run only on an empty graphics object, so controls are
    // never attached twice.
    if (g->NControls() == 0 && layout) layout(*g);
  };
}

void FixturePlugin::OnParamChange(int paramIdx, iplug::EParamSource source, int)
{
  log.push_back("change " + std::to_string(paramIdx) + " " + std::to_string(static_cast<int>(source)));
}

void FixturePlugin::OnEditorOpen()
{
  log.push_back("OnEditorOpen");
  IPlugAPIBase::OnEditorOpen();
}

void FixturePlugin::OnEditorClose() { log.push_back("OnEditorClose"); }

void EditorTest::SetUp()
{
  plugin = new FixturePlugin;
  host = std::make_unique<iplug::testing::HostHarness>(std::unique_ptr<iplug::IPlugAPIBase>(plugin));
}

void EditorTest::Open(std::function<void(IGraphics&)> f)
{
  // The font and mouse-over are set before the test's own layout, so its controls can rely on
  // both.
  plugin->layout = [f](IGraphics& g) {
    g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
    g.EnableMouseOver(true);
    f(g);
  };
  ASSERT_TRUE(host->OpenEditor());
  host->DrawFrame();
}

Probe* EditorTest::Add(IGraphics& g, const std::string& name, const IRECT& r, int paramIdx, IColor color)
{
  Probe* p = new Probe(log, name, r, paramIdx, color);
  g.AttachControl(p);
  return p;
}

std::string EditorTest::RenderPath(const std::string& suite, const std::string& file)
{
  const char* dir = std::getenv("OMB_RENDER_DIR");
  // An unset or empty OMB_RENDER_DIR gives an empty path, which callers take as a sign to write
  // nothing.
  if (!dir || !*dir) return {};
  const std::filesystem::path folder = std::filesystem::path(dir) / suite;
  std::error_code ec;
  // Creation errors are ignored, and the path is returned even if the folder could not be made.
  std::filesystem::create_directories(folder, ec);
  return (folder / file).string();
}
} // namespace edtest
