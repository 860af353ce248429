#include "tests/support/OpenDescriptors.h"

#include "X11Fixture.h"

namespace x11test
{
namespace
{
using testsupport::OpenDescriptors;

TEST_F(X11Fixture, OpensAsAChildOfTheParentAtItsSizeAndCloseLeavesNoWindow)
{
  OpenIn(468, 450);
  const auto children = client.Children(parent);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0], OurWindow());
  const auto g = client.GetGeometry(OurWindow());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->x, 0);
  EXPECT_EQ(g->y, 0);
  EXPECT_EQ(g->width, 468);
  EXPECT_EQ(g->height, 450);
  EXPECT_TRUE(g->viewable);

  window->Close();
  client.Sync();
  EXPECT_TRUE(client.Children(parent).empty());
  EXPECT_EQ(window->NativeHandle(), nullptr);
}

TEST_F(X11Fixture, RefusesWhatItCannotOpenIn)
{
  EXPECT_FALSE(window->Open(nullptr, 100, 100));
  // A parent the host already destroyed: the open fails, no error reaches the process handler.
  const unsigned long gone = client.CreateParent(50, 50);
  client.DestroyWindow(gone);
  EXPECT_FALSE(window->Open(AsParent(gone), 100, 100));
  // A parent nothing can be drawn into (InputOnly): refused before any request could fail.
  const unsigned long inputOnly = client.CreateInputOnlyParent(50, 50, 0, 0);
  EXPECT_FALSE(window->Open(AsParent(inputOnly), 100, 100));
  EXPECT_TRUE(client.Children(inputOnly).empty());
  client.DestroyWindow(inputOnly);
  EXPECT_EQ(iplug::igraphics::x11::testing::RecordedXErrors(), errorsBefore)
    << iplug::igraphics::x11::testing::LastXError();
  parent = client.CreateParent(50, 50);
  EXPECT_FALSE(window->Open(AsParent(parent), 0, 100));
  EXPECT_FALSE(window->Open(AsParent(parent), 100, X11Window::kMaxSide + 1));
  EXPECT_TRUE(client.Children(parent).empty());
}

TEST_F(X11Fixture, ShowsTheBackBufferPixelForPixelAndCopiesOnlyTheChangedArea)
{
  OpenIn(234, 225);
  const TestBuffer first(234, 225, 1);
  window->Present(first.View(), {0, 0, 234, 225});
  EXPECT_EQ(ShotOfOurWindow(234, 225), first.pixels);

  const TestBuffer second(234, 225, 99);
  window->Present(second.View(), {10, 20, 30, 40});
  const auto shot = ShotOfOurWindow(234, 225);
  for (int y = 0; y < 225; ++y)
    for (int x = 0; x < 234; ++x)
    {
      const bool inside = x >= 10 && x < 40 && y >= 20 && y < 60;
      const size_t i = static_cast<size_t>(y) * 234 + x;
      ASSERT_EQ(shot[i], inside ? second.pixels[i] : first.pixels[i]) << x << "," << y;
    }
  // Areas reaching past the buffer are clipped.
  window->Present(second.View(), {-50, -50, 1000, 1000});
  EXPECT_EQ(ShotOfOurWindow(234, 225), second.pixels);
}

TEST_F(X11Fixture, AnExposeCopiesFromTheBackBufferAgain)
{
  OpenIn(200, 150);
  const TestBuffer buffer(200, 150, 7);
  window->Present(buffer.View(), {0, 0, 200, 150});
  // Another window covers ours, then goes.
  const unsigned long cover = client.CreateParent(120, 90);
  client.DestroyWindow(cover);
  // The expose reached our connection before the reply to this round trip.
  window->Sync();
  window->PumpEvents();
  EXPECT_EQ(ShotOfOurWindow(200, 150), buffer.pixels);
}

TEST_F(X11Fixture, ResizesWithTheEditorAndIgnoresSizesTheHostSets)
{
  OpenIn(468, 450);
  window->Resize(936, 900);
  client.Sync();
  auto g = client.GetGeometry(OurWindow());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, 936);
  EXPECT_EQ(g->height, 900);

  // The host sizes our window itself: nothing is handed on, and a present still fits our size.
  client.ResizeWindow(OurWindow(), 100, 100);
  PumpFor(30);
  EXPECT_TRUE(sink.events.empty());
  const TestBuffer buffer(936, 900, 3);
  window->Present(buffer.View(), {0, 0, 936, 900});
  client.Sync();
}

TEST_F(X11Fixture, AHostDestroyingItsParentFirstRaisesNoErrorAndANewOpenWorks)
{
  OpenIn(300, 200);
  const TestBuffer buffer(300, 200, 5);
  client.DestroyWindow(parent);
  parent = 0;
  // Requests made before the destroy notice is read: their errors stay on our connection.
  window->Present(buffer.View(), {0, 0, 300, 200});
  window->SetCursor(iplug::igraphics::ECursor::Hand);
  window->HideCursor(true, true);
  window->Resize(400, 300);
  window->PumpEvents();
  EXPECT_TRUE(window->IsGone());
  window->Present(buffer.View(), {0, 0, 300, 200});
  window->Close();
  EXPECT_EQ(iplug::igraphics::x11::testing::RecordedXErrors(), errorsBefore)
    << iplug::igraphics::x11::testing::LastXError();

  OpenIn(300, 200);
  EXPECT_EQ(client.Children(parent).size(), 1u);
}

TEST_F(X11Fixture, ManyOpenCloseCyclesLeaveNoDescriptorOrWindowBehind)
{
  parent = client.CreateParent(468, 450);
  const TestBuffer buffer(468, 450, 11);
  const int fds = OpenDescriptors();
  for (int i = 0; i < 50; ++i)
  {
    ASSERT_TRUE(window->Open(AsParent(parent), 468, 450));
    window->Present(buffer.View(), {0, 0, 468, 450});
    window->SetCursor(i % 2 ? iplug::igraphics::ECursor::SizeNWSE : iplug::igraphics::ECursor::Arrow);
    window->PumpEvents();
    window->Close();
  }
  EXPECT_EQ(OpenDescriptors(), fds);
  EXPECT_TRUE(client.Children(parent).empty());
}
} // namespace
} // namespace x11test
