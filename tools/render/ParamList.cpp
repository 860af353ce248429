#include <cstdio>

#include "tools/render/PluginParameters.h"

namespace render
{
std::string ListParameters(const PluginParameters& params)
{
  std::string out = "index  name                          unit  range, step; default; choices\n";
  for (int i = 0; i < params.Count(); ++i)
  {
    const iplug::IParam& p = params.At(i);
    char head[96];
    std::snprintf(head, sizeof(head), "%5d  %-28s  %-4s  ", i, p.GetName(), p.GetLabel());
    std::string line = head;
    if (p.Type() == iplug::IParam::kTypeEnum)
    {
      line += "choice " + NumberText(p.GetMin()) + " to " + NumberText(p.GetMax()) + "; default " +
              p.GetDisplay(p.GetDefault()) + "; choices: " + ChoiceList(p);
    }
    else
    {
      line += NumberText(p.GetMin()) + " to " + NumberText(p.GetMax()) + ", step " + NumberText(p.GetStep()) +
              "; default " + NumberText(p.GetDefault());
      // Named values of a number, as "dry" and "wet" of "Mix".
      for (int t = 0; t < p.NDisplayTexts(); ++t)
      {
        double value = 0.0;
        const char* text = p.GetDisplayText(t, &value);
        line += (t ? ", " : "; named: ") + std::string(text) + " = " + NumberText(value);
      }
    }
    out += line + "\n";
  }
  return out;
}
} // namespace render
