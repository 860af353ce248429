#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "plugin/Ombrelnogpu.h"
#include "tests/support/DataHome.h"

namespace
{
class QuietPlugin : public Ombrelnogpu
{
public:
  QuietPlugin() : Ombrelnogpu(iplug::InstanceInfo{}) {}
};

// The editor recalls factory presets (parameters only) while a host thread saves and restores
// the state and reads the slot's name: every name read is a whole preset name, and a host
// restore always applies every parameter, whatever the editor is doing.
TEST(PresetRecallThreads, EditorRecallsWhileTheHostSavesAndRestores)
{
  testsupport::ScopedDataHome home;
  QuietPlugin plugin;
  std::set<std::string> names;
  for (const auto& r : plugin.mPresetLibrary.mFactoryPresets) names.insert(r->mName);
  names.insert("Host");

  // A host state with every parameter away from the factory values.
  plugin.GetParam(kProc_mix)->Set(33.0);
  plugin.GetParam(kSat_fluctuation)->Set(77.0);
  plugin.SetPresetName(0, "Host");
  iplug::IByteChunk hostState;
  ASSERT_TRUE(plugin.WriteStateChunk(hostState));

  std::atomic<bool> done{false};
  std::thread editor([&] {
    for (int i = 0; i < 300; ++i)
    {
      const auto& record = *plugin.mPresetLibrary.mFactoryPresets[static_cast<size_t>(i) % 11];
      plugin.CopyPresetToSlot(record, 0);
      plugin.RestorePreset(0, true);
    }
    done = true;
  });

  int badNames = 0, notApplied = 0;
  while (!done)
  {
    if (!names.count(plugin.GetPresetName(0))) ++badNames;
    iplug::IByteChunk saved;
    plugin.WriteStateChunk(saved);
    if (!plugin.ReadStateChunkChecked(hostState, 0).applied) ++notApplied;
  }
  editor.join();
  EXPECT_EQ(badNames, 0);
  EXPECT_EQ(notApplied, 0);

  // Mix is in no preset: a full host restore set it, no recall changed it.
  EXPECT_EQ(plugin.GetParam(kProc_mix)->Value(), 33.0);
}
} // namespace
