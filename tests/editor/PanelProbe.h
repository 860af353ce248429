#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"

// The open menu's items as (text, checked); empty when no menu is open.
inline std::vector<std::pair<std::string, bool>> OpenMenuItems(iplug::igraphics::IGraphics& ui)
{
  std::vector<std::pair<std::string, bool>> items;
  const iplug::igraphics::IPopupMenuControl* control = ui.GetPopupMenuControl();
  const iplug::igraphics::IPopupMenu* menu = control && control->IsOpen() ? control->GetMenu(0) : nullptr;
  if (!menu) return items;
  for (int i = 0; i < menu->NItems(); ++i)
    items.emplace_back(menu->GetItemText(i), menu->GetItem(i)->GetChecked());
  return items;
}

// The ids that reached the plug-in from the editor ("UI"), in order.
inline std::vector<int> SentFromUI(const ObservedPlugin& plugin)
{
  std::vector<int> ids;
  for (const auto& r : plugin.Reports())
    if (r.source == iplug::kUI) ids.push_back(r.idx);
  return ids;
}

// A digest of the back buffer's pixels under an editor area, to tell two drawings apart.
inline uint64_t AreaDigest(iplug::testing::HostHarness& host, const iplug::igraphics::IRECT& area)
{
  uint64_t h = 1469598103934665603ull;
  for (float y = area.T; y < area.B; y += 1.f)
    for (float x = area.L; x < area.R; x += 1.f) h = (h ^ host.ReadPixel(x, y)) * 1099511628211ull;
  return h;
}
