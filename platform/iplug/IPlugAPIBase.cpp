#include "platform/iplug/IPlugAPIBase.h"

#include <cmath>

namespace iplug
{
IPlugAPIBase::IPlugAPIBase(const Config& config, EAPI api)
  : IPluginBase(config), IPlugProcessor(config.latency), mAPI(api)
{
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
    if (IGraphics* ui = GetUI()) ui->SetControlValueFromDelegate(paramIdx, value, normalized);
  }
  else
    QueueForUI(paramIdx, param->GetNormalized());
}

void IPlugAPIBase::QueueForUI(int paramIdx, double normalized)
{
  std::lock_guard<std::mutex> lock(mQueueMutex);
  if (mQueueCount < kQueueSize) mQueue[mQueueCount++] = {paramIdx, normalized};
}

void IPlugAPIBase::BeginInformHostOfParamChange(int paramIdx)
{
  if (mHostCallbacks) mHostCallbacks->BeginInformHostOfParamChange(paramIdx);
}

void IPlugAPIBase::InformHostOfParamChange(int paramIdx, double normalized)
{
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
  if (mHostCallbacks) mHostCallbacks->InformHostOfPresetChange();
}

void IPlugAPIBase::OnIdleTimer()
{
  std::array<QueuedValue, kQueueSize> pending;
  size_t n = 0;
  {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    n = mQueueCount;
    std::copy_n(mQueue.begin(), n, pending.begin());
    mQueueCount = 0;
  }
  if (IsEditorReady())
    if (IGraphics* ui = GetUI())
      for (size_t i = 0; i < n; ++i) ui->SetControlValueFromDelegate(pending[i].idx, pending[i].normalized, true);
  OnIdleTick();
}
} // namespace iplug
