/*
 * Calls the plug-in's AAX description and creation functions directly, against the recording host.
 * The tests check the exact call log of a successful description, and show that a failing call
 * skips the effect while the maker name and version are still sent. They also check how many
 * assertion notes each failure raises, how a multi-line name becomes name lines, and that a
 * created instance is the plug-in, with one host parameter beyond its own.
 */
#include "plugin/aax/AAXDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "plugin/Ombrelnogpu.h"
#include "plugin/aax/CreateAAXEffectParameters.h"
#include "tests/plugin/aax/AAXTestHost.h"

namespace
{
using aaxtest::RecordingCollection;
using aaxtest::RecordingHostServices;
using Lines = std::vector<std::string>;

TEST(DescribeAAXEffects, DescribesOneEffectWithTwoChannelConfigurations)
{
  // The services are installed first, so any assertion reaches them; a successful description
  // raises none.
  RecordingHostServices services;
  RecordingCollection collection;
  ASSERT_EQ(DescribeAAXEffects(&collection), AAX_SUCCESS);
  EXPECT_EQ(collection.log.lines, aaxtest::ExpectedDescriptionLog());
  EXPECT_TRUE(services.notes.empty());

  ASSERT_NE(collection.effect, nullptr);
  // The registered creation callback is CreateAAXEffectParameters itself.
  EXPECT_EQ(collection.effect->Proc(kAAX_ProcPtrID_Create_EffectParameters),
            reinterpret_cast<AAX_CProcPtr>(&CreateAAXEffectParameters));
  EXPECT_NE(collection.effect->Proc(kAAX_ProcPtrID_Create_EffectGUI), nullptr);
}

struct FailureCase
{
  const char* call;
  AAX_Result code;
  AAX_Result expected;
  bool effectAdded;
  size_t asserts;
};

TEST(DescribeAAXEffects, FailuresSkipTheEffectButStillNameMakerAndVersion)
{
  // The expected result is the injected code, except for the three calls whose results are
  // ignored. Failures in the static description raise three notes, AddProcPtr and AddEffect one
  // each, and the ignored calls none. effectAdded means that AddEffect was at least attempted.
  const FailureCase cases[] = {
    {"AddName", -3, -3, false, 3},
    {"AddCategory", -5, -5, false, 3},
    {"AddComponent", -9, -9, false, 3},  // every static description fails
    {"AddProperty", -2, -2, false, 3},
    {"AddProcPtr", -20002, -20002, false, 1},
    {"AddEffect", -7, -7, true, 1},
    // Results nobody looks at.
    {"AddPackageName", -1, AAX_SUCCESS, true, 0},
    {"SetManufacturerName", -1, AAX_SUCCESS, true, 0},
    {"SetPackageVersion", -1, AAX_SUCCESS, true, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.call);
    RecordingHostServices services;
    RecordingCollection collection;
    collection.log.failures[c.call] = c.code;
    EXPECT_EQ(DescribeAAXEffects(&collection), c.expected);

    const Lines& lines = collection.log.lines;
    // A refused AddEffect is still logged before its code is returned, so the AddEffect case
    // counts as tried.
    const bool triedAdd = std::find(lines.begin(), lines.end(), "AddEffect com.Kestrune.aax.Ombrelnogpu") != lines.end();
    EXPECT_EQ(triedAdd, c.effectAdded);
    ASSERT_GE(lines.size(), 2u);
    // Whatever fails, the maker name and the version are the last two calls.
    EXPECT_EQ(lines[lines.size() - 2], "SetManufacturerName Kestrune");
    EXPECT_EQ(lines.back(), "SetPackageVersion 0x10307");
    EXPECT_EQ(services.notes, Lines(c.asserts, "err == AAX_SUCCESS"));
  }
}

TEST(DescribeAAXEffects, NoDescriptorFailsAtOnce)
{
  RecordingHostServices services;
  RecordingCollection collection;
  collection.giveNoDescriptor = true;
  // A missing descriptor ends the description after its first call without any assertion; a null
  // collection is refused the same way.
  EXPECT_EQ(DescribeAAXEffects(&collection), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(collection.log.lines, Lines{"NewDescriptor"});
  EXPECT_TRUE(services.notes.empty());
  EXPECT_EQ(DescribeAAXEffects(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST(DescribeAAXEffects, NameLines)
{
  // Names split at newlines, and each line gives an AddName and an AddPackageName. An empty line
  // ends the list: "A\n\nB" never reaches B, and "\nA" gives nothing.
  const std::pair<const char*, Lines> cases[] = {
    {"One", {"AddName One", "AddPackageName One"}},
    {"Long\nShort\nS", {"AddName Long", "AddPackageName Long", "AddName Short", "AddPackageName Short",
                        "AddName S", "AddPackageName S"}},
    {"A\n\nB", {"AddName A", "AddPackageName A"}},
    {"\nA", {}},
    {"", {}},
  };
  for (const auto& [name, expected] : cases)
  {
    RecordingCollection collection;
    // A standalone descriptor writing to the collection's log, so the lines from both objects end
    // up in one list.
    aaxtest::RecordingDescriptor descriptor(collection.log);
    EXPECT_EQ(aaxdesc::AddNameLines(&descriptor, &collection, name), AAX_SUCCESS);
    EXPECT_EQ(collection.log.lines, expected) << name;
  }
}

TEST(CreateAAXEffectParameters, MakesAnInstanceThatIsAnAAXEffect)
{
  std::unique_ptr<AAX_CEffectParameters> effect(CreateAAXEffectParameters());
  ASSERT_NE(effect, nullptr);
  auto* plugin = dynamic_cast<Ombrelnogpu*>(effect.get());
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->NParams(), kNumParams);
  // Before Initialize the host kind is unidentified; Initialize turns it into kHostProtools.
  EXPECT_EQ(plugin->GetHost(), kHostUnidentified);
  int32_t count = 0;
  ASSERT_EQ(effect->GetNumberOfParameters(&count), AAX_SUCCESS);
  // The host sees one parameter more than the plug-in's own count.
  EXPECT_EQ(count, kNumParams + 1);

  // Every AAX host is Pro Tools to the plug-in.
  aaxtest::RecordingController controller;
  ASSERT_EQ(effect->Initialize(&controller), AAX_SUCCESS);
  EXPECT_EQ(plugin->GetHost(), kHostProtools);
}

TEST(CreateAAXEffectParameters, InitialisationBringsPresetValuesIntoTheMirrors)
{
  std::unique_ptr<AAX_CEffectParameters> effect(CreateAAXEffectParameters());
  auto* plugin = dynamic_cast<Ombrelnogpu*>(effect.get());
  ASSERT_NE(plugin, nullptr);
  // As the default preset does: values set without a report.
  plugin->GetParam(kSat_offon)->Set(1.0);
  plugin->GetParam(kProc_inputtrim)->Set(-6.0);
  aaxtest::RecordingController controller;
  ASSERT_EQ(effect->Initialize(&controller), AAX_SUCCESS);
  EXPECT_EQ(plugin->mSatOn.Get(), 1);
  EXPECT_DOUBLE_EQ(plugin->mInputTrim.Get(), -6.0);
}
} // namespace
