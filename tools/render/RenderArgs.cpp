/*
 * Turns the command-line words into a RenderArgs and holds the help text. ParseArgs walks the
 * words once: flags set fields, options listed by TakesValue take the next word and pass it to
 * ParseOption, other words starting with '-' are errors, and the rest are positional. Only a
 * render checks the positional words and assigns them as IN and OUT; help and listing ignore them.
 * Numbers are range-checked here, while format, subtype, preset and setting names are only stored.
 */
#include "tools/render/RenderArgs.h"

#include <charconv>
#include <cmath>

#include "platform/iplug/SampleRateLimit.h"
#include "tools/render/TextMatch.h"

namespace render
{
namespace
{
// The whole text must be a number: "512k", " 512" and "+512" all fail, since from_chars takes no
// leading sign or space.
bool ParseInt(const std::string& text, int& value)
{
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  return res.ec == std::errc() && res.ptr == end;
}

// from_chars reads "inf" and "nan", so the isfinite test is what rejects them.
bool ParseDouble(const std::string& text, double& value)
{
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  return res.ec == std::errc() && res.ptr == end && std::isfinite(value);
}

// Each option named here consumes the next word as its value, and ParseOption handles exactly
// these.
bool TakesValue(const std::string& a)
{
  return a == "--set" || a == "--rate" || a == "--block" || a == "--signal" || a == "--format" || a == "--subtype" ||
         a == "--preset";
}

// One option with its value; false with a message for a bad value or an unknown option.
bool ParseOption(const std::string& a, const std::string& value, RenderArgs& parsed, std::string& error)
{
  if (a == "--set")
  {
    // Splits at the first '=', so the value may itself contain '='. "=5" is refused because the
    // name would be empty.
    const size_t eq = value.find('=');
    if (eq == std::string::npos || eq == 0)
    {
      error = "--set expects \"Name=value\", got \"" + value + "\"";
      return false;
    }
    parsed.settings.emplace_back(value.substr(0, eq), value.substr(eq + 1));
  }
  else if (a == "--rate")
  {
    // Files hold whole rates: a fraction would be rounded away in the header.
    if (!ParseDouble(value, parsed.rate) || parsed.rate != std::floor(parsed.rate) || parsed.rate < 1.0 ||
        parsed.rate > iplug::kMaxSampleRate)
    {
      // Reached for "44100.5", "0" or a rate above the limit; "44100.0" parses to a whole number
      // and passes.
      error = "--rate expects a whole number of Hz from 1 to " + std::to_string(static_cast<long>(iplug::kMaxSampleRate)) +
              ", got \"" + value + "\"";
      return false;
    }
  }
  else if (a == "--block")
  {
    // The block size is limited to kMaxBlock, which is 65536 frames.
    if (!ParseInt(value, parsed.block) || parsed.block < 1 || parsed.block > kMaxBlock)
    {
      error = "--block expects 1 to " + std::to_string(kMaxBlock) + " frames, got \"" + value + "\"";
      return false;
    }
  }
  else if (a == "--signal")
  {
    // Stored lowercased, so "Sine" is kept as "sine".
    parsed.signal = LowerCase(value);
    if (parsed.signal != "sweep" && parsed.signal != "sine" && parsed.signal != "noise")
    {
      error = "--signal expects sweep, sine or noise, got \"" + value + "\"";
      return false;
    }
  }
  else if (a == "--format")
  {
    // Not checked here; ChooseOutputFormat takes such a name and rejects unknown ones.
    parsed.format = value;
  }
  else if (a == "--preset")
  {
    parsed.preset = value;
  }
  else
  {
    // Only --subtype reaches this branch, since TakesValue admits no other option.
    parsed.subtype = value;
  }
  return true;
}
} // namespace

const char* Usage()
{
  // The limits 1536000 and 65536 are written into the text rather than taken from
  // iplug::kMaxSampleRate and kMaxBlock, so they change only by hand.
  return "usage: render IN OUT [options]\n"
         "       render --signal sweep|sine|noise OUT [options]\n"
         "       render --list-params [--preset FILE] [--no-default-preset] [--set \"Name=value\"]...\n"
         "       render --help\n"
         "\n"
         "Renders audio through the Ombrelnogpu VST 2 library, as a host does.\n"
         "\n"
         "  IN    any file libsndfile reads (WAV, W64, RF64, FLAC, AIFF, OGG, ...), mono or stereo;\n"
         "        - reads a WAV stream from standard input\n"
         "  OUT   the format follows the extension: .wav, .aif, .aiff, .w64, .rf64, .caf and .au\n"
         "        as 32-bit float, .flac as 24-bit, .ogg and .oga as Vorbis; an existing file is\n"
         "        changed only once the render succeeded; - writes standard output (with\n"
         "        --format AU, FLAC or OGG; a file named - is ./-)\n"
         "\n"
         "The render starts from the built-in defaults, or from your default preset (\"Save as\n"
         "default\" in the editor) as every new instance of the plug-in does; a line says so.\n"
         "\n"
         "options:\n"
         "  --set \"Name=value\"  a parameter by its host name in any case; a number in its range,\n"
         "                      optionally with its unit (-3dB, 50%), or a choice text (any\n"
         "                      case) or index; see --list-params\n"
         "  --preset FILE       start from a preset file (.kpf); --set applies after it\n"
         "  --no-default-preset start from the built-in defaults, not your default preset\n"
         "  --signal KIND       render a generated 2-second stereo signal instead of IN:\n"
         "                      sweep, sine or noise\n"
         "  --rate R            sample rate of the generated signal, a whole number of Hz up to\n"
         "                      1536000 (default 48000)\n"
         "  --block N           frames per block, 1 to 65536 (default 512)\n"
         "  --no-align          keep the host's raw view: the output is late by the reported\n"
         "                      latency and its last samples are cut (default: aligned with IN)\n"
         "  --format NAME       output container by libsndfile name: WAV, WAVEX, W64, RF64,\n"
         "                      FLAC, AIFF, CAF, AU, OGG\n"
         "  --subtype NAME      sample format: PCM_S8, PCM_U8, PCM_16, PCM_24, PCM_32, FLOAT,\n"
         "                      DOUBLE, VORBIS\n"
         "  --quiet             no progress line\n"
         "  --list-params       every parameter with its unit, range, step, default, the value\n"
         "                      the render starts from, and its choices\n"
         "  -h, --help          this text\n"
         "\n"
         "examples:\n"
         "  render voice.flac voice-warm.wav --set \"Saturation Off/On=on\" \\\n"
         "         --set \"Saturation Mode=warm\" --set \"Saturation Even Harmonics=60\" \\\n"
         "         --set \"Saturation Odd Harmonics=40\" --set \"OS Off/2x/4x=2x\"\n"
         "  render mix.wav mix-clip.flac --set \"Clip Off/On=on\" --set \"Clip Ceiling=-6dB\"\n"
         "  sox voice.flac -t wav - | render - voice-half.wav --set \"Saturation Off/On=on\" \\\n"
         "         --set \"Saturation Odd Harmonics=80\" --set \"Mix=50%\"\n"
         "\n"
         "Exit status: 0 done; 1 the render failed: OUT is unchanged, unless the message says it\n"
         "is incomplete (written straight into a device, a FIFO, or a file for which no temporary\n"
         "file could be made anywhere) and where the whole render was kept; 2 bad command line,\n"
         "setting or preset file, or OUT the input; 128 + the signal's number when a signal\n"
         "stopped it (130 for Ctrl-C), OUT as for 1.\n";
}

bool ParseArgs(const std::vector<std::string>& args, RenderArgs& out, std::string& error)
{
  RenderArgs parsed;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i)
  {
    const std::string& a = args[i];
    // Flags may come anywhere and a later one wins, so "--help --list-params" lists the
    // parameters.
    if (a == "-h" || a == "--help") parsed.action = Action::kHelp;
    else if (a == "--list-params") parsed.action = Action::kListParams;
    else if (a == "--no-align") parsed.align = false;
    else if (a == "--quiet") parsed.quiet = true;
    else if (a == "--no-default-preset") parsed.defaultPreset = false;
    else if (TakesValue(a))
    {
      // An option given as the last word has no value.
      if (i + 1 >= args.size())
      {
        error = a + " needs a value";
        return false;
      }
      // The value word is consumed even if it starts with '-', so "--rate -5" is refused as a
      // rate, not as an unknown option.
      if (!ParseOption(a, args[++i], parsed, error)) return false;
    }
    else if (a.size() > 1 && a[0] == '-')
    {
      // A lone "-" is not caught here and stays positional, standing for standard input or output.
      error = "unknown option " + a;
      return false;
    }
    else
    {
      positional.push_back(a);
    }
  }
  // Help and listing need no positional words and ignore any that were given.
  if (parsed.action != Action::kRender)
  {
    out = std::move(parsed);
    return true;
  }
  // With --signal the input is generated, so only OUT is expected.
  const size_t wanted = parsed.signal.empty() ? 2 : 1;
  if (positional.size() != wanted)
  {
    error = parsed.signal.empty() ? "expected IN and OUT" : "expected only OUT with --signal";
    return false;
  }
  if (!parsed.signal.empty()) parsed.output = positional[0];
  else
  {
    parsed.input = positional[0];
    parsed.output = positional[1];
    // rate stays 0 unless --rate was given, since ParseOption refuses rates below 1.
    if (parsed.rate > 0.0)
    {
      error = "--rate applies to a generated signal (--signal); a file plays at its own rate";
      return false;
    }
  }
  // out is written only on success; a failure leaves it unchanged.
  out = std::move(parsed);
  return true;
}
} // namespace render
