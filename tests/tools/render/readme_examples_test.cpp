// Every example of the README's render section, run as written on generated files, does what
// the comment above it says.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"
#include "tests/tools/render/SoundFiles.h"

namespace
{
using rendertest::Sound;

// A file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path)
{
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The README's render examples: the indented lines after "Examples", comments left out and
// continued lines joined.
std::vector<std::string> ReadmeExamples()
{
  const std::string text = ReadText(std::string(OMB_SOURCE_DIR) + "/README.md");
  const size_t section = text.find("## Render from the command line");
  const size_t examples = text.find("\nExamples", section);
  // An empty list makes the count check in the test fail rather than pass silently.
  if (section == std::string::npos || examples == std::string::npos) return {};
  // Starts after the blank line that follows the "Examples" line.
  std::istringstream lines(text.substr(text.find("\n\n", examples) + 2));
  std::vector<std::string> commands;
  std::string command;
  // The block ends at the first non-empty line not indented by four spaces; blank lines inside it
  // are passed over.
  for (std::string line; std::getline(lines, line) && (line.empty() || line.rfind("    ", 0) == 0);)
  {
    const size_t first = line.find_first_not_of(' ');
    // Blank lines and shell comments are not commands.
    if (first == std::string::npos || line[first] == '#') continue;
    command += (command.empty() ? "" : " ") + line.substr(first);
    // A trailing backslash and the spaces before it are cut, and the next line is appended after
    // one space. "render a.wav b.wav \" followed by "--quiet" gives "render a.wav b.wav --quiet".
    if (command.back() == '\\') command.erase(command.find_last_not_of(" \\") + 1);
    else
    {
      commands.push_back(command);
      command.clear();
    }
  }
  return commands;
}

double Rms(const std::vector<double>& v)
{
  double sum = 0.0;
  for (double x : v) sum += x * x;
  return std::sqrt(sum / static_cast<double>(v.size()));
}

// Peak level in dBFS, e.g. a peak of 0.5 gives -6.02; silence gives -infinity from log10(0).
double PeakDb(const Sound& s)
{
  double peak = 0.0;
  for (double x : s.samples) peak = std::fmax(peak, std::fabs(x));
  return 20.0 * std::log10(peak);
}

// The level of a - b against b, in dB; both of one shape.
double DifferenceDb(const Sound& a, const Sound& b)
{
  EXPECT_EQ(a.samples.size(), b.samples.size());
  std::vector<double> d(std::min(a.samples.size(), b.samples.size()));
  for (size_t i = 0; i < d.size(); ++i) d[i] = a.samples[i] - b.samples[i];
  // Only the overlapping samples are compared. A difference with half of b's RMS gives -6.02 dB.
  return 20.0 * std::log10(Rms(d) / Rms(b.samples));
}

Sound Read(const std::string& path)
{
  Sound s;
  // A failed read is recorded, and the empty Sound is returned so the test goes on.
  EXPECT_TRUE(rendertest::ReadSound(path, s)) << path;
  return s;
}

// Asks the shell whether sox is on PATH.
bool HaveSox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

TEST(ReadmeExamples, EachDoesWhatItsLineSays)
{
  testsupport::TempFolder dir;
  const std::string folder = dir.Path();
  // A voice-like mono tone with vibrato, and a loud stereo mix peaking at -1 dBFS.
  const auto voice = rendertest::MakeSound(48000, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, [](size_t i, int) {
    const double t = static_cast<double>(i) / 48000.0;
    return 0.5 * std::sin(2.0 * M_PI * 220.0 * t + 2.0 * std::sin(2.0 * M_PI * 5.0 * t));
  });
  // Each channel sums a sine and a half-scale sine, so its peak is at most 1.5. Dividing by 1.5
  // scales that to 10^(-1/20), about 0.891, which is -1 dBFS, and the mix-clip check confirms the
  // peak comes within 0.01 dB of it.
  const double mixGain = std::pow(10.0, -1.0 / 20.0) / 1.5;
  const auto mix = rendertest::MakeSound(44100, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 88200, [&](size_t i, int c) {
    const double t = static_cast<double>(i) / 44100.0;
    return mixGain * (std::sin(2.0 * M_PI * (c ? 330.0 : 110.0) * t) + 0.5 * std::sin(2.0 * M_PI * 1000.0 * t));
  });
  ASSERT_TRUE(rendertest::WriteSound(dir / "voice.flac", voice));
  ASSERT_TRUE(rendertest::WriteSound(dir / "mix.wav", mix));
  // Compared against what libsndfile decodes, so the 24-bit FLAC quantisation of the voice is not
  // counted as a change.
  const Sound voiceIn = Read(dir / "voice.flac"), mixIn = Read(dir / "mix.wav");

  // The tool under the name the README uses, as a user who installed it runs it.
  std::filesystem::create_directory(dir / "bin");
  // The wrapper execs OMB_TOOL_EMULATOR followed by the tool, passing every argument through. An
  // empty emulator leaves only the tool's path.
  std::ofstream(dir / "bin/render") << "#!/bin/sh\nexec " << OMB_TOOL_EMULATOR << " '" << OMB_RENDER_TOOL
                                    << "' \"$@\"\n";
  // owner_all includes execute, so the shell can run the wrapper.
  std::filesystem::permissions(dir / "bin/render", std::filesystem::perms::owner_all);

  // A render with the tool directly, for a reference to compare an example with.
  const auto reference = [&](std::vector<std::string> args) {
    const auto run = rendertest::RunTool(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // With --signal, OUT is the third argument, after the signal name; otherwise it follows IN.
    return Read(args[args[0] == "--signal" ? 2 : 1]);
  };

  // Keys are the README commands as ReadmeExamples joins them, so any change to an example's
  // wording must be made here too.
  const std::map<std::string, std::function<void(const std::string& out)>> checks = {
    {"render --list-params",
     [&](const std::string& out) {
       EXPECT_NE(out.find("Saturation Odd Harmonics      %     0 to 100, step 1; default 0; start 0"), std::string::npos)
         << out;
     }},
    {"render voice.flac voice-warm.wav --set \"Saturation Off/On=on\" --set \"Saturation Mode=warm\" "
     "--set \"Saturation Even Harmonics=60\" --set \"Saturation Odd Harmonics=40\" --set \"OS Off/2x/4x=2x\"",
     [&](const std::string&) {
       const Sound out = Read(dir / "voice-warm.wav");
       EXPECT_EQ(out.rate, 48000);
       // Plainly coloured: the oversampling filter alone leaves the difference near -85 dB.
       EXPECT_GT(DifferenceDb(out, voiceIn), -30.0);
     }},
    {"render mix.wav mix-clip.flac --set \"Clip Off/On=on\" --set \"Clip Ceiling=-6dB\"",
     [&](const std::string&) {
       const Sound out = Read(dir / "mix-clip.flac");
       EXPECT_NEAR(PeakDb(mixIn), -1.0, 0.01);
       // The output peak must lie between -6.5 dB and -6 dB plus 0.05 dB of slack, below the
       // ceiling yet not pushed far under it.
       EXPECT_LE(PeakDb(out), -6.0 + 0.05);
       EXPECT_GT(PeakDb(out), -6.5);
     }},
    {"sox voice.flac -t wav - | render - voice-half.wav --set \"Saturation Off/On=on\" "
     "--set \"Saturation Odd Harmonics=80\" --set \"Mix=50%\"",
     [&](const std::string&) {
       const Sound half = Read(dir / "voice-half.wav");
       const Sound wet = reference({dir / "voice.flac", dir / "wet.wav", "--quiet", "--set",
                                    "Saturation Off/On=on", "--set", "Saturation Odd Harmonics=80"});
       // Halving the change lowers its level by 20·log10(0.5) = -6.02 dB.
       const double wetDb = DifferenceDb(wet, voiceIn);
       EXPECT_GT(wetDb, -30.0);
       // Half of the change the fully wet render makes.
       EXPECT_NEAR(DifferenceDb(half, voiceIn), wetDb - 6.02, 0.1);
     }},
    {"render --signal sweep sweep.wav --rate 96000 --set \"Saturation Off/On=on\" --set \"Saturation Mode=crisp\" "
     "--set \"Saturation Odd Harmonics=70\" --set \"OS Off/2x/4x=4x\"",
     [&](const std::string&) {
       const Sound out = Read(dir / "sweep.wav");
       EXPECT_EQ(out.rate, 96000);
       // Two seconds of sweep at 96 kHz.
       EXPECT_EQ(out.Frames(), 192000u);
       // The same sweep at the defaults, against which the saturation is measured.
       const Sound plain = reference({"--signal", "sweep", dir / "plain-sweep.wav", "--rate", "96000", "--quiet"});
       EXPECT_GT(DifferenceDb(out, plain), -30.0);
     }},
    {"render mix.wav mix-quiet.wav --no-default-preset --set \"output trim=-6dB\"",
     [&](const std::string&) { EXPECT_NEAR(PeakDb(Read(dir / "mix-quiet.wav")), PeakDb(mixIn) - 6.0, 0.01); }},
  };

  const auto examples = ReadmeExamples();
  // Together with the lookup below, this keeps README examples and checks one to one.
  ASSERT_EQ(examples.size(), checks.size()) << "every README example needs its check here, and no more";
  for (const std::string& example : examples)
  {
    SCOPED_TRACE(example);
    const auto check = checks.find(example);
    ASSERT_NE(check, checks.end()) << "no check for this README example";
    // Only sox examples may be skipped, and only when sox is missing.
    if (example.rfind("sox ", 0) == 0 && !HaveSox())
    {
      std::printf("sox is not installed: \"%s\" not run\n", example.c_str());
      continue;
    }
    const std::string script = dir / "example.sh";
    // set -e stops the script at a failing command. The cd makes names such as voice.flac resolve
    // in the folder, and the PATH line makes "render" the wrapper.
    std::ofstream(script) << "set -e\ncd '" << folder << "'\nPATH='" << folder << "/bin':\"$PATH\"\n" << example << "\n";
    // stdout goes to out.txt for the check, such as the --list-params line, and stderr goes to
    // err.txt for a failure message.
    const std::string command = "sh '" + script + "' >'" + (dir / "out.txt") + "' 2>'" + (dir / "err.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "err.txt");
    check->second(ReadText(dir / "out.txt"));
  }
}
} // namespace
