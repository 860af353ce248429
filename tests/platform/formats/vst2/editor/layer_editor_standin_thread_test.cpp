#include <chrono>
#include <thread>

#include "LayerEditorFixture.h"

namespace layereditor
{
namespace
{
// The layer's timer thread stands in for a host that sends no editor-idle: it pumps X events and
// the idle tick under the editor lock while the host's thread makes its own requests.
TEST_F(LayerEditorTest, WithoutEditorIdleTheTimerPumpsWithin200ms)
{
  Editor& e = OpenEditor();
  ASSERT_TRUE(e.plug);
  ClickAt(e, TestPlug::kSwitchX, TestPlug::kSwitchY);
  const auto start = std::chrono::steady_clock::now();
  while (e.plug->GetParam(1)->GetNormalized() != 1.0 &&
         std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(e.plug->GetParam(1)->GetNormalized(), 1.0);
  // The host's requests meanwhile, on its own thread; then its editor-idle takes over again.
  vst2::ERect* rect = nullptr;
  EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditGetRect, 0, 0, &rect), 1);
  ClickAt(e, TestPlug::kSwitchX, TestPlug::kSwitchY);
  Idle(e, 100);
  EXPECT_EQ(e.plug->GetParam(1)->GetNormalized(), 0.0);
}

} // namespace
} // namespace layereditor
