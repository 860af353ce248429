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
  if (*p.GetLabel()) range += std::string(" ") + p.GetLabel();
  return range;
}
} // namespace

bool ParseParamValue(const IParam& p, const std::string& text, double& plain, std::string& error)
{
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
  const bool number = p.StringToValue(text, value);
  if (p.Type() == IParam::kTypeEnum)
  {
    if (number && value == std::floor(value) && value >= p.GetMin() && value <= p.GetMax())
    {
      plain = value;
      return true;
    }
    error = Quoted(p) + " takes one of " + ChoiceList(p) + " (or their indices " + NumberText(p.GetMin()) + " to " +
            NumberText(p.GetMax()) + "), not \"" + text + "\"";
    return false;
  }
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
  const int found = params.Find(name);
  if (found < 0)
  {
    error = "no parameter is named \"" + name + "\" (see --list-params)";
    return false;
  }
  if (!ParseParamValue(params.At(found), text, plain, error)) return false;
  index = found;
  return true;
}
} // namespace render
