/*
 * Sets a preset record to its empty state; the library's default record starts that way.
 */
#include "plugin/persistence/IPresetLibrary.h"

#include <cstdio>

void ResetPresetRecord(iplug::IPreset& record)
{
  record.mInitialized = false;
  std::snprintf(record.mName, sizeof(record.mName), "%s", "empty");
  record.mChunk.Clear();
}

IPresetLibrary::IPresetLibrary() { ResetPresetRecord(mDefaultPreset); }
