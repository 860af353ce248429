/*
 * Feeds preset XML, built from replaceable pieces, to IXMLParameters::UnSerializeXMLString2Params.
 * An accepted document returns the chunk size, takes the Preset name as the slot name, reports
 * every parameter once as a preset recall and applies the listed values. A refused one returns 0
 * and keeps the slot name and values, with no reports. Further tests cover bad length fields,
 * cutting and repairing of slot names, and names containing markup that must survive a write and
 * read.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "plugin/persistence/IXMLParameters.h"
#include "tests/plugin/persistence/RecordingPlugin.h"

namespace
{
// A state text in pieces; each case changes one of them.
struct Doc
{
  // The default pieces form the base document, which sets Clip Ceiling to -6, Mix to 50 and Input
  // Trim to 3.
  std::string vendor = "    <PluginVendor>Kestrune</PluginVendor>\n";
  std::string name = "    <PluginName>Ombrelnogpu</PluginName>\n";
  std::string version = "    <PluginVersion>v1.3.7</PluginVersion>\n";
  std::string presetTag = "    <Preset name=\"Loaded\">\n";
  std::string params = "            <Param name=\"Clip Ceiling\" val=\"-6.000000\" />\n"
                       "            <Param name=\"Mix\" val=\"50.000000\" />\n"
                       "            <Param name=\"Input Trim\" val=\"3.000000\" />\n";

  std::string Text() const
  {
    // Pieces are joined in a fixed order, with the Parameter wrapper between the Preset tag and
    // the closing tags. An empty piece drops its element entirely.
    return "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n" + vendor + name + version + presetTag +
           "        <Parameter>\n" + params + "        </Parameter>\n    </Preset>\n</PresetXMLTree>\n";
  }
};

std::string Param(const std::string& name, const std::string& val)
{
  // val is inserted as given, so cases can pass text that is not a number.
  return "<Param name=\"" + name + "\" val=\"" + val + "\" />\n";
}

std::string Repeat(const std::string& s, int n)
{
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

iplug::IByteChunk LengthPrefixed(const std::string& text)
{
  iplug::IByteChunk c;
  // PutStr stores the text after a length field, the layout the reader expects at the given
  // position.
  c.PutStr(text);
  return c;
}

struct Case
{
  const char* what;
  Doc doc;
  bool accepted;
  std::map<int, double> changes; // parameters that differ from their defaults afterwards
};

Doc With(std::string Doc::*field, std::string value)
{
  Doc d;
  // Replaces one member of a default Doc through a pointer to member, so each case differs from
  // the base in exactly one piece.
  d.*field = std::move(value);
  return d;
}

// Keys are parameter indices: 5 is Clip Ceiling, 29 is Mix and 23 is Input Trim.
const std::map<int, double> kBaseChanges = {{5, -6.0}, {29, 50.0}, {23, 3.0}};

TEST(PresetXMLReadingRules, Table)
{
  const Doc base;
  // An unusable val is taken as 0 and clamped, so Clip Ceiling becomes 0, GUI Scale its minimum
  // 0.5, and Mix 0. Mix 250 clamps to 100, its default, so only Meter Mode's 1.7 → 2 shows as a
  // change. A foreign element refuses the whole document, even after valid Params. A missing
  // version refuses it, but an empty one does not.
  const Case cases[] = {
    {"the base document", base, true, kBaseChanges},
    {"vendor in other letter case", With(&Doc::vendor, "<PluginVendor>KESTRUNE</PluginVendor>"), false, {}},
    {"vendor without text", With(&Doc::vendor, "<PluginVendor />"), false, {}},
    {"no vendor", With(&Doc::vendor, ""), false, {}},
    {"plug-in name with one more character", With(&Doc::name, "<PluginName>Ombrelnogpuu</PluginName>"), false, {}},
    {"plug-in name that sorts before", With(&Doc::name, "<PluginName>Ombrel</PluginName>"), false, {}},
    {"no plug-in name", With(&Doc::name, ""), false, {}},
    {"no version", With(&Doc::version, ""), false, {}},
    {"empty version", With(&Doc::version, "<PluginVersion />"), true, kBaseChanges},
    {"version as a comment only", With(&Doc::version, "<!--PluginVersion-->"), false, {}},
    {"name not the first attribute of Preset", With(&Doc::presetTag, "<Preset id=\"1\" name=\"Loaded\">"), false, {}},
    {"Preset without attributes", With(&Doc::presetTag, "<Preset>"), false, {}},
    {"comment first in Parameter", With(&Doc::params, "<!-- x -->" + base.params), false, {}},
    {"text first in Parameter", With(&Doc::params, "x" + base.params), false, {}},
    {"comment between Params",
     With(&Doc::params, Param("Clip Ceiling", "-6") + "<!-- x -->" + Param("Mix", "50") + Param("Input Trim", "3")),
     true, kBaseChanges},
    {"foreign element after three Params", With(&Doc::params, base.params + "<Other />" + Param("Output Trim", "1")),
     false, {}},
    {"empty Parameter", With(&Doc::params, ""), false, {}},
    {"missing val", With(&Doc::params, "<Param name=\"Clip Ceiling\" />\n<Param name=\"GUI Scale\" />\n"), true,
     {{5, 0.0}, {0, 0.5}}},
    {"val that is no number", With(&Doc::params, Param("Clip Ceiling", "abc")), true, {{5, 0.0}}},
    {"non-finite val counts as no number",
     With(&Doc::params, Param("Clip Ceiling", "nan") + Param("GUI Scale", "inf") + Param("Mix", "1e999")), true,
     {{5, 0.0}, {0, 0.5}, {29, 0.0}}},
    {"leading number of val", With(&Doc::params, Param("Input Trim", " -6.5dB")), true, {{23, -6.5}}},
    {"val clamped and stepped", With(&Doc::params, Param("Mix", "250") + Param("Meter Mode", "1.7")), true,
     {{7, 2.0}}},
    {"duplicate names: the later wins", With(&Doc::params, Param("Mix", "10") + Param("Mix", "20")), true,
     {{29, 20.0}}},
    {"unknown and other-case names skipped",
     With(&Doc::params, Param("Mixx", "10") + Param("mix", "20") + Param("Input Trim", "3")), true, {{23, 3.0}}},
    {"Param without a usable name skipped",
     With(&Doc::params, "<Param val=\"10\" />" + Param("", "20") + Param("Input Trim", "3")), true, {{23, 3.0}}},
    {"not well-formed", With(&Doc::params, "<Param name=\"Mix\" val=\"10\">"), false, {}},
    {"text over 1 MiB", With(&Doc::params, base.params + "<!--" + std::string(1 << 20, 'x') + "-->"), false, {}},
    {"nested deep enough to exhaust the parser's stack",
     With(&Doc::params, base.params + Repeat("<x>", 100000) + Repeat("</x>", 100000)), false, {}},
  };

  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    RecordingPlugin plug;
    // Starting from "before" lets an unchanged slot name show a refused document.
    plug.SetSlotName("before");
    const auto before = plug.Values();
    const iplug::IByteChunk chunk = LengthPrefixed(c.doc.Text());
    const int result = IXMLParameters::UnSerializeXMLString2Params(plug, chunk, 0, false, nullptr);
    // With reading starting at 0, acceptance returns the whole chunk size, length field included.
    EXPECT_EQ(result, c.accepted ? chunk.Size() : 0);
    EXPECT_EQ(plug.SlotName(), c.accepted ? "Loaded" : "before");
    EXPECT_EQ(plug.ReportedAllAsPreset(), c.accepted);
    if (!c.accepted) { EXPECT_TRUE(plug.mReports.empty()); }
    const auto after = plug.Values();
    for (int i = 0; i < plug.NParams(); ++i)
    {
      const auto it = c.changes.find(i);
      // Parameters absent from changes must keep their values even though an accepted read reports
      // them all.
      EXPECT_DOUBLE_EQ(after[i], it != c.changes.end() ? it->second : before[i]) << "parameter " << i;
    }
  }
}

TEST(PresetXMLReadingRules, PresetParamsOnlyChangesTheTableAndReportsAll)
{
  Doc d;
  d.params = Param("Clip Ceiling", "-6") + Param("Saturation Stages", "4") + Param("Mix", "50") +
             Param("GUI Scale", "2");
  RecordingPlugin plug;
  const iplug::IByteChunk chunk = LengthPrefixed(d.Text());
  // Given the preset table, only parameters in it are applied. Clip Ceiling and Stages change
  // while Mix and GUI Scale stay at 100 and 1.0, yet every parameter is still reported.
  EXPECT_EQ(IXMLParameters::UnSerializeXMLString2Params(plug, chunk, 0, true, kPresetParamTable), chunk.Size());
  EXPECT_DOUBLE_EQ(plug.GetParam(5)->Value(), -6.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(18)->Value(), 4.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(29)->Value(), 100.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 1.0);
  EXPECT_TRUE(plug.ReportedAllAsPreset());
}

TEST(PresetXMLReadingRules, LengthFieldOutsideTheChunkFails)
{
  const std::string text = Doc().Text();
  struct Row
  {
    const char* what;
    int pos;
    int32_t length;
  };
  // Both positions outside the chunk, and zero, negative, one-past-the-text and near-2^31 lengths,
  // must all return 0 with no change and no reports.
  const Row rows[] = {
    {"negative position", -4, static_cast<int32_t>(text.size())},
    {"position at the end", static_cast<int>(text.size()) + 4, 1},
    {"length 0", 0, 0},
    {"negative length", 0, -1},
    {"length past the end", 0, static_cast<int32_t>(text.size()) + 1},
    {"length near 2^31", 0, 0x7FFFFFFF},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    iplug::IByteChunk c;
    // Builds the LengthPrefixed layout by hand, an int32 length followed by the text, so the
    // length can be chosen freely.
    c.Put(&row.length);
    c.PutBytes(text.data(), static_cast<int>(text.size()));
    RecordingPlugin plug;
    const auto before = plug.Values();
    EXPECT_EQ(IXMLParameters::UnSerializeXMLString2Params(plug, c, row.pos, false, nullptr), 0);
    EXPECT_EQ(plug.Values(), before);
    EXPECT_TRUE(plug.mReports.empty());
  }
}

TEST(PresetXMLNames, SlotNameIsCutOnACharacterBoundary)
{
  struct Row
  {
    const char* what;
    std::string name;
    std::string slot;
  };
  // The slot name is cut to at most 255 bytes. Cutting the split row at 255 would keep only the
  // first byte of the two-byte character, so the cut falls back to 254.
  const std::string a300(300, 'a');
  // 254 ASCII bytes then a two-byte character: byte 255 would split it.
  const std::string split = std::string(254, 'a') + "\xC3\xA9" + "zzz";
  const Row rows[] = {
    {"300 ASCII characters", a300, a300.substr(0, 255)},
    {"a character across the limit", split, std::string(254, 'a')},
    {"invalid UTF-8 replaced", "ab\xFF" "c", "ab\xEF\xBF\xBD" "c"},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    Doc d;
    d.presetTag = "<Preset name=\"" + row.name + "\">";
    RecordingPlugin plug;
    const iplug::IByteChunk chunk = LengthPrefixed(d.Text());
    EXPECT_GT(IXMLParameters::UnSerializeXMLString2Params(plug, chunk, 0, false, nullptr), 0);
    EXPECT_EQ(plug.SlotName(), row.slot);
  }
}

TEST(PresetXMLNames, InvalidUtf8InANameIsReplacedBeforeItIsWritten)
{
  RecordingPlugin source;
  // A slot name cut inside a character, as an older cut could leave it.
  source.SetSlotName(std::string(10, 'a') + "\xC3");
  source.GetParam(29)->Set(42.0);
  iplug::IByteChunk c;
  // The written state carries the name ending in a lone lead byte; reading it back turns that byte
  // into one U+FFFD.
  ASSERT_TRUE(source.WriteStateChunk(c));

  RecordingPlugin target;
  const auto r = target.ReadStateChunkChecked(c, 0);
  EXPECT_TRUE(r.applied);
  EXPECT_DOUBLE_EQ(target.GetParam(29)->Value(), 42.0);
  EXPECT_EQ(target.SlotName(), std::string(10, 'a') + "\xEF\xBF\xBD");

  const double values[30] = {};
  iplug::IByteChunk p;
  // The record's name ends in a three-byte sequence missing its last byte. All thirty values are
  // zero, so Mix reads back as 0.
  ASSERT_TRUE(IXMLParameters::SerializePresetParams2XMLString(source, values, p, "x\xE2\x82"));
  RecordingPlugin fromRecord;
  // A record is read like LengthPrefixed text, so the return equals the record's full size.
  EXPECT_EQ(IXMLParameters::UnSerializeXMLString2Params(fromRecord, p, 0, false, nullptr), p.Size());
  EXPECT_EQ(fromRecord.SlotName(), "x\xEF\xBF\xBD\xEF\xBF\xBD"); // one per stray byte
  EXPECT_DOUBLE_EQ(fromRecord.GetParam(29)->Value(), 0.0);
}

TEST(PresetXMLNames, QuotesAndMarkupInANameSurviveTheRoundTrip)
{
  RecordingPlugin source;
  // Both quote kinds, the ampersand and the angle brackets have meaning in XML markup; the name
  // read back must equal the original byte for byte.
  const std::string name = "say \"hi\" & <go> 'now'";
  source.SetSlotName(name);
  iplug::IByteChunk c;
  ASSERT_TRUE(source.WriteStateChunk(c));
  RecordingPlugin target;
  EXPECT_TRUE(target.ReadStateChunkChecked(c, 0).applied);
  EXPECT_EQ(target.SlotName(), name);
}
} // namespace
