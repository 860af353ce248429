#pragma once
#include <span>

// One value of a factory preset: parameter index and plain value.
struct FactoryParamValue
{
  int mIdx;
  double mValue;
};

// A factory preset: its name and the values that differ from the built-in defaults.
struct FactoryPresetDef
{
  const char* mName;
  std::span<const FactoryParamValue> mValues;
};

// The factory presets after "Init", in menu order.
std::span<const FactoryPresetDef> FactoryPresetTable();
