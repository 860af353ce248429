/*
 * Gathers the about box's facts from the running plug-in: build, host name, connected and largest
 * possible channel counts, latency, sample rate and block size. It formats them with AboutText and
 * shows them in the editor's OK message box. Nothing is shown when EditorOpenHere gives no
 * graphics object.
 */
#include <algorithm>
#include <numeric>

#include "editor/AboutText.h"
#include "platform/iplug/IPlugChannelIO.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Config.h"
#include "plugin/HostId.h"
#include "plugin/Ombrelnogpu.h"

void Ombrelnogpu::ShowAboutBox()
{
  iplug::igraphics::IGraphics* ui = EditorOpenHere();
  if (!ui) return;
  AboutFacts facts;
  facts.build = ThisBuild();
  GetHostDisplayName(static_cast<EHostId>(GetHost()), facts.host);
  facts.inConnected = NInChansConnected();
  facts.outConnected = NOutChansConnected();
  // The maxima are the largest bus totals over all channel configurations. For example, input
  // buses {1,1} in one configuration and {2} in another both sum to 2, so maxIn ends at 2.
  for (const auto& io : iplug::ParseChannelIOStr(config::MakeConfig().channelIOStr))
  {
    facts.maxIn = std::max(facts.maxIn, std::accumulate(io.inBuses.begin(), io.inBuses.end(), 0));
    facts.maxOut = std::max(facts.maxOut, std::accumulate(io.outBuses.begin(), io.outBuses.end(), 0));
  }
  facts.latency = GetLatency();
  facts.sampleRate = GetSampleRate();
  facts.blockSize = GetBlockSize();
  ui->ShowMessageBox(AboutText(facts).c_str(), "About", iplug::igraphics::EMsgBoxType::OK);
}
