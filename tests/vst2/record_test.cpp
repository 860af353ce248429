/*
 * Checks the AEffect record that the library's entry point returns: its counts, flags, identity,
 * callbacks and the host queries answered by the dispatcher. It also checks that both exported
 * entry points give identical records, that a settings file with HasUI=0 removes the editor once
 * the host first calls in, and which speaker arrangements are accepted, including processing on a
 * single channel.
 */
#include <cmath>
#include <cstring>

#include "platform/os/Files.h"
#include "tests/support/DataHome.h"
#include "tests/vst2/Vst2Fixture.h"

TEST_F(Vst2Test, RecordCarriesTheConfiguration)
{
  // A reference, so each field is read from the live record.
  const vst2::AEffect& e = plug->Effect();
  EXPECT_EQ(e.magic, vst2::kEffectMagic);
  EXPECT_EQ(e.numPrograms, 1);
  EXPECT_EQ(e.numParams, 30);
  EXPECT_EQ(e.numInputs, 2);
  EXPECT_EQ(e.numOutputs, 2);
  EXPECT_EQ(e.flags, vst2::kFlagHasEditor | vst2::kFlagMonoCapable | vst2::kFlagCanReplacing |
                       vst2::kFlagProgramChunks | vst2::kFlagCanDoubleReplacing);
  // Zero at creation, when oversampling is at its default.
  EXPECT_EQ(e.initialDelay, 0);
  EXPECT_EQ(e.uniqueID, 0x4B533735); // 'KS75'
  EXPECT_EQ(e.version, 1370);
  EXPECT_FLOAT_EQ(e.ioRatio, 1.0f);
  // Each callback must be set; the host calls through these pointers directly.
  EXPECT_NE(e.dispatcher, nullptr);
  EXPECT_NE(e.process, nullptr);
  EXPECT_NE(e.processReplacing, nullptr);
  EXPECT_NE(e.processDoubleReplacing, nullptr);
  EXPECT_NE(e.setParameter, nullptr);
  EXPECT_NE(e.getParameter, nullptr);
}

TEST_F(Vst2Test, MainAndVSTPluginMainMakeTheSameRecord)
{
  // A second instance is created through the entry point exported as "main".
  auto viaMain = vst2host::Vst2Instance::Create(BuiltLibrary(), {}, "main");
  ASSERT_NE(viaMain, nullptr);
  // Copies, so that clearing the per-instance fields below leaves the live records untouched.
  vst2::AEffect a = plug->Effect();
  vst2::AEffect b = viaMain->Effect();
  EXPECT_NE(a.object, b.object);
  // Everything but the per-instance pointers and the host's own field.
  a.object = b.object = nullptr;
  a.user = b.user = nullptr;
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
}

TEST_F(Vst2Test, NamesAndQueries)
{
  EXPECT_EQ(plug->EffectName(), "Ombrelnogpu");
  EXPECT_EQ(plug->VendorString(), "Kestrune");
  EXPECT_EQ(plug->ProductString(), "Ombrelnogpu");
  EXPECT_EQ(plug->Dispatch(vst2::kEffGetVendorVersion), 1370);
  EXPECT_EQ(plug->Dispatch(vst2::kEffGetPlugCategory), vst2::kPlugCategoryEffect);
  EXPECT_EQ(plug->Dispatch(vst2::kEffGetVstVersion), 2400);

  // For canDo, 1 means yes, -1 means no and 0 means the plug-in has no answer.
  const struct
  {
    const char* what;
    intptr_t answer;
  } canDo[] = {{"bypass", 1}, {"2in2out", 1}, {"receiveVstMidiEvent", -1}, {"sendVstEvents", -1}, {"offline", 0}};
  for (const auto& c : canDo)
    EXPECT_EQ(plug->Dispatch(vst2::kEffCanDo, 0, 0, const_cast<char*>(c.what)), c.answer) << c.what;
  // A null query string gets 0 rather than a crash.
  EXPECT_EQ(plug->Dispatch(vst2::kEffCanDo, 0, 0, nullptr), 0);
}

TEST_F(Vst2Test, NoEditorIsOfferedWithHasUIZeroInTheSettings)
{
  // The settings file is written into the data folder that home provides, so the new instance
  // reads HasUI=0.
  testsupport::ScopedDataHome home;
  ASSERT_TRUE(os::CreateFolderIfMissing(home.DataFolder()));
  testsupport::WriteFile(home.DataFolder() + "/plugin.ini", "HasUI=0\n");
  auto noUI = vst2host::Vst2Instance::Create(BuiltLibrary());
  ASSERT_NE(noUI, nullptr);
  // The record carries the configuration's flag until the host's first call.
  EXPECT_TRUE(noUI->Effect().flags & vst2::kFlagHasEditor);
  noUI->Open();
  EXPECT_FALSE(noUI->Effect().flags & vst2::kFlagHasEditor);

  // The pointer is preloaded with the non-null value 1 so the test can see that the call writes
  // nullptr into it.
  vst2::ERect* rect = reinterpret_cast<vst2::ERect*>(0x1);
  EXPECT_EQ(noUI->Dispatch(vst2::kEffEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(rect, nullptr);
  // An arbitrary window handle is refused, and idle, close and key calls all return 0 without an
  // editor.
  EXPECT_EQ(noUI->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x123})), 0);
  noUI->EditorIdle();
  EXPECT_EQ(noUI->Dispatch(vst2::kEffEditClose), 0);
  EXPECT_EQ(noUI->Dispatch(vst2::kEffEditKeyDown, 'a'), 0);
  EXPECT_EQ(noUI->Dispatch(vst2::kEffEditGetRect, 0, 0, nullptr), 0);
}

TEST_F(Vst2Test, SpeakerArrangementsOfTheChannelConfigurations)
{
  const struct
  {
    int in, out;
    intptr_t accepted;
  } cases[] = {{1, 1, 1}, {2, 2, 1}, {1, 2, 0}, {2, 1, 0}, {6, 6, 0}, {0, 0, 0}};
  for (const auto& c : cases)
  {
    vst2::SpeakerArrangementHead in{0, c.in}, out{0, c.out};
    // The output arrangement is passed in the value argument as an integer and the input
    // arrangement in the pointer argument.
    EXPECT_EQ(plug->Dispatch(vst2::kEffSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&out), &in), c.accepted)
      << c.in << "-" << c.out;
  }
  EXPECT_EQ(plug->Dispatch(vst2::kEffSetSpeakerArrangement, 0, 0, nullptr), 0);
}

TEST_F(Vst2Test, MonoArrangementProcessesOneChannel)
{
  vst2::SpeakerArrangementHead in{0, 1}, out{0, 1};
  ASSERT_EQ(plug->Dispatch(vst2::kEffSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&out), &in), 1);
  // The output is prefilled with 9.0, so if the last sample were never written it would still read
  // 9.0.
  std::vector<float> input(600, 0.25f), output(600, 9.0f);
  float* ins[1] = {input.data()};
  float* outs[1] = {output.data()};
  // One input and one output channel after the mono arrangement is accepted.
  plug->Effect().processReplacing(&plug->Effect(), ins, outs, 600);
  for (float v : output) ASSERT_TRUE(std::isfinite(v));
  EXPECT_NE(output[599], 9.0f);
}
