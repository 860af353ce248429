#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/formats/vst2/IPlugVST2.h"
#include "platform/formats/vst2/Vst2Text.h"

namespace iplug
{
intptr_t IPlugVST2::GetChunk(bool program, void** data)
{
  if (!data) return 0;
  *data = nullptr;
  IByteChunk chunk;
  const int32_t magic = vst2::kChunkMagic;
  const int32_t version = vst2::kChunkVersion;
  chunk.Put(&magic);
  chunk.Put(&version);
  constexpr int kHeaderBytes = 8;

  if (program)
  {
    if (!WriteStateChunk(chunk) || chunk.Size() <= kHeaderBytes) return 0;
  }
  else
  {
    ModifyCurrentPreset();
    for (int i = 0; i < NPresets(); ++i)
    {
      IPreset preset;
      if (!GetPresetCopy(i, preset)) continue;
      const int32_t nameLen = static_cast<int32_t>(strnlen(preset.mName, kMaxPresetNameBytes));
      chunk.Put(&nameLen);
      chunk.PutBytes(preset.mName, nameLen);
      const uint8_t initialized = preset.mInitialized ? 1 : 0;
      chunk.Put(&initialized);
      if (preset.mInitialized) chunk.PutChunk(preset.mChunk);
    }
  }
  std::lock_guard<std::mutex> lock(mChunksOutMutex);
  IByteChunk& out = mChunksOut[std::this_thread::get_id()];
  out = std::move(chunk);
  *data = out.GetData();
  return out.Size();
}

// Nothing is applied until every block of the chunk is known to be intact; a damaged or cut one
// fails and leaves the parameters and the program slots as they were.
intptr_t IPlugVST2::SetChunk(bool program, const void* data, intptr_t size)
{
  if (!data || size <= 0 || size > kMaxChunkBytes) return 0;
  IByteChunk chunk;
  chunk.PutBytes(data, static_cast<int>(size));

  int pos = 0;
  int32_t magic = 0, version = 0;
  const bool framed = chunk.Get(&magic, 0) >= 0 && magic == vst2::kChunkMagic;
  if (framed)
  {
    if (chunk.Get(&version, 4) < 0) return 0;
    pos = 8;
  }

  if (!program && framed && version >= vst2::kChunkVersion) return ReadBank(chunk, pos) ? 1 : 0;

  // Bytes after the block are ignored: some hosts hand back chunks rounded up in size.
  const int end = CheckStateChunk(chunk, pos);
  if (end <= pos) return 0;
  const StateReadResult read = ReadStateChunkChecked(chunk, pos);
  if (!read.applied || read.pos != end) return 0;
  ModifyCurrentPreset();
  AfterRestore();
  return 1;
}

bool IPlugVST2::ReadBank(const IByteChunk& chunk, int pos)
{
  struct Slot
  {
    std::string name;
    bool initialized = false;
    int blockStart = 0;
    int blockEnd = 0;
  };
  std::vector<Slot> slots(static_cast<size_t>(NPresets()));

  // First pass: every length and every block must fit.
  for (Slot& slot : slots)
  {
    int32_t nameLen = 0;
    pos = chunk.Get(&nameLen, pos);
    if (pos < 0 || nameLen < 0 || nameLen > kMaxPresetNameBytes) return false;
    if (chunk.GetStr(slot.name, pos - 4) < 0) return false;
    pos += nameLen;
    uint8_t flag = 0;
    pos = chunk.Get(&flag, pos);
    if (pos < 0 || flag > 1) return false;
    slot.initialized = flag == 1;
    if (slot.initialized)
    {
      slot.blockStart = pos;
      slot.blockEnd = CheckStateChunk(chunk, pos);
      if (slot.blockEnd <= pos) return false;
      pos = slot.blockEnd;
    }
  }
  // Bytes after the last slot are ignored, as after a single block.

  // Second pass: apply slot by slot, each slot then holding the state it produced.
  for (size_t i = 0; i < slots.size(); ++i)
  {
    const int idx = static_cast<int>(i);
    const std::string name(slots[i].name.c_str()); // up to an embedded zero, as a C string
    if (!slots[i].initialized)
    {
      SetPresetName(idx, name.c_str());
      continue;
    }
    const StateReadResult read = ReadStateChunkChecked(chunk, slots[i].blockStart);
    if (!read.applied || read.pos != slots[i].blockEnd) return false;
    IByteChunk state;
    WriteStateChunk(state);
    SetPreset(idx, state, name.c_str());
  }
  RestorePreset(GetCurrentPresetIdx());
  AfterRestore();
  return true;
}

void IPlugVST2::AfterRestore()
{
  // Off the UI thread the values wait for the idle tick.
  PushAllParamsToUI();
}
} // namespace iplug
