/*
 * Shows a plug-in's editor the way a host does. Open asks get rect for the size, creates a parent
 * window of that size and passes its id to the editor open call. Wait repeatedly sends editor-idle
 * and applies pending size-window requests. RequestSize may run on any thread; it stores only the
 * latest size under a mutex, and the UI thread applies it during Wait. Close runs in the order set
 * by the options, and the destructor closes too.
 */
#include "tools/vst2host/editor/Vst2EditorSession.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace vst2host
{
Vst2EditorSession::Vst2EditorSession(Vst2Instance& plug, iplug::igraphics::x11::testing::X11TestClient& client,
                                     Options options)
  : mPlug(plug), mClient(client), mOptions(options)
{
}

Vst2EditorSession::~Vst2EditorSession() { Close(); }

void Vst2EditorSession::ConnectHost(HostInfo& info, Vst2EditorSession** session)
{
  info.onSizeWindow = [session](int w, int h) {
    // The pointer to the session is read at call time, so the session can be assigned after the
    // plug-in exists. While it is still null, requests are dropped.
    if (*session) (*session)->RequestSize(w, h);
  };
}

intptr_t Vst2EditorSession::GetRect(int& width, int& height, bool& nullRect)
{
  vst2::ERect* rect = nullptr;
  const intptr_t result = mPlug.Dispatch(vst2::kEffEditGetRect, 0, 0, &rect);
  nullRect = rect == nullptr;
  width = rect ? rect->right - rect->left : 0;
  height = rect ? rect->bottom - rect->top : 0;
  return result;
}

bool Vst2EditorSession::Open()
{
  if (mOpen) return true;
  int w = 0, h = 0;
  bool nullRect = true;
  // Opening needs a nonzero get-rect result and a positive width and height.
  if (!GetRect(w, h, nullRect) || w <= 0 || h <= 0) return false;
  mWidth = w;
  mHeight = h;
  mParent = mClient.CreateParent(w, h);
  const intptr_t opened =
    mPlug.Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)));
  // On failure the parent is destroyed and cleared, so no window is left behind and Open can be
  // tried again.
  if (!opened)
  {
    mClient.DestroyWindow(mParent);
    mParent = 0;
    return false;
  }
  mOpen = true;
  // The editor idles for 40 ms before Open returns, so it can draw before the first script step.
  Wait(40);
  return true;
}

void Vst2EditorSession::Close()
{
  if (!mOpen) return;
  if (mOptions.destroyParentFirst)
  {
    mClient.DestroyWindow(mParent);
    // Clearing mParent stops the second destroy below from running.
    mParent = 0;
  }
  mPlug.Dispatch(vst2::kEffEditClose);
  if (mParent) mClient.DestroyWindow(mParent);
  mParent = 0;
  mOpen = false;
}

unsigned long Vst2EditorSession::EditorWindow()
{
  if (!mParent) return 0;
  const auto children = mClient.Children(mParent);
  // The first child of the parent is taken as the editor window, or 0 when there is none.
  return children.empty() ? 0 : children.front();
}

void Vst2EditorSession::RequestSize(int width, int height)
{
  std::lock_guard<std::mutex> lock(mRequestMutex);
  // A newer pending request replaces an older one, so only the last size is applied.
  mRequest = std::make_pair(width, height);
}

void Vst2EditorSession::ApplySizeRequests()
{
  std::optional<std::pair<int, int>> request;
  {
    std::lock_guard<std::mutex> lock(mRequestMutex);
    // Swapping empties mRequest under the lock; the resize then happens outside the lock.
    request.swap(mRequest);
  }
  // A request that arrives while there is no parent is consumed and discarded.
  if (!request || !mParent) return;
  mWidth = request->first;
  mHeight = request->second;
  mClient.ResizeWindow(mParent, mWidth, mHeight);
}

void Vst2EditorSession::Wait(int ms)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // Because this is a do-while, even a 0 ms wait makes one pass. Each pass can overrun the end by
  // up to one sleep of 20 ms, or 5 ms with idle off.
  do
  {
    if (mOpen && mOptions.idle) mPlug.EditorIdle();
    ApplySizeRequests();
    std::this_thread::sleep_for(std::chrono::milliseconds(mOptions.idle ? 20 : 5));
  } while (std::chrono::steady_clock::now() < end);
  // This last apply picks up requests that arrived during the final sleep.
  ApplySizeRequests();
}
} // namespace vst2host
