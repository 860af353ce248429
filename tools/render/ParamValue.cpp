/*
 * Reads a typed value into a plain value. It tries the parameter's display texts first, then a
 * number with the unit stripped, then checks range and wholeness by type. CheckSetting joins this
 * with the name lookup.
 */
#include <cmath>

#include "tools/render/PluginParameters.h"
#include "tools/render/TextMatch.h"

namespace render
{
namespace
{
using iplug::IParam;

std::string Quoted(const IParam& p) { return std::string("\"") + p.GetName() + "\""; }

std::string Range(const IParam& p)
{
  std::string range = NumberText(p.GetMin()) + " to " + NumberText(p.GetMax());
  if (const std::string unit = UnitOf(p); !unit.empty()) range += " " + unit;
  return range;
}

// The number part of a value typed with the parameter's unit after it, in any case.
std::string WithoutUnit(const IParam& p, const std::string& text)
{
  const std::string unit = UnitOf(p);
  // The text must be longer than the unit, so a bare "dB" is kept whole and then fails as a
  // number.
  if (unit.empty() || text.size() <= unit.size()) return text;
  const size_t at = text.size() - unit.size();
  if (!EqualsIgnoringCase(text.substr(at), unit)) return text;
  // Spaces before the unit go too: "50 %" with unit "%" gives "50".
  size_t end = at;
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}
} // namespace

bool ParseParamValue(const IParam& p, const std::string& text, double& plain, std::string& error)
{
  // Display texts are tried before any number is parsed, so "on" or "dry" is matched here.
  for (int i = 0; i < p.NDisplayTexts(); ++i)
  {
    double value = 0.0;
    const char* choice = p.GetDisplayText(i, &value);
    if (EqualsIgnoringCase(text, choice))
    {
      plain = value;
      return true;
    }
  }

  double value = 0.0;
  const bool number = p.StringToValue(WithoutUnit(p, text), value);
  if (p.Type() == IParam::kTypeEnum)
  {
    // An enumeration index must be whole and within range, so a value of 1.5 is refused.
    if (number && value == std::floor(value) && value >= p.GetMin() && value <= p.GetMax())
    {
      plain = value;
      return true;
    }
    error = Quoted(p) + " takes one of " + ChoiceList(p) + " (or their indices " + NumberText(p.GetMin()) + " to " +
            NumberText(p.GetMax()) + "), not \"" + text + "\"";
    return false;
  }
  // Only integer parameters demand a whole number; other types take any value in range.
  const bool whole = p.Type() != IParam::kTypeInt || value == std::floor(value);
  if (!number || !whole || value < p.GetMin() || value > p.GetMax())
  {
    error = Quoted(p) + " takes " + (p.Type() == IParam::kTypeInt ? "a whole number " : "") + Range(p);
    if (p.NDisplayTexts() > 0) error += " or " + ChoiceList(p);
    error += ", not \"" + text + "\"";
    return false;
  }
  plain = value;
  return true;
}


bool CheckSetting(const PluginParameters& params, const std::string& name, const std::string& text, int& index,
                  double& plain, std::string& error)
{
  const int found = params.Find(name, error);
  if (found < 0) return false;
  if (!ParseParamValue(params.At(found), text, plain, error)) return false;
  index = found;
  return true;
}
} // namespace render
