#include "platform/iplug/IPlugAPIBase.h"

#include <algorithm>
#include <cmath>

#include "platform/iplug/graphics/IGraphics.h"

namespace iplug
{
IPlugAPIBase::IPlugAPIBase(const Config& config, EAPI api)
  : IPluginBase(config), IPlugProcessor(config.latency), mAPI(api)
{
  const size_t n = static_cast<size_t>(config.nParams > 0 ? config.nParams : 0);
  mQueued.assign(n, 0.0);
  mQueuedSet.assign(n, 0);
  mDrained.assign(n, 0.0);
  mDrainedSet.assign(n, 0);
}

IPlugAPIBase::~IPlugAPIBase() = default;

void IPlugAPIBase::SetHost(const char* productName, int version)
{
  mHostVersion.store(version, std::memory_order_relaxed);
  mHost.store(LookUpHostId(productName ? productName : ""), std::memory_order_relaxed);
}

bool IPlugAPIBase::SetParameterValueFromHost(int paramIdx, double normalized)
{
  IParam* param = GetParam(paramIdx);
  if (!param || !std::isfinite(normalized)) return false;
  param->SetNormalized(normalized);
  QueueForUI(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, kHost, -1);
  return true;
}

void IPlugAPIBase::SendParameterValueFromUI(int paramIdx, double normalized)
{
  IParam* param = GetParam(paramIdx);
  if (!param || !std::isfinite(normalized)) return;
  param->SetNormalized(normalized);
  BeginInformHostOfParamChange(paramIdx);
  InformHostOfParamChange(paramIdx, param->GetNormalized());
  EndInformHostOfParamChange(paramIdx);
  OnParamChange(paramIdx, kUI, -1);
}

void IPlugAPIBase::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  IParam* param = GetParam(paramIdx);
  if (!param || !std::isfinite(value)) return;
  if (normalized)
    param->SetNormalized(value);
  else
    param->Set(value);
  InformHostOfParamChange(paramIdx, param->GetNormalized());
  if (IsEditorReady() && IsUIThread())
  {
    if (igraphics::IGraphics* ui = GetUI()) ui->SetControlValueFromDelegate(paramIdx, value, normalized);
  }
  else
    QueueForUI(paramIdx, param->GetNormalized());
}

void IPlugAPIBase::QueueForUI(int paramIdx, double normalized)
{
  // Inside the lock: the idle tick swaps the slot vectors.
  std::lock_guard<std::mutex> lock(mQueueMutex);
  if (paramIdx < 0 || static_cast<size_t>(paramIdx) >= mQueued.size()) return;
  mQueued[static_cast<size_t>(paramIdx)] = normalized;
  mQueuedSet[static_cast<size_t>(paramIdx)] = 1;
}

void IPlugAPIBase::BeginInformHostOfParamChange(int paramIdx)
{
  if (mHostCallbacks) mHostCallbacks->BeginInformHostOfParamChange(paramIdx);
}

void IPlugAPIBase::InformHostOfParamChange(int paramIdx, double normalized)
{
  NoteHostHeardDuringRecall(paramIdx);
  if (mHostCallbacks) mHostCallbacks->InformHostOfParamChange(paramIdx, normalized);
}

void IPlugAPIBase::EndInformHostOfParamChange(int paramIdx)
{
  if (mHostCallbacks) mHostCallbacks->EndInformHostOfParamChange(paramIdx);
}

void IPlugAPIBase::OnLatencyReported(int samples)
{
  if (mHostCallbacks) mHostCallbacks->InformHostOfLatency(samples);
}

void IPlugAPIBase::OnPresetRecalled()
{
  // A recall the user made in the editor: the host learns each changed value as from a control,
  // without a gesture, so its own view and its automation stop disagreeing with ours.
  // The host may close or reopen the editor from inside any of these calls; after that it hears
  // nothing more of this recall.
  for (int idx : TakeEditorRecallChanges())
  {
    if (EditorRequestHeldUp()) return;
    const IParam* param = GetParam(idx);
    if (param && mHostCallbacks) mHostCallbacks->InformHostOfParamChange(idx, param->GetNormalized());
  }
  if (EditorRequestHeldUp()) return;
  if (mHostCallbacks) mHostCallbacks->InformHostOfPresetChange();
}

void IPlugAPIBase::OnIdleTimer()
{
  EditorLock editorLock(*this);
  {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mDrained.swap(mQueued);
    mDrainedSet.swap(mQueuedSet);
    std::fill(mQueuedSet.begin(), mQueuedSet.end(), 0);
  }
  igraphics::IGraphics* ui = IsEditorReady() ? GetUI() : nullptr;
  // The parameter's value now, not the one queued: a value queued before the editor closed and
  // opened again is older than what the opening pushed.
  for (size_t i = 0; i < mDrainedSet.size(); ++i)
    if (mDrainedSet[i] && ui)
      ui->SetControlValueFromDelegate(static_cast<int>(i), GetParam(static_cast<int>(i))->GetNormalized(), true);
  OnIdleTick();
  // The tick may have closed the editor; look again.
  if (IsEditorReady())
    if (igraphics::IGraphics* open = GetUI()) open->OnIdle();
}

void IPlugAPIBase::EditorWindowSize(int& width, int& height)
{
  EditorLock lock(*this);
  int w = GetConfig().plugWidth, h = GetConfig().plugHeight;
  float scale = static_cast<float>(GetEditorOpenScale());
  if (igraphics::IGraphics* ui = IsEditorReady() ? GetUI() : nullptr)
    w = ui->Width(), h = ui->Height(), scale = ui->GetDrawScale();
  else
    GetLastEditorSize(w, h, scale);
  width = igraphics::IGraphics::WindowPixels(w, scale);
  height = igraphics::IGraphics::WindowPixels(h, scale);
}
} // namespace iplug
