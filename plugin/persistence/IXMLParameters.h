#pragma once

#include "plugin/persistence/PresetParamTable.h"

namespace iplug
{
class IPluginBase;
class IByteChunk;
}

// The preset XML document as a length-prefixed text inside a byte chunk.
class IXMLParameters
{
public:
  // Appends the document of the current parameters, named after preset slot 0. False, with the
  // chunk unchanged, when no text could be printed.
  static bool SerializeParams2XMLString(const iplug::IPluginBase& plugin, iplug::IByteChunk& chunk);

  // The same from one plain value per parameter index (NParams values) and a preset name.
  static bool SerializePresetParams2XMLString(const iplug::IPluginBase& plugin, const double* values,
                                              iplug::IByteChunk& chunk, const char* presetName);

  // Reads the length-prefixed text at pos and, when the whole document is accepted, applies it:
  // every named parameter (only those of the table when presetParamsOnly), the preset name as
  // the name of slot 0, then a report of every parameter with the source "Preset". Returns the
  // position after the text, or 0 with nothing changed.
  static int UnSerializeXMLString2Params(iplug::IPluginBase& plugin, const iplug::IByteChunk& chunk, int pos,
                                         bool presetParamsOnly, const PresetParamInfo* table);
};
