/*
 * Lists the parameters that a preset from the menu applies, ended by an index of -1, and tests
 * membership by a linear scan.
 */
#include "plugin/persistence/PresetParamTable.h"

const PresetParamInfo kPresetParamTable[] = {
  {"kClipoffon", 4, 2, "%d"},
  {"kClipCeiling", 5, 4, "%.1lf"},
  {"kSat_offon", 15, 2, "%d"},
  {"kSat_ProcMode", 16, 2, "%d"},
  {"kSat_mode", 17, 2, "%d"},
  {"kSat_stages", 18, 2, "%d"},
  {"kSat_driveeven", 19, 4, "%.1lf"},
  {"kSat_driveodd", 20, 4, "%.1lf"},
  {"kSat_fluctuation", 21, 4, "%.1lf"},
  {nullptr, -1, 0, nullptr},
};

bool IsPresetParam(const PresetParamInfo* table, int paramIdx)
{
  // A null table holds no parameter.
  if (!table) return false;
  for (const PresetParamInfo* p = table; p->mIdx != -1; ++p)
    if (p->mIdx == paramIdx) return true;
  return false;
}
