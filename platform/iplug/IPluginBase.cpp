/*
 * Parameters, preset slots and state serialisation shared by every format. The state is one double
 * per parameter, in index order. Preset slots are copied in and out under a mutex, so host threads
 * and editor recalls never share a slot's storage. An editor recall snapshots the values the host
 * knows, so that afterwards only changed parameters need reporting.
 */
#include "platform/iplug/IPluginBase.h"

#include "platform/iplug/graphics/IGraphics.h"

#include <cstdio>
#include <cstring>

namespace iplug
{
IPluginBase::IPluginBase(const Config& config) : mConfig(config)
{
  mParams.reserve(static_cast<size_t>(config.nParams));
  for (int i = 0; i < config.nParams; ++i) mParams.push_back(std::make_unique<IParam>());
  mPresets.resize(static_cast<size_t>(config.nPresets));
  SetHasUI(config.plugHasUI);
}

IPluginBase::~IPluginBase() = default;

void IPluginBase::OnParamReset(EParamSource source)
{
  // Each report uses sample offset -1.
  for (int i = 0; i < NParams(); ++i) OnParamChange(i, source, -1);
}

bool IPluginBase::WriteStateChunk(IByteChunk& chunk)
{
  for (const auto& p : mParams)
  {
    const double v = p->Value();
    chunk.Put(&v);
  }
  return true;
}

int IPluginBase::ReadStateChunk(const IByteChunk& chunk, int startPos)
{
  // All values are read into a temporary first, so a truncated chunk returns -1 with no parameter
  // changed.
  std::vector<double> values(mParams.size());
  int pos = startPos;
  for (auto& v : values)
    if ((pos = chunk.Get(&v, pos)) < 0) return -1;
  // Set rounds and clamps each value and ignores non-finite ones, so a stored value may differ
  // from the one read.
  for (size_t i = 0; i < values.size(); ++i) mParams[i]->Set(values[i]);
  OnParamReset(kPresetRecall);
  return pos;
}

int IPluginBase::CheckStateChunk(const IByteChunk& chunk, int startPos) const
{
  // Example: 3 parameters at startPos 4 need end 28, so a 27-byte chunk gives -1; 64-bit
  // arithmetic keeps a large startPos from overflowing.
  const int64_t end = static_cast<int64_t>(startPos) + static_cast<int64_t>(sizeof(double)) * NParams();
  return startPos >= 0 && end <= chunk.Size() ? static_cast<int>(end) : -1;
}

IPluginBase::StateReadResult IPluginBase::ReadStateChunkChecked(const IByteChunk& chunk, int startPos)
{
  // The default reader applies everything it can read.
  const int pos = ReadStateChunk(chunk, startPos);
  return {pos, pos >= 0};
}

namespace
{
void CopyName(char (&dst)[kMaxPresetNameBytes + 1], const char* name)
{
  // snprintf truncates to kMaxPresetNameBytes and always terminates the string; a null name
  // becomes empty.
  std::snprintf(dst, sizeof(dst), "%s", name ? name : "");
}
} // namespace

std::string IPluginBase::GetPresetName(int idx) const
{
  std::lock_guard<std::mutex> lock(mPresetMutex);
  return idx >= 0 && idx < NPresets() ? mPresets[idx].mName : "";
}

bool IPluginBase::GetPresetCopy(int idx, IPreset& out) const
{
  std::lock_guard<std::mutex> lock(mPresetMutex);
  if (idx < 0 || idx >= NPresets()) return false;
  out.mInitialized = mPresets[idx].mInitialized;
  CopyName(out.mName, mPresets[idx].mName);
  out.mChunk = mPresets[idx].mChunk;
  return true;
}

bool IPluginBase::SetPreset(int idx, const IByteChunk& chunk, const char* name)
{
  std::lock_guard<std::mutex> lock(mPresetMutex);
  if (idx < 0 || idx >= NPresets()) return false;
  mPresets[idx].mChunk = chunk;
  CopyName(mPresets[idx].mName, name);
  mPresets[idx].mInitialized = true;
  return true;
}

bool IPluginBase::SetPresetName(int idx, const char* name)
{
  std::lock_guard<std::mutex> lock(mPresetMutex);
  if (idx < 0 || idx >= NPresets()) return false;
  CopyName(mPresets[idx].mName, name);
  return true;
}

void IPluginBase::ModifyCurrentPreset(const char* name)
{
  // The state is written outside the lock: WriteStateChunk may read the slot's name.
  IByteChunk chunk;
  WriteStateChunk(chunk);
  std::lock_guard<std::mutex> lock(mPresetMutex);
  const int idx = GetCurrentPresetIdx();
  // With no valid current slot, the written state is discarded.
  if (idx < 0 || idx >= NPresets()) return;
  IPreset& preset = mPresets[idx];
  preset.mChunk = std::move(chunk);
  if (name) CopyName(preset.mName, name);
  preset.mInitialized = true;
}

bool IPluginBase::RestorePreset(int idx, bool presetParamsOnly)
{
  // Read from a copy: the reader renames the slot, and host threads may read it meanwhile.
  IPreset preset;
  // An uninitialised slot is refused, so an empty slot is never applied.
  if (!GetPresetCopy(idx, preset) || !preset.mInitialized) return false;
  if (!ReadPresetChunk(preset.mChunk, 0, presetParamsOnly).applied) return false;
  // The slot becomes current only after its chunk was applied.
  mCurrentPresetIdx.store(idx, std::memory_order_relaxed);
  PushAllParamsToUI();
  OnPresetRecalled();
  return true;
}

IPluginBase::EditorRecall::EditorRecall(IPluginBase& plugin)
  : mPlugin(plugin), mOwner(plugin.mRecallThread.load() != std::this_thread::get_id())
{
  if (!mOwner) return;
  mPlugin.mRecallKnown.resize(mPlugin.mParams.size());
  // Snapshot of every value taken before the recall changes anything; the list of changes is
  // computed against it.
  for (size_t i = 0; i < mPlugin.mParams.size(); ++i) mPlugin.mRecallKnown[i] = mPlugin.mParams[i]->Value();
  // The thread id is published only after the snapshot is complete.
  mPlugin.mRecallThread.store(std::this_thread::get_id());
}

IPluginBase::EditorRecall::~EditorRecall()
{
  if (mOwner) mPlugin.mRecallThread.store(std::thread::id{});
}

std::vector<int> IPluginBase::TakeEditorRecallChanges()
{
  std::vector<int> changed;
  // Only the recalling thread gets changes; any other thread, or no recall, gets an empty list.
  if (mRecallThread.load() != std::this_thread::get_id()) return changed;
  for (size_t i = 0; i < mParams.size() && i < mRecallKnown.size(); ++i)
  {
    const double v = mParams[i]->Value();
    // Values are compared exactly; each reported value is recorded as known, so a second call
    // skips it.
    if (v == mRecallKnown[i]) continue;
    mRecallKnown[i] = v;
    changed.push_back(static_cast<int>(i));
  }
  return changed;
}

void IPluginBase::NoteHostHeardDuringRecall(int paramIdx)
{
  if (mRecallThread.load() != std::this_thread::get_id()) return;
  // Out-of-range indices are ignored.
  if (paramIdx >= 0 && static_cast<size_t>(paramIdx) < mRecallKnown.size())
    mRecallKnown[static_cast<size_t>(paramIdx)] = mParams[static_cast<size_t>(paramIdx)]->Value();
}

void IPluginBase::PushAllParamsToUI()
{
  if (!IsEditorReady()) return;
  // Controls are touched only on the UI thread; from any other thread the values are queued for
  // the next idle tick.
  if (IsUIThread())
  {
    if (igraphics::IGraphics* ui = GetUI())
      for (int i = 0; i < NParams(); ++i) ui->SetControlValueFromDelegate(i, mParams[i]->GetNormalized(), true);
    return;
  }
  for (int i = 0; i < NParams(); ++i) QueueForUI(i, mParams[i]->GetNormalized());
}
} // namespace iplug
