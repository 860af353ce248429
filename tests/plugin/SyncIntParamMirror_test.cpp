#include <gtest/gtest.h>

#include "PluginFixture.h"

namespace
{
// The control sync shows itself through the tooltips it switches: the editor stand-in records
// the last switch (-1: none).
TEST(SyncIntParamMirror, CopiesAChangedValueAndSyncsEitherWay)
{
  struct Case
  {
    const char* name;
    double param;
    int mirrorBefore;
    int mirrorAfter;
  };
  for (const Case& c : {Case{"changed", 0.0, 1, 0}, Case{"unchanged", 1.0, 1, 1}, Case{"changed to on", 1.0, 0, 1}})
  {
    SCOPED_TRACE(c.name);
    auto host = MakeHostedPlugin();
    Ombrelnogpu& p = PluginOf(*host);
    FakeGraphics& ui = OpenFakeEditor(p);
    p.GetParam(kGUI_tooltips)->Set(c.param);
    p.mTooltips = c.mirrorBefore;
    ui.tooltips = -1;
    host->OnUIThread([&] { p.SyncIntParamMirror(kGUI_tooltips, p.mTooltips); });
    EXPECT_EQ(p.mTooltips, c.mirrorAfter);
    EXPECT_EQ(ui.tooltips, c.mirrorAfter);
  }
}
} // namespace
