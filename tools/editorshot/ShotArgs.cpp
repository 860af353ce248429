#include "tools/editorshot/ShotArgs.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

bool ParseShotArgs(const std::vector<std::string>& argv, ShotArgs& args, std::string& error)
{
  for (size_t i = 0; i < argv.size(); ++i)
  {
    const std::string& a = argv[i];
    const bool takesValue = a == "--dump" || a == "--set" || a == "--do";
    if (takesValue && i + 1 >= argv.size())
    {
      error = a + " needs a value";
      return false;
    }
    if (a == "--dump")
      args.dump = argv[++i];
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
  if (args.png.empty()) error = "no output file";
  return !args.png.empty();
}

ShotEvent SplitEvent(const std::string& text)
{
  ShotEvent e;
  std::istringstream in(text);
  in >> e.verb;
  for (std::string w; in >> w;) e.words.push_back(w);
  return e;
}

bool ParsePoint(const std::string& text, float& x, float& y)
{
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  auto number = [](const std::string& word, float& out) {
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
  };
  return number(text.substr(0, comma), x) && number(text.substr(comma + 1), y);
}
