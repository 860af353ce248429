/*
 * Lists the factory presets as named constant tables of (parameter id, value) pairs, and exposes
 * them in order as a span. Each preset gives only the parameters it names. All ten set saturation
 * on/off, placement, mode, stages, both drives and fluctuation, and only Fuzzy, Hit the ceiling
 * and HEAT also set the clipper.
 */
#include "plugin/persistence/FactoryPresets.h"

#include "plugin/Parameters.h"

namespace
{
using V = FactoryParamValue;

// Mode values index the Saturation Mode texts (0 clean, 1 warm, 2 crisp), and placement 0 is
// "Stereo". Drives and fluctuation are percentages in 0 to 100, and stages stay within 1 to 5.
constexpr V kLight[] = {{kSat_offon, 1}, {kSat_ProcMode, 0}, {kSat_mode, 0}, {kSat_stages, 1},
                        {kSat_driveeven, 25.0}, {kSat_driveodd, 25.0}, {kSat_fluctuation, 0.0}};
constexpr V kMedium[] = {{kSat_offon, 1}, {kSat_ProcMode, 0}, {kSat_mode, 0}, {kSat_stages, 2},
                         {kSat_driveeven, 51.4}, {kSat_driveodd, 51.4}, {kSat_fluctuation, 0.0}};
constexpr V kWarm[] = {{kSat_offon, 1}, {kSat_ProcMode, 0}, {kSat_mode, 1}, {kSat_stages, 2},
                       {kSat_driveeven, 61.1}, {kSat_driveodd, 34.3}, {kSat_fluctuation, 3.0}};
constexpr V kCrazy[] = {{kSat_offon, 1}, {kSat_ProcMode, 0}, {kSat_mode, 2}, {kSat_stages, 3},
                        {kSat_driveeven, 82.4}, {kSat_driveodd, 68.3}, {kSat_fluctuation, 29.0}};
// A ceiling of -27.4 lies inside the clip ceiling's -60 to 0 range.
constexpr V kFuzzy[] = {{kClipoffon, 1}, {kClipCeiling, -27.4}, {kSat_offon, 1}, {kSat_ProcMode, 0},
                        {kSat_mode, 2}, {kSat_stages, 5}, {kSat_driveeven, 0.1}, {kSat_driveodd, 100.0},
                        {kSat_fluctuation, 34.2}};
constexpr V kHitTheCeiling[] = {{kClipoffon, 1}, {kClipCeiling, -19.8}, {kSat_offon, 1}, {kSat_ProcMode, 0},
                                {kSat_mode, 2}, {kSat_stages, 5}, {kSat_driveeven, 43.3}, {kSat_driveodd, 78.8},
                                {kSat_fluctuation, 0.0}};
constexpr V kTransformey[] = {{kSat_offon, 1}, {kSat_ProcMode, 0}, {kSat_mode, 2}, {kSat_stages, 5},
                              {kSat_driveeven, 0.0}, {kSat_driveodd, 79.7}, {kSat_fluctuation, 0.0}};
constexpr V kTubey[] = {{kSat_offon, 1}, {kSat_ProcMode, 0}, {kSat_mode, 1}, {kSat_stages, 5},
                        {kSat_driveeven, 100.0}, {kSat_driveodd, 0.0}, {kSat_fluctuation, 0.0}};
constexpr V kUnstableDrive[] = {{kSat_offon, 1}, {kSat_ProcMode, 0}, {kSat_mode, 1}, {kSat_stages, 5},
                                {kSat_driveeven, 75.1}, {kSat_driveodd, 74.9}, {kSat_fluctuation, 100.0}};
// HEAT names the clipper only to set it off with a 0.0 ceiling.
constexpr V kHeat[] = {{kClipoffon, 0}, {kClipCeiling, 0.0}, {kSat_offon, 1}, {kSat_ProcMode, 0},
                       {kSat_mode, 1}, {kSat_stages, 3}, {kSat_driveeven, 81.5}, {kSat_driveodd, 84.3},
                       {kSat_fluctuation, 12.5}};

// The span returns the presets in this order, paired with these names.
constexpr FactoryPresetDef kTable[] = {
  {"Light", kLight},
  {"Medium", kMedium},
  {"Warm", kWarm},
  {"Crazy", kCrazy},
  {"Fuzzy", kFuzzy},
  {"Hit the ceiling", kHitTheCeiling},
  {"Transformey", kTransformey},
  {"Tubey", kTubey},
  {"Unstable Drive", kUnstableDrive},
  {"HEAT", kHeat},
};
} // namespace

// The span refers to a static array, so it stays valid for the rest of the program.
std::span<const FactoryPresetDef> FactoryPresetTable() { return kTable; }
