/*
 * Builds the --list-params table, one line per parameter in index order, followed by the source of
 * the start values in brackets. It uses each IParam's accessors and the shared NumberText, UnitOf
 * and ChoiceList helpers.
 */
#include <cstdio>

#include "tools/render/PluginParameters.h"

namespace render
{
namespace
{
std::string ValueText(const iplug::IParam& p, double value)
{
  // An enumeration shows the choice text for a value rather than its index; other types show the
  // number.
  return p.Type() == iplug::IParam::kTypeEnum ? p.GetDisplay(value) : NumberText(value);
}
} // namespace

std::string ListParameters(const PluginParameters& params, const std::vector<double>& start, const std::string& from)
{
  std::string out = "index  name                          unit  range, step; default; start; choices\n";
  for (int i = 0; i < params.Count(); ++i)
  {
    const iplug::IParam& p = params.At(i);
    char head[96];
    // Fixed widths align the columns. A name over 28 characters widens its own line rather than
    // being cut.
    std::snprintf(head, sizeof(head), "%5d  %-28s  %-4s  ", i, p.GetName(), UnitOf(p).c_str());
    std::string line = head;
    if (p.Type() == iplug::IParam::kTypeEnum)
      line += "choice " + NumberText(p.GetMin()) + " to " + NumberText(p.GetMax());
    else
      line += NumberText(p.GetMin()) + " to " + NumberText(p.GetMax()) + ", step " + NumberText(p.GetStep());
    line += "; default " + ValueText(p, p.GetDefault());
    // A start list shorter than the table leaves the later parameters without a start entry.
    if (static_cast<size_t>(i) < start.size()) line += "; start " + ValueText(p, start[static_cast<size_t>(i)]);
    if (p.Type() == iplug::IParam::kTypeEnum)
      line += "; choices: " + ChoiceList(p);
    else
      // Named values of a number, as "dry" and "wet" of "Mix".
      for (int t = 0; t < p.NDisplayTexts(); ++t)
      {
        double value = 0.0;
        const char* text = p.GetDisplayText(t, &value);
        line += (t ? ", " : "; named: ") + std::string(text) + " = " + NumberText(value);
      }
    out += line + "\n";
  }
  return out + "(" + from + ")\n";
}
} // namespace render
