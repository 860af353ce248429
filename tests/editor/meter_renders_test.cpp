#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "MeterProbe.h"
#include "PanelProbe.h"

// Pictures of the meters for a person to open, in the render folder under meters/. Each test
// also checks what it can of them.
namespace
{
constexpr int kLeftFace = 29, kLeftOff = 30, kRightFace = 41, kRightOff = 42, kClipLed = 19, kLeftNeedle = 37;

std::string PngPath(const std::string& file) { return RenderDir("meters") + "/" + file; }

std::unique_ptr<EditorSession> OpenAt(double scale)
{
  auto s = std::make_unique<EditorSession>(nullptr, false);
  s->SetGUIScale(scale);
  s->Open();
  return s;
}

void Write(EditorSession& s, const std::string& file)
{
  s.Host().DrawFrame();
  EXPECT_TRUE(s.Host().WritePNG(PngPath(file), s.UI().GetDrawScale())) << file;
}

uint64_t Area(EditorSession& s, int idx)
{
  s.Host().DrawFrame();
  return AreaDigest(s.Host(), s.Control(idx)->GetRECT());
}

TEST(MeterRenders, SilentDefaultsAndThePeakSine)
{
  EditorSession s;
  SinePlayer audio(s, 48000.0);
  s.Host().IdleTick();
  Write(s, "defaults-silent.png");
  s.SetFromHost(kMeter_mode, kMeterPeak);
  const uint64_t silent = Area(s, kLeftFace);
  audio.Play(0.5, 0.5);
  EXPECT_EQ(FrameOf(s, kLeftNeedle), 19);
  EXPECT_NE(Area(s, kLeftFace), silent) << "the needle moved on screen";
  Write(s, "peak-sine-0.5.png");
}

TEST(MeterRenders, HeldAboveTheLevelAndALitLampAtTwoScales)
{
  for (double scale : {1.0, 2.0})
  {
    auto s = OpenAt(scale);
    s->SetFromHost(kMeter_mode, kMeterVu);
    s->SetFromHost(kMeter_displaymode, kMeterDisplayIn);
    SetMeter(s->Plugin(), 0, LinFromDb(-21.5), LinFromDb(-12), 0.5);
    const double lit = LinFromDb(-16.5);
    SetMeter(s->Plugin(), 1, lit, lit, lit);
    RefreshMeters(*s);
    Write(*s, "held-and-lamp-x" + std::to_string(static_cast<int>(scale)) + ".png");
    EXPECT_EQ(FrameOf(*s, 47), 2);
    const uint64_t lampLit = Area(*s, 47);
    SetMeter(s->Plugin(), 1, 0, 0, 0);
    RefreshMeters(*s);
    EXPECT_NE(Area(*s, 47), lampLit) << "lit and unlit lamps look different";
  }
}

TEST(MeterRenders, StatesOfTheFaces)
{
  struct State
  {
    const char* file;
    std::function<void(EditorSession&)> set;
    int leftFace, rightFace;
  };
  const State states[] = {
    {"clip-led-lit.png",
     [](EditorSession& s) {
       SinePlayer audio(s, 48000.0);
       s.SetFromHost(kClipCeiling, -6.0);
       audio.Play(1.0, 0.1);
     },
     kLeftFace, kRightFace},
    {"bypass-on.png", [](EditorSession& s) { s.SetFromHost(kProc_bypass, 1); }, kLeftOff, kRightOff},
    {"mono-out.png",
     [](EditorSession& s) {
       s.Host().SetChannels(2, 1);
       s.SetFromHost(kMeter_displaymode, kMeterDisplayOut);
     },
     kLeftFace, kRightOff},
    {"mono-in-out.png",
     [](EditorSession& s) {
       s.Host().SetChannels(2, 1);
       s.SetFromHost(kMeter_displaymode, kMeterDisplayInOut);
     },
     kLeftFace, kRightFace},
    {"classic.png", [](EditorSession& s) { s.SetFromHost(kSat_mode, 3); }, kLeftFace, kRightFace},
  };
  for (const State& st : states)
  {
    SCOPED_TRACE(st.file);
    EditorSession s;
    st.set(s);
    s.Host().IdleTick();
    for (int face : {kLeftFace, kLeftOff, kRightFace, kRightOff})
      EXPECT_EQ(Shown(s, face), face == st.leftFace || face == st.rightFace) << face;
    Write(s, st.file);
  }
}

TEST(MeterRenders, FiveReferenceKnobs)
{
  EditorSession s;
  const char* names[] = {"peak", "rms", "ebu-ml", "ebu-sl", "vu"};
  const int knobs[] = {28, 27, 26, 25, 24};
  for (int type = 0; type < 5; ++type)
  {
    s.SetFromHost(kMeter_mode, type);
    Write(s, std::string("reference-") + names[type] + ".png");
    for (int t = 0; t < 5; ++t) EXPECT_EQ(Shown(s, knobs[t]), t == type) << names[type];
  }
}
} // namespace
