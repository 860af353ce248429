#include "plugin/Ombrelnogpu.h"

#include "editor/Links.h"
#include "editor/UpdateIndicator.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <atomic>

namespace
{
// Shared by every instance of the library.
std::atomic<bool> sAutoUpdateCheckDone{false};
std::atomic<bool> sUpdateAvailable{false};
} // namespace

void Ombrelnogpu::OnIdleTick()
{
  const int host = GetHost();
  if (host != kHostProtools && host != kHostUnidentified && mPDCLatency != GetLatency()) SetLatency(mPDCLatency);

  // The host's bypass stops the blocks, so nothing else would tell the editor.
  const bool hostBypass = GetBypassed();
  if (hostBypass != mLastHostBypass.exchange(hostBypass, std::memory_order_relaxed))
  {
    mSyncPending.Raise();
    mMeterRefresh.Raise();
  }

  // A host's write of GUI Scale reaches no mirror (it cannot be automated): the editor follows it
  // here, as it follows a restored state.
  if (const double hostScale = GetParam(kGUI_scale)->Value(); hostScale != mGUIScale.Get()) AdoptGUIScale(hostScale);

  ServeEditorRequests();
  if (!mUIOpen) return;
  iplug::igraphics::IGraphics* ui = GetOpenUI();
  if (!ui) return;

  if (mResizePending.IsRaised() && ui->IsPopupMenuCollapsed() && mResizePending.Take())
  {
    mScaleSetWhileClosed = false;
    ui->Resize(config::kEditorWidth, config::kEditorHeight, static_cast<float>(mGUIScale.Get()));
  }

  if (mOnlineUpdateCheck >= 1 && !sAutoUpdateCheckDone.load())
  {
    sAutoUpdateCheckDone = true;
    sUpdateAvailable = false;
  }
  if (mAboutRequested.Take()) ShowAboutBox();
  if (mUpdateCheckRequested.Take())
    sUpdateAvailable = OpenVersionCheckPage(config::kPluginName, config::kVersionText, kMakerWebAddress);
  UpdateIndicator(*ui, mUpdateControlIdx, sUpdateAvailable.load());
  if (mMessagePending.Take()) ShowMessageBox(mMessageText, mMessageCaption);
  // After the sync above, so the display decides the right face last.
  if (mMeterRefresh.Take()) UpdateMeterDisplay();
}

void Ombrelnogpu::ServeEditorRequests()
{
  iplug::igraphics::IGraphics* ui = GetOpenUI();
  if (mTooltipsPending.Take() && ui) ui->EnableTooltips(mTooltips > 0);
  if (mSyncPending.Take()) SyncEditorControls();
}
