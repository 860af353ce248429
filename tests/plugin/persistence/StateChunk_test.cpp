/*
 * Tests the plug-in's binary state block. WriteStateChunk must produce an exact layout with exact
 * padding. State must round-trip through ReadStateChunk under both the C locale and a
 * comma-decimal locale. ReadPresetChunk must apply only part of the state. ReadStateChunkChecked
 * must step over truncated, mismatched or damaged blocks without applying anything. Each test
 * drives a RecordingPlugin, whose recorded reports show whether and how a read applied values. The
 * layout checked throughout is: tag, outer size, outer version, two type tags, inner size, inner
 * version, text length, then the preset text at offset 32.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/iplug/testing/HostHarness.h"
#include "tests/plugin/persistence/RecordingPlugin.h"

namespace
{
// Expected preset text for all-default parameters under the slot name Init, 2098 bytes long; each
// Param line gives a parameter name and its value printed with six decimals and a point.
const char* const kDefaultText = R"(<?xml version="1.0" ?>
<PresetXMLTree version="1">
    <PluginVendor>Kestrune</PluginVendor>
    <PluginName>Ombrelnogpu</PluginName>
    <PluginVersion>v1.3.7</PluginVersion>
    <Preset name="Init">
        <Parameter>
            <Param name="GUI Scale" val="1.000000" />
            <Param name="Toggle Tooltips" val="1.000000" />
            <Param name="OS Off/2x/4x" val="0.000000" />
            <Param name="ByPass Off/On" val="0.000000" />
            <Param name="Clip Off/On" val="0.000000" />
            <Param name="Clip Ceiling" val="-0.100000" />
            <Param name="Meter Display Mode" val="1.000000" />
            <Param name="Meter Mode" val="4.000000" />
            <Param name="VU Reference" val="-18.000000" />
            <Param name="EBU SL Reference" val="-23.000000" />
            <Param name="EBU ML Reference" val="-23.000000" />
            <Param name="RMS Reference" val="-18.000000" />
            <Param name="PEAK Reference" val="0.000000" />
            <Param name="Monitor Mode 0" val="0.000000" />
            <Param name="Monitor Mode 1" val="0.000000" />
            <Param name="Saturation Off/On" val="0.000000" />
            <Param name="Saturation Stereo Placement" val="0.000000" />
            <Param name="Saturation Mode" val="0.000000" />
            <Param name="Saturation Stages" val="1.000000" />
            <Param name="Saturation Even Harmonics" val="0.000000" />
            <Param name="Saturation Odd Harmonics" val="0.000000" />
            <Param name="Saturation Fluctuation" val="0.000000" />
            <Param name="Hide Knob Overlay Text" val="0.000000" />
            <Param name="Input Trim" val="0.000000" />
            <Param name="Output Trim" val="0.000000" />
            <Param name="Force Mono Mode" val="0.000000" />
            <Param name="Link Output to Input Trim" val="0.000000" />
            <Param name="Online Update Check" val="1.000000" />
            <Param name="Clip Position" val="0.000000" />
            <Param name="Mix" val="100.000000" />
        </Parameter>
    </Preset>
</PresetXMLTree>
)";

// Reads a 32-bit field at pos in host byte order; a failed Get is recorded as a test failure, but
// 0 is still returned, so later comparisons fail as well.
uint32_t U32(const iplug::IByteChunk& c, int pos)
{
  uint32_t v = 0;
  EXPECT_GE(c.Get(&v, pos), 0);
  return v;
}

// Copies n raw bytes from pos with no bound check, so callers must keep pos+n inside the chunk.
std::string Bytes(const iplug::IByteChunk& c, int pos, int n)
{
  return std::string(reinterpret_cast<const char*>(c.GetData()) + pos, static_cast<size_t>(n));
}

// Pins every header field of the default state. Total size is 2130 = 32 + 2098. Outer size 2122 is
// the total minus the 8 bytes of tag and outer size. Inner size 2106 is the 2098 bytes of text
// plus the 4-byte inner version and 4-byte text length.
TEST(StateChunkWrite, DefaultStateIsTheGoldenBlock)
{
  RecordingPlugin plug;
  // The slot name is written into the Preset element, so it must be Init to match the golden text.
  plug.SetSlotName("Init");
  iplug::IByteChunk c;
  ASSERT_TRUE(plug.WriteStateChunk(c));

  const int n = static_cast<int>(std::strlen(kDefaultText));
  ASSERT_EQ(n, 2098);
  ASSERT_EQ(c.Size(), 2130);
  EXPECT_EQ(Bytes(c, 0, 4), "RIFF");
  EXPECT_EQ(U32(c, 4), 2122u);
  EXPECT_EQ(U32(c, 8), 1u);
  EXPECT_EQ(Bytes(c, 12, 4), "KNCM");
  EXPECT_EQ(Bytes(c, 16, 4), "KNCS");
  EXPECT_EQ(U32(c, 20), 2106u);
  EXPECT_EQ(U32(c, 24), 1u);
  EXPECT_EQ(U32(c, 28), 2098u);
  EXPECT_EQ(Bytes(c, 32, n), kDefaultText);
}

// One more name character gives 2099 bytes of text. Inner size 2107 counts only version, length
// and text. Outer size 2124 and total 2132 include one zero pad byte after the text, which keeps
// the total even.
TEST(StateChunkWrite, OddTextGetsOnePadAndEvenOuterSize)
{
  RecordingPlugin plug;
  plug.SetSlotName("Init2");
  iplug::IByteChunk c;
  ASSERT_TRUE(plug.WriteStateChunk(c));
  // One more character in the name: 2099 bytes of text, then the pad.
  ASSERT_EQ(U32(c, 28), 2099u);
  EXPECT_EQ(U32(c, 20), 2107u);
  EXPECT_EQ(U32(c, 4), 2124u);
  ASSERT_EQ(c.Size(), 2132);
  // The pad byte directly after the odd-length text must be zero.
  EXPECT_EQ(c.GetData()[32 + 2099], 0);
  EXPECT_NE(Bytes(c, 32, 2099).find("<Preset name=\"Init2\">"), std::string::npos);
}

// Sizes stay relative to the block. With 8 bytes ahead, RIFF sits at 8, the inner size at 8+20 and
// the text at 8+32, and the read returns the absolute end 8+2130.
TEST(StateChunkWrite, BlockBehindExistingBytesCountsOnlyItself)
{
  RecordingPlugin plug;
  plug.SetSlotName("Init");
  iplug::IByteChunk c;
  const char header[8] = {'t', 'f', 'f', 'p', 0, 0, 1, 0};
  c.PutBytes(header, 8);
  ASSERT_TRUE(plug.WriteStateChunk(c));
  ASSERT_EQ(c.Size(), 8 + 2130);
  EXPECT_EQ(Bytes(c, 8, 4), "RIFF");
  EXPECT_EQ(U32(c, 12), 2122u);
  EXPECT_EQ(U32(c, 28), 2106u);
  EXPECT_EQ(Bytes(c, 40, 2098), kDefaultText);
  EXPECT_EQ(plug.ReadStateChunk(c, 8), 8 + 2130);
}

// A value away from the default for every parameter, on its step.
void SetNonDefaults(RecordingPlugin& plug)
{
  for (int i = 0; i < plug.NParams(); ++i)
  {
    iplug::IParam* p = plug.GetParam(i);
    // Takes 37 percent of the range and lets Constrain snap it to the parameter's step. If that
    // lands on the default, the max is used instead, or the min when the default is the max. This
    // way a read that silently restored defaults is caught.
    double v = p->Constrain(p->GetMin() + 0.37 * p->GetRange());
    if (v == p->GetDefault()) v = p->GetDefault() == p->GetMax() ? p->GetMin() : p->GetMax();
    p->Set(v);
  }
}

// Writes a fully non-default state with a non-ASCII slot name, then reads it into a fresh plug-in.
// It checks that values, name and reports all come back, under whatever locale is current.
void ExpectRoundTrip()
{
  RecordingPlugin source;
  SetNonDefaults(source);
  source.SetSlotName("Grüße");
  iplug::IByteChunk c;
  ASSERT_TRUE(source.WriteStateChunk(c));
  // The text is taken by its stored length at offset 28; any comma in it would mean a number was
  // printed with a locale decimal separator.
  const std::string text = Bytes(c, 32, static_cast<int>(U32(c, 28)));
  EXPECT_EQ(text.find(','), std::string::npos) << "a decimal comma in the text";

  RecordingPlugin target;
  // A full read must consume exactly the whole block.
  EXPECT_EQ(target.ReadStateChunk(c, 0), c.Size());
  const auto expected = source.Values();
  const auto got = target.Values();
  for (int i = 0; i < target.NParams(); ++i)
  {
    // Comparing with the default as well as the source catches a reader that left a parameter
    // untouched.
    EXPECT_NE(got[i], target.GetParam(i)->GetDefault()) << "parameter " << i;
    EXPECT_NEAR(got[i], expected[i], 1e-6) << "parameter " << i;
  }
  EXPECT_TRUE(target.ReportedAllAsPreset());
  EXPECT_EQ(target.SlotName(), "Grüße");
}

TEST(StateChunkRoundTrip, EveryParameterComesBack) { ExpectRoundTrip(); }

// Makes a locale whose decimal separator is a comma current for the test's duration, building
// one with localedef when the system has none.
class CommaLocale : public ::testing::Test
{
protected:
  // Runs once. It first tries installed comma-decimal locales, records the first one setlocale
  // accepts, and switches straight back to C. Otherwise it compiles one with localedef into a
  // fresh temporary folder and sets LOCPATH so the C library looks there.
  static void SetUpTestSuite()
  {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name))
      {
        sName = name;
        std::setlocale(LC_ALL, "C");
        return;
      }
    sDir = std::filesystem::temp_directory_path() / ("omb-locale-" + std::to_string(std::rand()));
    std::filesystem::create_directories(sDir);
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (sDir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // If localedef fails, sName stays empty and SetUp skips every test; sDir is already set, so
    // teardown still removes the folder.
    if (std::system(cmd.c_str()) != 0) return;
    setenv("LOCPATH", sDir.c_str(), 1);
    sName = "de_DE.UTF-8";
  }

  // Restores C and, only when a folder was made, drops LOCPATH and deletes the folder; the
  // error_code overload keeps a failed removal from throwing.
  static void TearDownTestSuite()
  {
    std::setlocale(LC_ALL, "C");
    if (!sDir.empty())
    {
      unsetenv("LOCPATH");
      std::error_code ec;
      std::filesystem::remove_all(sDir, ec);
    }
  }

  void SetUp() override
  {
    // Switching per test keeps the comma locale away from other tests; a name that no longer loads
    // also skips.
    if (sName.empty() || !std::setlocale(LC_ALL, sName.c_str()))
      GTEST_SKIP() << "no comma-decimal locale: localedef is missing or failed";
    // Printing 1.5 must give 1,5, which proves the switch took effect; otherwise the round trip
    // would say nothing about locale handling.
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5");
  }

  // Always returns to C, even after a skip or failure.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  static inline std::string sName;
  static inline std::filesystem::path sDir;
};

TEST_F(CommaLocale, RoundTripKeepsPointsAndValues) { ExpectRoundTrip(); }

// With the third argument true, the read applies only the preset-table parameters and keeps the
// target's other values, yet every parameter is still reported once as a preset recall.
TEST(StateChunkRoundTrip, PresetRecallAppliesOnlyTheTableAndReportsAll)
{
  RecordingPlugin source;
  SetNonDefaults(source);
  iplug::IByteChunk c;
  ASSERT_TRUE(source.WriteStateChunk(c));

  RecordingPlugin target;
  const auto before = target.Values();
  EXPECT_EQ(target.ReadPresetChunk(c, 0, true).pos, c.Size());
  const auto got = target.Values();
  for (int i = 0; i < target.NParams(); ++i)
  {
    // In the order of the default text, indices 4 and 5 are the two clip parameters and 15 to 21
    // are the seven saturation parameters.
    const bool inTable = i == 4 || i == 5 || (i >= 15 && i <= 21);
    EXPECT_NEAR(got[i], inTable ? source.Values()[i] : before[i], 1e-6) << "parameter " << i;
  }
  EXPECT_TRUE(target.ReportedAllAsPreset());
}

// Blocks built field by field.
iplug::IByteChunk Block(std::initializer_list<std::string> fields)
{
  iplug::IByteChunk c;
  for (const auto& f : fields) c.PutBytes(f.data(), static_cast<int>(f.size()));
  return c;
}

// The four bytes of v in host order, matching how U32 reads them back on the same machine.
std::string Le(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Each row is a truncated or mismatched header, and expected is the returned position relative to
// the block start, or -1 for failure. A wrong or short tag consumes nothing, and a header cut off
// mid-field fails. A wrong outer version or type tag stops just past the checked field. Once both
// tags match, any later problem steps to 8 plus the outer size rounded up to even, so 21 gives 30
// and 1000 gives 1008, even past the data.
TEST(StateChunkRead, HeaderTable)
{
  const std::string riff = "RIFF", size = Le(20), one = Le(1);
  struct Row
  {
    const char* what;
    iplug::IByteChunk chunk;
    int expected; // relative to the start position, or -1
  };
  const Row rows[] = {
    {"empty chunk", Block({}), 0},
    {"RIFX", Block({"RIFX", size, one, "KNCM", "KNCS", Le(4), one}), 0},
    {"tag cut short", Block({"RIF"}), 0},
    {"only the tag", Block({riff}), -1},
    {"outer size cut short", Block({riff, "\x14\0"}), -1},
    {"no outer version", Block({riff, size}), -1},
    {"outer version 2", Block({riff, size, Le(2), "KNCM", "KNCS", Le(4), one}), 12},
    {"outer version 0", Block({riff, size, Le(0)}), 12},
    {"no KNCM", Block({riff, size, one}), 12},
    {"KNCS where KNCM belongs", Block({riff, size, one, "KNCS", "KNCS", Le(4), one}), 12},
    {"no KNCS", Block({riff, size, one, "KNCM"}), 16},
    {"KNCM where KNCS belongs", Block({riff, size, one, "KNCM", "KNCM", Le(4), one}), 16},
    {"no inner size", Block({riff, size, one, "KNCM", "KNCS"}), -1},
    {"no inner version", Block({riff, size, one, "KNCM", "KNCS", Le(4)}), -1},
    {"inner size 0", Block({riff, size, one, "KNCM", "KNCS", Le(0), one}), 28},
    {"inner version 0", Block({riff, size, one, "KNCM", "KNCS", Le(4), Le(0)}), 28},
    {"inner version 2", Block({riff, size, one, "KNCM", "KNCS", Le(4), Le(2)}), 28},
    {"failed write: 28 bytes", Block({riff, size, one, "KNCM", "KNCS", Le(4), one}), 28},
    {"odd outer size", Block({riff, Le(21), one, "KNCM", "KNCS", Le(4), one}), 30},
    {"outer size past the end", Block({riff, Le(1000), one, "KNCM", "KNCS", Le(4), one}), 1008},
  };
  for (const Row& row : rows)
    for (int start : {0, 5})
    {
      SCOPED_TRACE(std::string(row.what) + ", start " + std::to_string(start));
      iplug::IByteChunk c;
      // Each row runs at start 0 and at start 5 behind filler bytes, so offsets must be relative
      // to start and an odd start must not matter.
      c.PutBytes("\x01\x02\x03\x04\x05", start);
      c.PutChunk(row.chunk);
      RecordingPlugin plug;
      const auto before = plug.Values();
      // The checked and plain readers must agree on the position, and no row may apply values or
      // report any parameter.
      const auto result = plug.ReadStateChunkChecked(c, start);
      // An empty chunk returns the start position whatever it is.
      const int expected = row.expected < 0 ? -1 : (row.chunk.Size() == 0 && start > 0 ? start : start + row.expected);
      EXPECT_EQ(result.pos, expected);
      EXPECT_EQ(plug.ReadStateChunk(c, start), expected);
      EXPECT_FALSE(result.applied);
      EXPECT_EQ(plug.Values(), before);
      EXPECT_TRUE(plug.mReports.empty());
    }
}

// A good block whose fields are then changed.
iplug::IByteChunk GoodBlock()
{
  RecordingPlugin source;
  SetNonDefaults(source);
  iplug::IByteChunk c;
  source.WriteStateChunk(c);
  return c;
}

TEST(StateChunkRead, DamagedTextStepsOverTheBlockAndAppliesNothing)
{
  struct Row
  {
    const char* what;
    int offset;
    uint32_t value;
  };
  // Rows either replace the 32-bit text length at offset 28 or change one text byte; 32+69 is the
  // first letter of the vendor name, so a lower-case letter there breaks the vendor match.
  const Row rows[] = {
    {"text length 0", 28, 0},
    {"negative text length", 28, 0xFFFFFFFFu},
    {"text length past the end", 28, 1u << 20},
    {"text length near 2^31", 28, 0x7FFFFFFFu},
    {"vendor in lower case", 32 + 69, 'k'},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    iplug::IByteChunk c = GoodBlock();
    // Values above 0xFF overwrite all four bytes at the offset; smaller values replace only the
    // single byte there.
    if (row.value > 0xFF)
      c.Overwrite(&row.value, row.offset);
    else
      c.GetData()[row.offset] = static_cast<uint8_t>(row.value);
    RecordingPlugin plug;
    plug.SetSlotName("kept");
    const auto before = plug.Values();
    const auto result = plug.ReadStateChunkChecked(c, 0);
    // A block with a sound header but rejected text is stepped over whole, so the end position is
    // still the block's end; nothing is applied and the slot name stays.
    EXPECT_EQ(result.pos, c.Size());
    EXPECT_FALSE(result.applied);
    EXPECT_EQ(plug.Values(), before);
    EXPECT_TRUE(plug.mReports.empty());
    EXPECT_EQ(plug.SlotName(), "kept");
  }
}

TEST(StateChunkRead, OuterSizeBeyondAnyPositionFailsCleanly)
{
  // An outer size of 0xFFFFFFF0 puts the block end beyond any position an int can express, so the
  // read returns -1 instead of stepping there, and applies nothing.
  iplug::IByteChunk c = GoodBlock();
  const uint32_t huge = 0xFFFFFFF0u;
  c.Overwrite(&huge, 4);
  RecordingPlugin plug;
  const auto before = plug.Values();
  const auto result = plug.ReadStateChunkChecked(c, 0);
  EXPECT_EQ(result.pos, -1);
  EXPECT_FALSE(result.applied);
  EXPECT_EQ(plug.Values(), before);
  EXPECT_TRUE(plug.mReports.empty());
}

// RestoreState, run through the host harness, passes on both the end position and whether values
// were applied; the reader's single round of reports must not be repeated by the caller.
TEST(StateChunkRead, HostAndPresetRestoreLearnWhetherAnythingWasApplied)
{
  iplug::testing::HostHarness host(std::make_unique<RecordingPlugin>());
  auto& plug = static_cast<RecordingPlugin&>(host.Plugin());

  iplug::IByteChunk good = GoodBlock();
  const auto ok = host.RestoreState(good);
  EXPECT_EQ(ok.pos, good.Size());
  EXPECT_TRUE(ok.applied);
  EXPECT_TRUE(plug.ReportedAllAsPreset()) << "reported once by the reader, not again by the caller";

  plug.mReports.clear();
  iplug::IByteChunk bad = good;
  bad.GetData()[32 + 69] = 'k'; // "kestrune"
  const auto rejected = host.RestoreState(bad);
  EXPECT_EQ(rejected.pos, bad.Size());
  EXPECT_FALSE(rejected.applied);

  // The preset slot holding a rejected block is not restored.
  plug.SetPreset(0, bad, "bad");
  // A slot holding a rejected block makes RestorePreset return false without reporting anything;
  // after the good block replaces it, the restore succeeds and reports every parameter.
  EXPECT_FALSE(plug.RestorePreset(0));
  EXPECT_TRUE(plug.mReports.empty());
  plug.SetPreset(0, good, "good");
  EXPECT_TRUE(plug.RestorePreset(0));
  EXPECT_TRUE(plug.ReportedAllAsPreset());
}
} // namespace
