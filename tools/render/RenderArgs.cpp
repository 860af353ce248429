#include "tools/render/RenderArgs.h"

#include <charconv>
#include <cmath>

namespace render
{
namespace
{
bool ParseInt(const std::string& text, int& value)
{
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  return res.ec == std::errc() && res.ptr == end;
}

bool ParseDouble(const std::string& text, double& value)
{
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  return res.ec == std::errc() && res.ptr == end && std::isfinite(value);
}
} // namespace

const char* Usage()
{
  return "usage: render IN OUT [--set \"Name=value\"]... [--rate R] [--block N]\n"
         "  IN    WAV, FLAC or AIFF file, or - for a generated test signal\n"
         "  OUT   written as 32-bit float in the same container (24-bit for FLAC)\n"
         "  --set a parameter by its host name, with a plain value or a display text\n"
         "  --rate sample rate of the generated signal (default 48000)\n"
         "  --block frames per block (default 512)\n";
}

bool ParseArgs(const std::vector<std::string>& args, RenderArgs& out, std::string& error)
{
  RenderArgs parsed;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i)
  {
    const std::string& a = args[i];
    const bool takesValue = a == "--set" || a == "--rate" || a == "--block";
    if (takesValue && i + 1 >= args.size())
    {
      error = a + " needs a value";
      return false;
    }
    if (a == "--set")
    {
      const std::string& s = args[++i];
      const size_t eq = s.find('=');
      if (eq == std::string::npos || eq == 0)
      {
        error = "--set expects \"Name=value\", got \"" + s + "\"";
        return false;
      }
      parsed.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    else if (a == "--rate")
    {
      if (!ParseDouble(args[++i], parsed.rate) || parsed.rate < 1.0 || parsed.rate > 1e6)
      {
        error = "--rate expects a sample rate from 1 to 1000000 Hz, got \"" + args[i] + "\"";
        return false;
      }
    }
    else if (a == "--block")
    {
      if (!ParseInt(args[++i], parsed.block) || parsed.block < 1 || parsed.block > kMaxBlock)
      {
        error = "--block expects 1 to " + std::to_string(kMaxBlock) + " frames, got \"" + args[i] + "\"";
        return false;
      }
    }
    else if (a.size() > 1 && a[0] == '-' && a[1] == '-')
    {
      error = "unknown option " + a;
      return false;
    }
    else
    {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2)
  {
    error = "expected IN and OUT";
    return false;
  }
  parsed.input = positional[0];
  parsed.output = positional[1];
  out = std::move(parsed);
  return true;
}
} // namespace render
