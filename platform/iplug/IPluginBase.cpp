#include "platform/iplug/IPluginBase.h"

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
  std::vector<double> values(mParams.size());
  int pos = startPos;
  for (auto& v : values)
    if ((pos = chunk.Get(&v, pos)) < 0) return -1;
  for (size_t i = 0; i < values.size(); ++i) mParams[i]->Set(values[i]);
  OnParamReset(kPresetRecall);
  return pos;
}

IPluginBase::StateReadResult IPluginBase::ReadStateChunkChecked(const IByteChunk& chunk, int startPos)
{
  // The default reader applies everything it can read.
  const int pos = ReadStateChunk(chunk, startPos);
  return {pos, pos >= 0};
}

const char* IPluginBase::GetPresetName(int idx) const
{
  return idx >= 0 && idx < NPresets() ? mPresets[idx].mName : "";
}

void IPluginBase::ModifyCurrentPreset(const char* name)
{
  IPreset* preset = GetPreset(mCurrentPresetIdx);
  if (!preset) return;
  preset->mChunk.Clear();
  WriteStateChunk(preset->mChunk);
  if (name) std::snprintf(preset->mName, sizeof(preset->mName), "%s", name);
  preset->mInitialized = true;
}

bool IPluginBase::RestorePreset(int idx)
{
  IPreset* preset = GetPreset(idx);
  if (!preset || !preset->mInitialized) return false;
  if (!ReadStateChunkChecked(preset->mChunk, 0).applied) return false;
  mCurrentPresetIdx = idx;
  if (IsEditorReady()) PushAllParamsToUI();
  OnPresetRecalled();
  return true;
}

void IPluginBase::PushAllParamsToUI()
{
  IGraphics* ui = GetUI();
  if (!ui) return;
  for (int i = 0; i < NParams(); ++i) ui->SetControlValueFromDelegate(i, mParams[i]->GetNormalized(), true);
}
} // namespace iplug
