#include <cmath>
#include <string>

#include "platform/os/Files.h"
#include "tests/support/DataHome.h"
#include "tests/vst2/Vst2Fixture.h"

namespace
{
constexpr int kParamInputTrim = 23;
constexpr float kTrimPlus12 = 0.75f; // -24..24 dB
constexpr int kFrames = 12288;       // longer than the 200 ms a fade would take at 48 kHz

enum class Arrival
{
  kDefaultPreset, // the default preset file, read by the constructor
  kChunk,         // a saved state restored before the first block
  kParameter,     // automation before the first block
};

const char* Name(Arrival a)
{
  switch (a)
  {
  case Arrival::kDefaultPreset: return "default preset";
  case Arrival::kChunk: return "chunk";
  default: return "parameter";
  }
}

float OsNormalized(int osMode) { return 0.5f * static_cast<float>(osMode); }

std::string DefaultPreset(bool bypass, int osMode)
{
  return std::string("<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n"
                     "<PluginVendor>Kestrune</PluginVendor>\n<PluginName>Ombrelnogpu</PluginName>\n"
                     "<PluginVersion>v1.3.7</PluginVersion>\n<Preset name=\"start\">\n<Parameter>\n") +
         "<Param name=\"OS Off/2x/4x\" val=\"" + std::to_string(osMode) + "\" />\n" +
         "<Param name=\"ByPass Off/On\" val=\"" + (bypass ? "1" : "0") + "\" />\n" +
         "<Param name=\"Input Trim\" val=\"12\" />\n</Parameter>\n</Preset>\n</PresetXMLTree>\n";
}

std::vector<std::vector<float>> Signal()
{
  std::vector<std::vector<float>> in(2, std::vector<float>(kFrames));
  for (size_t i = 0; i < kFrames; ++i)
  {
    in[0][i] = static_cast<float>(0.25 * std::sin(0.013 * static_cast<double>(i)));
    in[1][i] = static_cast<float>(0.2 * std::sin(0.029 * static_cast<double>(i) + 1.0));
  }
  return in;
}
} // namespace

// However a bypassed state reaches a new instance, the first block is already the input (through
// the resamplers when oversampling, as an instance that does nothing to the signal gives it), and
// an unbypassed one is processed from the first sample: no fade from a signal never heard.
TEST_F(Vst2Test, BypassHoldsFromTheFirstSampleHoweverTheStateArrives)
{
  const auto in = Signal();
  for (int osMode : {0, 1, 2})
  {
    // What the first blocks must be: the input through the chain with nothing switched on, and
    // the chain with the input trimmed by +12 dB.
    auto neutral = Make();
    neutral->SetParameter(kParamOversampling, OsNormalized(osMode));
    const auto resampledInput = neutral->Render(in);
    if (osMode == 0)
    {
      ASSERT_EQ(resampledInput, in);
    }
    auto trimmed = Make();
    trimmed->SetParameter(kParamOversampling, OsNormalized(osMode));
    trimmed->SetParameter(kParamInputTrim, kTrimPlus12);
    const auto processed = trimmed->Render(in);
    ASSERT_NE(processed, resampledInput);

    for (bool bypass : {true, false})
      for (Arrival arrival : {Arrival::kDefaultPreset, Arrival::kChunk, Arrival::kParameter})
      {
        SCOPED_TRACE(std::string(Name(arrival)) + ", OS choice " + std::to_string(osMode) +
                     (bypass ? ", bypass on" : ", bypass off"));
        testsupport::ScopedDataHome home;
        std::unique_ptr<vst2host::Vst2Instance> p;
        if (arrival == Arrival::kDefaultPreset)
        {
          ASSERT_TRUE(os::CreateFolderIfMissing(home.DataFolder()));
          ASSERT_TRUE(os::CreateFolderIfMissing(home.DataFolder() + "/VST2"));
          testsupport::WriteFile(home.DataFolder() + "/VST2/default.kpf", DefaultPreset(bypass, osMode));
          p = Make();
        }
        else
        {
          p = Make();
          // Set up with the opposite bypass first, so the state that arrives changes it.
          p->SetParameter(kParamBypass, bypass ? 0.0f : 1.0f);
          if (arrival == Arrival::kChunk)
          {
            auto source = Make();
            source->SetParameter(kParamOversampling, OsNormalized(osMode));
            source->SetParameter(kParamInputTrim, kTrimPlus12);
            source->SetParameter(kParamBypass, bypass ? 1.0f : 0.0f);
            ASSERT_EQ(p->SetChunk(false, source->GetChunk(false)), 1);
          }
          else
          {
            p->SetParameter(kParamOversampling, OsNormalized(osMode));
            p->SetParameter(kParamInputTrim, kTrimPlus12);
            p->SetParameter(kParamBypass, bypass ? 1.0f : 0.0f);
          }
        }
        ASSERT_NE(p, nullptr);
        const auto out = p->Render(in);
        const auto& expected = bypass ? resampledInput : processed;
        for (size_t c = 0; c < 2; ++c)
          for (size_t i = 0; i < kFrames; ++i) ASSERT_EQ(out[c][i], expected[c][i]) << "channel " << c << ", frame " << i;
      }
  }
}
