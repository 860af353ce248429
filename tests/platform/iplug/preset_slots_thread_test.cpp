#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/iplug/IPluginBase.h"

namespace
{
iplug::Config OneSlot()
{
  iplug::Config c;
  c.nPresets = 1;
  return c;
}

iplug::IByteChunk ChunkOf(const std::string& text)
{
  iplug::IByteChunk chunk;
  chunk.PutBytes(text.data(), static_cast<int>(text.size()));
  return chunk;
}

// The editor recalls presets into the slot while a host thread reads its name and chunk: every
// read sees one whole preset, never a mix of two.
TEST(PresetSlotsThreads, ReadersSeeWholePresets)
{
  iplug::IPluginBase plugin(OneSlot());
  const std::string a(300, 'a'), b(40, 'b');
  plugin.SetPreset(0, ChunkOf(a), a.c_str());

  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 20000; ++i)
    {
      const std::string& s = (i % 2) ? a : b;
      plugin.SetPreset(0, ChunkOf(s), s.c_str());
    }
    done = true;
  });

  int mixed = 0;
  while (!done)
  {
    iplug::IPreset copy;
    ASSERT_TRUE(plugin.GetPresetCopy(0, copy));
    const std::string chunk(reinterpret_cast<const char*>(copy.mChunk.GetData()), copy.mChunk.Size());
    const std::string name = copy.mName;
    // Names are cut to 255 bytes.
    if (!(chunk == a && name == a.substr(0, 255)) && !(chunk == b && name == b)) ++mixed;
    const std::string n = plugin.GetPresetName(0);
    if (n != a.substr(0, 255) && n != b) ++mixed;
  }
  writer.join();
  EXPECT_EQ(mixed, 0);
}

TEST(PresetSlotsThreads, OutOfRangeSlotsAreRefused)
{
  iplug::IPluginBase plugin(OneSlot());
  iplug::IPreset copy;
  EXPECT_FALSE(plugin.GetPresetCopy(1, copy));
  EXPECT_FALSE(plugin.SetPreset(-1, iplug::IByteChunk{}, "x"));
  EXPECT_FALSE(plugin.SetPresetName(1, "x"));
  EXPECT_EQ(plugin.GetPresetName(1), "");
}
} // namespace
