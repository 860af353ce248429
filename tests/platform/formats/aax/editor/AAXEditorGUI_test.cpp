/*
 * Opens an AAX editor the way a host does, at scales 1 and 2, inside a parent window on a private
 * Xvfb server, and checks the whole life of the view. EditorPlug builds an IGraphics at the scale
 * it reports and lays out one Toggle that covers the whole editor and is bound to parameter 0. The
 * test sizes a parent from GetViewSize and attaches the view to it. It then clicks, pumps the
 * plug-in's timer so the click is handled, and reads the parameter. Closing must leave the parent
 * with no children, both when the view is deleted and when the GUI object is destroyed while open.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include "platform/formats/aax/AAX_CEffectGUI_IPLUG.h"
#include "platform/formats/aax/IPlugAAX.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/x11/testing/X11TestClient.h"
#include "platform/iplug/graphics/x11/testing/XvfbServer.h"

namespace
{
namespace xt = iplug::igraphics::x11::testing;
using namespace iplug::igraphics;

// One enum parameter and an editor of 468 by 450 editor pixels; the test multiplies these sizes by
// the scale.
iplug::Config EditorConfig()
{
  iplug::Config c;
  c.nParams = 1;
  c.nPresets = 1;
  c.plugHasUI = true;
  c.plugWidth = 468;
  c.plugHeight = 450;
  return c;
}

// Toggles its parameter on a press.
class Toggle : public IControl
{
public:
  using IControl::IControl;
  void OnPress(float, float, const IMouseMod&) override
  {
    // Flips between 0 and 1, so one press on a fresh plug-in takes the parameter from 0 to 1.
    SetValue(GetValue() > 0.5 ? 0.0 : 1.0);
    SetDirty(true);
  }
  void Paint(IGraphics& g) override { g.FillRect(IColor(255, 40, 40, GetValue() > 0.5 ? 200 : 40), GetRECT()); }
};

class EditorPlug : public iplug::IPlugAAX
{
public:
  // mScale is used both as the editor's open scale and as the scale given to IGraphics.
  explicit EditorPlug(float scale) : IPlugAAX({}, EditorConfig()), mScale(scale)
  {
    GetParam(0)->InitEnum("Bypass", 0, 2);
    SetHasUI(true);
    // 60 is passed as the frame rate argument.
    mMakeGraphicsFunc = [this] { return new IGraphics(*this, 468, 450, 60, mScale); };
    // The toggle takes the full bounds, so a click anywhere in the window presses it.
    mLayoutFunc = [](IGraphics* g) { g->AttachControl(new Toggle(g->GetBounds(), 0)); };
  }
  double GetEditorOpenScale() const override { return mScale; }

private:
  float mScale;
};

class AAXEditorGUITest : public ::testing::Test
{
protected:
  // One server serves the whole suite, and X errors are recorded from here on, so each test
  // compares against the count at its start.
  static void SetUpTestSuite()
  {
    server = std::make_unique<xt::XvfbServer>();
    ASSERT_TRUE(server->Start());
    xt::InstallXErrorRecorder();
  }
  static void TearDownTestSuite() { server.reset(); }
  static std::unique_ptr<xt::XvfbServer> server;
};
std::unique_ptr<xt::XvfbServer> AAXEditorGUITest::server;

TEST_F(AAXEditorGUITest, OpensInTheHostsWindowTakesAClickAndClosesWithoutAnXError)
{
  ASSERT_TRUE(server);
  xt::X11TestClient client;
  ASSERT_TRUE(client.Open()) << client.Error();
  // Baseline count, checked at the end, so only errors raised by these opens and closes count.
  const int errors = xt::RecordedXErrors();
  for (float scale : {1.f, 2.f})
  {
    SCOPED_TRACE(scale);
    EditorPlug plug(scale);
    std::unique_ptr<AAX_IEffectGUI> gui(iplug::AAX_CEffectGUI_IPLUG::Create());
    ASSERT_EQ(gui->Initialize(&plug), AAX_SUCCESS);
    int32_t w = 0, h = 0;
    ASSERT_EQ(gui->GetViewSize(&w, &h), AAX_SUCCESS);
    // At scale 2 this is 468*2 = 936 by 450*2 = 900.
    EXPECT_EQ(w, static_cast<int>(468 * scale));
    EXPECT_EQ(h, static_cast<int>(450 * scale));
    // A view cannot be created without a parent window.
    EXPECT_NE(gui->CreateViewContents(nullptr), AAX_SUCCESS);

    const unsigned long parent = client.CreateParent(w, h);
    // The X window id travels through the void* parent argument, as a host passes it.
    ASSERT_EQ(gui->CreateViewContents(reinterpret_cast<void*>(static_cast<uintptr_t>(parent))), AAX_SUCCESS);
    ASSERT_EQ(client.Children(parent).size(), 1u);
    // (20, 20) lies inside the toggle at both scales.
    client.MovePointer(20, 20);
    client.Click(1);
    // The host's timer wake-ups pump the open editor.
    for (int i = 0; i < 10; ++i)
    {
      plug.TimerWakeup();
      usleep(20000);
    }
    double value = 0.0;
    // Queried by the parameter ID "1"; the click should have moved it from 0 to 1.
    EXPECT_EQ(plug.GetParameterNormalizedValue("1", &value), AAX_SUCCESS);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(gui->DeleteViewContents(), AAX_SUCCESS);
    client.Sync();
    EXPECT_TRUE(client.Children(parent).empty());
    // Destroying the GUI object while open closes the editor too.
    ASSERT_EQ(gui->CreateViewContents(reinterpret_cast<void*>(static_cast<uintptr_t>(parent))), AAX_SUCCESS);
    // Only the GUI object is destroyed here, with the view still open.
    gui.reset();
    client.Sync();
    EXPECT_TRUE(client.Children(parent).empty());
    client.DestroyWindow(parent);
  }
  // Every close must happen without any X error being raised.
  EXPECT_EQ(xt::RecordedXErrors(), errors) << xt::LastXError();
}
} // namespace
