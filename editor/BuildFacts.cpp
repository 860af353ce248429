/*
 * Reports the compile date and time, the format (AAX when OMB_API_AAX is defined, else VST2) and
 * the architecture taken from pointer size.
 */
#include "editor/BuildFacts.h"

#include "plugin/FormatName.h"

BuildFacts ThisBuild()
{
#if defined(OMB_API_AAX)
  const iplug::EAPI api = iplug::kAPIAAX;
#else
  const iplug::EAPI api = iplug::kAPIVST2;
#endif
  return {__DATE__, __TIME__, FormatName(api), sizeof(void*) == 8 ? "x64" : "x86"};
}
