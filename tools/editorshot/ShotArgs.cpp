/*
 * Parses the shot tool's command line into ShotArgs and checks the text of individual events.
 * Number options are range-checked by ParseNumberOption. --set and --do values are collected in
 * order for later use. SplitEvent turns a --do text into a verb and words, and ReadEventNumbers
 * converts those words for the verbs that take numbers. ParsePoint reads one "X,Y" pair.
 */
#include "tools/editorshot/ShotArgs.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/iplug/SampleRateLimit.h"
#include "platform/os/NumberFormat.h"

namespace
{

// One option that takes a number; false with a message for a bad value.
bool ParseNumberOption(const std::string& option, const std::string& value, ShotArgs& args, std::string& error)
{
  // The value is parsed once, and each branch then checks the `number` flag together with its own
  // range.
  double v = 0.0;
  const bool number = os::ParseNumber(value, v);
  if (option == "--outputs")
  {
    // Only exactly 1 or 2 is accepted, so "1.5" is refused.
    if (!number || (v != 1.0 && v != 2.0))
    {
      error = "--outputs expects 1 or 2, got \"" + value + "\"";
      return false;
    }
    args.outputs = static_cast<int>(v);
  }
  else if (option == "--rate")
  {
    // Must be a whole number from 1 to kMaxSampleRate; 44100.5 is refused.
    if (!number || v != std::floor(v) || v < 1.0 || v > iplug::kMaxSampleRate)
    {
      error = "--rate expects a whole number of Hz from 1 to " + os::FormatFixed(iplug::kMaxSampleRate, 0) +
              ", got \"" + value + "\"";
      return false;
    }
    args.rate = v;
  }
  else
    return ParseShotSeconds(value, args.seconds, error);
  return true;
}
} // namespace

bool ParseShotSeconds(const std::string& text, double& seconds, std::string& error)
{
  double v = 0.0;
  // The range is 0 to kMaxShotSeconds inclusive. seconds is left untouched on failure.
  if (!os::ParseNumber(text, v) || v < 0.0 || v > kMaxShotSeconds)
  {
    error = "seconds of audio from 0 to " + os::FormatFixed(kMaxShotSeconds, 0) + " expected, got \"" + text + "\"";
    return false;
  }
  seconds = v;
  return true;
}

bool ParseShotArgs(const std::vector<std::string>& argv, ShotArgs& args, std::string& error)
{
  for (size_t i = 0; i < argv.size(); ++i)
  {
    const std::string& a = argv[i];
    // --help does not stop parsing, so a later bad option still fails.
    if (a == "-h" || a == "--help")
    {
      args.help = true;
      continue;
    }
    const bool number = a == "--outputs" || a == "--rate" || a == "--seconds";
    const bool takesValue = number || a == "--dump" || a == "--set" || a == "--do" || a == "--audio";
    // The value is checked to exist before the ++i below reads it, so the index never runs past
    // the end.
    if (takesValue && i + 1 >= argv.size())
    {
      error = a + " needs a value";
      return false;
    }
    if (number)
    {
      if (!ParseNumberOption(a, argv[++i], args, error)) return false;
    }
    else if (a == "--dump")
      args.dump = argv[++i];
    else if (a == "--audio")
      args.audio = argv[++i];
    else if (a == "--set")
      args.sets.push_back(argv[++i]);
    else if (a == "--do")
      args.events.push_back(argv[++i]);
    else if (a.rfind("--", 0) == 0)
    {
      error = "unknown option " + a;
      return false;
    }
    else if (args.png.empty())
      args.png = a;
    else
    {
      error = "more than one output file: " + a;
      return false;
    }
  }
  // With --help, a missing output file is not an error.
  if (args.help) return true;
  if (args.png.empty()) error = "no output file";
  return !args.png.empty();
}

ShotEvent SplitEvent(const std::string& text)
{
  ShotEvent e;
  std::istringstream in(text);
  in >> e.verb;
  // Words are split on whitespace. Empty text gives an empty verb and no words.
  for (std::string w; in >> w;) e.words.push_back(w);
  return e;
}

bool ReadEventNumbers(const ShotEvent& e, std::vector<float>& n, std::string& error)
{
  // Only these verbs take numbers; any other verb succeeds with n empty.
  static const char* const kNumeric[] = {"hover", "press", "release", "click", "dblclick", "drag", "wheel", "tick"};
  bool numeric = false;
  for (const char* verb : kNumeric) numeric = numeric || e.verb == verb;
  n.clear();
  if (!numeric) return true;
  size_t count = e.words.size();
  // A trailing "ctrl" modifier is not read as a number, so "click 10 20 ctrl" gives n = {10, 20}.
  // Only the last word is checked for it.
  if (count > 0 && e.words.back() == "ctrl") --count;
  for (size_t i = 0; i < count; ++i)
  {
    const std::string& w = e.words[i];
    double v = 0.0;
    const bool read = os::ParseNumber(w, v);
    if (e.verb == "tick")
    {
      // tick counts must be whole numbers from 0 to kMaxTicks.
      if (!read || v != std::floor(v) || v < 0.0 || v > kMaxTicks)
      {
        error = "tick takes a whole number of ticks from 0 to " + std::to_string(kMaxTicks) + ", not \"" + w + "\"";
        return false;
      }
    }
    else if (!read || std::fabs(v) > kMaxEventCoordinate)
    {
      error = e.verb + " takes numbers from -" + os::FormatFixed(kMaxEventCoordinate, 0) + " to " +
              os::FormatFixed(kMaxEventCoordinate, 0) + ", not \"" + w + "\"";
      return false;
    }
    n.push_back(static_cast<float>(v));
  }
  return true;
}

bool ParsePoint(const std::string& text, float& x, float& y)
{
  // The text is split at the first comma, so in "1,2,3" the y text is "2,3", which fails the
  // end-of-string check.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  auto number = [](const std::string& word, float& out) {
    // strtof would skip leading whitespace, so it is refused here. The end check refuses trailing
    // text, and isfinite refuses "inf" and "nan". "12.5,-3" gives x 12.5 and y -3.
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
  };
  return number(text.substr(0, comma), x) && number(text.substr(comma + 1), y);
}
