/*
 * Tests the editor screenshot tool's argument parsing, its audio sources and its scripted editor
 * session. Table-driven tests feed ParseShotArgs and ParsePoint with command lines and point
 * strings, and check acceptance, error text and what was collected. The ShotAudio tests open sine
 * specs and WAV files that WriteWav writes into a per-test ScratchDir. The ShotSession tests
 * follow one order: Set parameters, SetAudio, OpenEditor, then Do events, and finally read Dump's
 * text with Has. One test runs the built tool through a shell and expects it to fail with an
 * "editorshot: " message and no image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/editorshot/ShotArgs.h"
#include "tools/editorshot/ShotSession.h"

namespace
{
TEST(ShotArgs, CommandLines)
{
  struct Row
  {
    std::vector<std::string> argv;
    bool ok;
    size_t sets, events;
  };
  // The second row has one --set and two --do, so it expects 1 and 2; the --dump path counts as
  // neither. The failing rows are: no output path, --dump with no value, two positional paths, and
  // the unknown --size.
  const Row rows[] = {
    {{"a.png"}, true, 0, 0},
    {{"a.png", "--dump", "d.txt", "--set", "GUI Scale=2", "--do", "click 1 2", "--do", "tick"}, true, 1, 2},
    {{}, false, 0, 0},
    {{"a.png", "--dump"}, false, 0, 0},
    {{"a.png", "b.png"}, false, 0, 0},
    {{"a.png", "--size", "3"}, false, 0, 0},
  };
  for (const Row& r : rows)
  {
    ShotArgs args;
    std::string error;
    EXPECT_EQ(ParseShotArgs(r.argv, args, error), r.ok) << error;
    // The error must be empty exactly when parsing succeeds, so a success that also writes a
    // message fails the test.
    EXPECT_EQ(error.empty(), r.ok);
    // The counts are checked on refused rows too, where they must stay 0.
    EXPECT_EQ(args.sets.size(), r.sets);
    EXPECT_EQ(args.events.size(), r.events);
  }
}

TEST(ShotArgs, HitPoints)
{
  struct Row
  {
    const char* text;
    bool ok;
    float x, y;
  };
  // Only "x,y" with two finite numbers and no spaces is accepted; a missing side, a third value,
  // letters, nan and inf are all refused.
  const Row rows[] = {
    {"429,290", true, 429.f, 290.f}, {"0.5,7.25", true, 0.5f, 7.25f}, {"429", false, 0, 0},
    {"1,2,3", false, 0, 0},          {",2", false, 0, 0},             {"1,", false, 0, 0},
    {"a,b", false, 0, 0},            {"1, 2", false, 0, 0},           {"nan,1", false, 0, 0},
    {"1,inf", false, 0, 0},
  };
  for (const Row& r : rows)
  {
    SCOPED_TRACE(r.text);
    float x = -1.f, y = -1.f;
    ASSERT_EQ(ParsePoint(r.text, x, y), r.ok);
    // Refused rows skip the value checks, so whatever ParsePoint leaves in x and y on failure is
    // not tested.
    if (!r.ok) continue;
    EXPECT_EQ(x, r.x);
    EXPECT_EQ(y, r.y);
  }
}

TEST(ShotArgs, AudioOptions)
{
  struct Row
  {
    std::vector<std::string> argv;
    bool ok;
    int outputs;
    double rate, seconds;
  };
  // The first row pins the defaults: 2 outputs, rate 0 and seconds 0. Refused rows cover an output
  // count of 3 or 1.5, a rate that is zero, negative, suffixed or nan, a negative or infinite
  // duration, and --audio with no value.
  const Row rows[] = {
    {{"a.png"}, true, 2, 0.0, 0.0},
    {{"a.png", "--outputs", "1", "--rate", "96000", "--seconds", "0.5", "--audio", "sine:0.5"}, true, 1, 96000.0, 0.5},
    {{"a.png", "--outputs", "3"}, false, 2, 0.0, 0.0},
    {{"a.png", "--outputs", "1.5"}, false, 2, 0.0, 0.0},
    {{"a.png", "--outputs", "two"}, false, 2, 0.0, 0.0},
    {{"a.png", "--rate", "0"}, false, 2, 0.0, 0.0},
    {{"a.png", "--rate", "-48000"}, false, 2, 0.0, 0.0},
    {{"a.png", "--rate", "48k"}, false, 2, 0.0, 0.0},
    {{"a.png", "--rate", "nan"}, false, 2, 0.0, 0.0},
    {{"a.png", "--seconds", "-1"}, false, 2, 0.0, 0.0},
    {{"a.png", "--seconds", "inf"}, false, 2, 0.0, 0.0},
    {{"a.png", "--audio"}, false, 2, 0.0, 0.0},
  };
  for (const Row& r : rows)
  {
    ShotArgs args;
    std::string error;
    // The last argument names the row in a failure message.
    EXPECT_EQ(ParseShotArgs(r.argv, args, error), r.ok) << r.argv.back() << ": " << error;
    EXPECT_EQ(error.empty(), r.ok);
    if (!r.ok) continue;
    EXPECT_EQ(args.outputs, r.outputs);
    EXPECT_EQ(args.rate, r.rate);
    EXPECT_EQ(args.seconds, r.seconds);
  }
}

// A mono 16-bit WAV file.
void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, uint32_t rate)
{
  std::ofstream f(path, std::ios::binary);
  // Writes the low `bytes` bytes of v, lowest first, which is the little-endian order the RIFF
  // format needs.
  auto put = [&f](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  // Two bytes per mono 16-bit sample, so 100 samples give 200 data bytes.
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  f << "RIFF";
  // The RIFF size counts everything after its own 8-byte header: 36 bytes of header remain, plus
  // the data; 100 samples give 236.
  put(36 + data, 4);
  f << "WAVEfmt ";
  // The fmt chunk: size 16, format 1 (PCM), 1 channel, the rate, a byte rate of rate × 2 (88200 at
  // 44100), a block align of 2 and 16 bits.
  put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
  f << "data";
  put(data, 4);
  // The uint16_t cast keeps the two's-complement bits, so -1 is written as ff ff.
  for (int16_t v : samples) put(static_cast<uint16_t>(v), 2);
}

// A fresh folder per test; other builds may run these tests at the same time.
std::filesystem::path ScratchDir()
{
  const auto dir = std::filesystem::temp_directory_path() /
                   ("editorshot-test-" + std::to_string(std::random_device{}()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(ShotAudio, BadSpecsAndFiles)
{
  const auto dir = ScratchDir();
  // Text with no RIFF header, which must be refused with the same "cannot read" message as a
  // missing file.
  std::ofstream(dir / "notes.wav") << "not a sound";
  // A valid file at 44100 Hz: it is refused when 48000 Hz is asked for, and accepted when the rate
  // is left at 0.
  WriteWav(dir / "44k.wav", std::vector<int16_t>(100, 0), 44100);
  struct Row
  {
    std::string spec;
    double rate;
    const char* says;
  };
  // A rate of 0 lets a file keep its own rate; a missing or unreadable file still fails. A sine
  // spec is "sine:" plus an amplitude, with an optional frequency field; an empty, nan or inf
  // amplitude and a zero or "1k" frequency are refused.
  const Row rows[] = {
    {"sine:nan", 48000.0, "amplitude"},
    {"sine:inf", 48000.0, "amplitude"},
    {"sine:", 48000.0, "amplitude"},
    {"sine:0.5:0", 48000.0, "frequency"},
    {"sine:0.5:1k", 48000.0, "frequency"},
    {(dir / "missing.wav").string(), 0.0, "cannot read"},
    {(dir / "notes.wav").string(), 0.0, "cannot read"},
    {(dir / "44k.wav").string(), 48000.0, "44100 Hz"},
  };
  for (const Row& r : rows)
  {
    std::string error;
    EXPECT_EQ(ShotAudio::Open(r.spec, r.rate, error), nullptr) << r.spec;
    // Only a fragment of the message is matched, so the wording around it can change.
    EXPECT_NE(error.find(r.says), std::string::npos) << r.spec << ": " << error;
  }
  std::string error;
  // With rate 0 the source takes the file's own rate, as Rate() shows.
  const auto own = ShotAudio::Open((dir / "44k.wav").string(), 0.0, error);
  ASSERT_NE(own, nullptr) << error;
  EXPECT_EQ(own->Rate(), 44100.0);
  std::filesystem::remove_all(dir);
}

// The appended newline makes the match end where a dump line ends, so a text that stops before a
// line's last field does not match.
bool Has(const std::string& dump, const std::string& line) { return dump.find(line + "\n") != std::string::npos; }

// A mono file feeds both channels; past its end the audio is silence.
TEST(ShotSession, AFileReachesTheMeters)
{
  const auto dir = ScratchDir();
  // 24000 samples at 48000 Hz are 0.5 s of a 1 kHz sine. Its amplitude of 16384 is half of full
  // scale, 20·log10(0.5) = -6.02 dB, which is the peak the meters must show.
  std::vector<int16_t> sine(24000);
  for (size_t i = 0; i < sine.size(); ++i)
    sine[i] = static_cast<int16_t>(std::lround(16384.0 * std::sin(6.283185307179586 * 1000.0 * static_cast<double>(i) / 48000.0)));
  WriteWav(dir / "sine.wav", sine, 48000);
  ShotSession s;
  std::string error;
  ASSERT_TRUE(s.Set("Meter Mode=PEAK", error)) << error;
  auto audio = ShotAudio::Open((dir / "sine.wav").string(), 0.0, error);
  ASSERT_NE(audio, nullptr) << error;
  s.SetAudio(std::move(audio), 2);
  ASSERT_TRUE(s.OpenEditor());
  ASSERT_TRUE(s.Do("audio 0.5", error)) << error;
  std::string dump = s.Dump();
  EXPECT_TRUE(Has(dump, "meters 0 level=-6.02 held=-6.02 max=-6.02")) << dump;
  EXPECT_TRUE(Has(dump, "meters 3 level=-6.02 held=-6.02 max=-6.02")) << dump;
  // Running 3.5 s more reaches well past the 0.5 s file, so the silence must bring meter 0 down
  // from -6.02.
  ASSERT_TRUE(s.Do("audio 3.5", error)) << error;
  dump = s.Dump();
  EXPECT_EQ(dump.find("meters 0 level=-6.02"), std::string::npos) << dump;
  std::filesystem::remove_all(dir);
}

// The host's bypass drops the needles and shows the off faces at the next tick; audio after it
// lifts them again.
TEST(ShotSession, HostBypassEvent)
{
  ShotSession s;
  std::string error;
  ASSERT_TRUE(s.Set("Meter Mode=PEAK", error)) << error;
  // Open's result goes to SetAudio without a null check; the ASSERT on OpenEditor comes after it.
  s.SetAudio(ShotAudio::Open("sine:0.5", 48000.0, error), 2);
  ASSERT_TRUE(s.OpenEditor());
  // Control 37 at this rectangle shows frame 19 while the sine plays and frame 1 at value 0 once
  // bypassed; control 30 at the same rectangle at frame 1 is the off face checked below.
  const char* const needleAt19 = "control 37 IBBitmapControlKS 25 50 224 180 hidden=0 disabled=0 value=0.358661 frame=19 text=";
  const char* const needleAt1 = "control 37 IBBitmapControlKS 25 50 224 180 hidden=0 disabled=0 value=0 frame=1 text=";
  const char* const offFace = "control 30 IBBitmapControlKS 25 50 224 180 hidden=0 disabled=0 value=0 frame=1 text=";
  ASSERT_TRUE(s.Do("audio 0.5", error)) << error;
  EXPECT_TRUE(Has(s.Dump(), needleAt19));
  ASSERT_TRUE(s.Do("host-bypass 1", error)) << error;
  // The bypass only shows after a tick, so the tick must come before the Dump.
  ASSERT_TRUE(s.Do("tick", error)) << error;
  EXPECT_TRUE(Has(s.Dump(), needleAt1));
  EXPECT_TRUE(Has(s.Dump(), offFace));
  ASSERT_TRUE(s.Do("host-bypass 0", error)) << error;
  ASSERT_TRUE(s.Do("audio 0.5", error)) << error;
  EXPECT_TRUE(Has(s.Dump(), needleAt19));
  EXPECT_FALSE(Has(s.Dump(), offFace));
  // host-bypass takes 0 or 1, not words, and audio needs a duration that is present and not
  // negative.
  EXPECT_FALSE(s.Do("host-bypass on", error));
  EXPECT_FALSE(s.Do("audio -1", error));
  EXPECT_FALSE(s.Do("audio", error));
}

// A bad value on the command line fails with a message and writes nothing.
TEST(EditorshotCommand, BadValuesFail)
{
  const auto dir = ScratchDir();
  const std::vector<std::vector<std::string>> runs = {
    {"--rate", "0"}, {"--rate", "fast"}, {"--outputs", "3"}, {"--audio", (dir / "missing.wav").string()},
    {"--audio", "sine:nan"}, {"--do", "audio x"},
  };
  for (const auto& extra : runs)
  {
    // The same two paths are used on every run: out.png must never appear, and the shell's
    // redirection overwrites err.txt each time.
    const auto png = dir / "out.png", err = dir / "err.txt";
    // OMB_TOOL_EMULATOR and OMB_EDITORSHOT_TOOL come from the build. Each path and word is wrapped
    // in single quotes so the shell passes it as one argument.
    std::string command = std::string(OMB_TOOL_EMULATOR) + " '" + OMB_EDITORSHOT_TOOL + "' '" + png.string() + "'";
    for (const std::string& word : extra) command += " '" + word + "'";
    command += " 2>'" + err.string() + "'";
    EXPECT_NE(std::system(command.c_str()), 0) << command;
    std::ostringstream message;
    message << std::ifstream(err).rdbuf();
    // rfind with position 0 only matches at the start, so the message must begin with "editorshot:
    // ".
    EXPECT_EQ(message.str().rfind("editorshot: ", 0), 0u) << command << ": " << message.str();
    EXPECT_FALSE(std::filesystem::exists(png)) << command;
  }
  std::filesystem::remove_all(dir);
}

TEST(ShotSession, PickFromThePlacementMenu)
{
  ShotSession s;
  std::string error;
  ASSERT_TRUE(s.Set("GUI Scale=2", error)) << error;
  ASSERT_TRUE(s.OpenEditor());
  // Click coordinates are in editor pixels even at scale 2, and this click opens a menu whose
  // items the Dump lists.
  ASSERT_TRUE(s.Do("click 187 274", error)) << error;
  EXPECT_TRUE(Has(s.Dump(), "menu 3 \"Mid\" checked=0"));
  ASSERT_TRUE(s.Do("pick 3", error)) << error;
  const std::string dump = s.Dump();
  // Picking item 3 sets parameter 16 to index 3 through the UI path. The host gets the normalized
  // 0.75, and the popup control shows the same 0.75.
  EXPECT_TRUE(Has(dump, "param 16 3 \"Mid\"")) << dump;
  EXPECT_TRUE(Has(dump, "sent 16 UI"));
  EXPECT_TRUE(Has(dump, "host 16 0.750000"));
  // Opening and using the menu leaves the scale, the 936 x 900 window and the cursor unchanged.
  EXPECT_TRUE(Has(dump, "editor scale=2 width=936 height=900 tooltips=1 cursor=arrow"));
  EXPECT_NE(dump.find("control 54 IBPopupMenuKS 154 263 221 285 hidden=0 disabled=0 value=0.75 frame=4"),
            std::string::npos);
}

// What a press reaches follows the editor's routing: the resizer before the list, the topmost
// list control, editor pixels at any scale.
TEST(ShotSession, HitNamesTheControlAPressReaches)
{
  struct Row
  {
    const char* scale;
    int width, height;
  };
  // Both scales use the same editor coordinates; only the window size doubles.
  for (const Row& r : {Row{"GUI Scale=1", 468, 450}, Row{"GUI Scale=2", 936, 900}})
  {
    SCOPED_TRACE(r.scale);
    ShotSession s;
    std::string error, line;
    ASSERT_TRUE(s.Set(r.scale, error)) << error;
    ASSERT_TRUE(s.OpenEditor());
    // 429,290 reaches the bypass control at either scale, which shows Hit takes editor pixels.
    ASSERT_TRUE(s.Hit(429, 290, line, error)) << error;
    EXPECT_EQ(line.rfind("control ", 0), 0u) << line;
    EXPECT_NE(line.find(" param 3 \"ByPass Off/On\""), std::string::npos) << line;
    // 460,442 lies near the bottom-right corner of the 468 x 450 editor, where the resizer wins
    // over the list's controls.
    ASSERT_TRUE(s.Hit(460, 442, line, error)) << error;
    EXPECT_EQ(line.rfind("control resizer ", 0), 0u) << line;
    // The bounds are half-open, so x = 468 and y = 450 are already outside, as are any negative
    // coordinates.
    for (const auto& [x, y] : {std::pair{-1.f, 10.f}, {10.f, -0.5f}, {468.f, 10.f}, {10.f, 450.f}})
    {
      // The line is preset so the test can check that a failed Hit leaves it untouched.
      line = "kept";
      EXPECT_FALSE(s.Hit(x, y, line, error));
      EXPECT_NE(error.find("outside the editor (468 x 450"), std::string::npos) << error;
      EXPECT_EQ(line, "kept");
    }
    int w = 0, h = 0;
    ASSERT_TRUE(s.WindowSize(w, h));
    EXPECT_EQ(w, r.width);
    EXPECT_EQ(h, r.height);
  }
}

TEST(ShotSession, MistakesAreReported)
{
  ShotSession s;
  std::string error;
  // An unknown parameter name and a value outside a mode's choices are both refused before the
  // editor opens.
  EXPECT_FALSE(s.Set("No Such Thing=1", error));
  EXPECT_FALSE(s.Set("Saturation Mode=lukewarm", error));
  ASSERT_TRUE(s.OpenEditor());
  // An unknown event, a click with one coordinate, and a pick with no menu open must each fail.
  EXPECT_FALSE(s.Do("jump 1 2", error));
  EXPECT_FALSE(s.Do("click 1", error));
  EXPECT_FALSE(s.Do("pick 2", error)); // no menu open
}
} // namespace
