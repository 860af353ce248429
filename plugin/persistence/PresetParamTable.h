#pragma once

// One parameter that a preset recalled from the preset menu applies. Only mIdx is read.
struct PresetParamInfo
{
  const char* mId;
  int mIdx;
  int mType; // 2 whole number, 4 double
  const char* mFormat;
};

// Ended by a record whose index is -1.
extern const PresetParamInfo kPresetParamTable[];

// True when the parameter index is in the table.
bool IsPresetParam(const PresetParamInfo* table, int paramIdx);
