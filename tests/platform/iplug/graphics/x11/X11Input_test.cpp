/*
 * Checks how the X11 window turns what the X server sends into InputEvents for the recording sink.
 * It covers buttons with modifiers and the wheel, the mapping of key symbols, coalesced motion,
 * server timestamps, drags that leave the window, a locked hidden pointer and keyboard focus. Each
 * test starts with the window open at 468 by 450, the pointer at 100,80 and the entry event
 * already drained, so the expected positions and counts assume that start.
 */
#include "X11Fixture.h"

namespace x11test
{
namespace
{
class X11InputTest : public X11Fixture
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(X11Fixture::SetUp());
    OpenIn(468, 450);
    // Moving the pointer into the window produces the first event. The events are cleared after
    // waiting for it, so each test counts only what its own actions cause.
    client.MovePointer(100, 80);
    PumpUntilInput();
    sink.events.clear();
  }
};

// Each case gives a button, a modifier mask, the event kinds expected in order, the button and
// modifier flags each event must carry, and the wheel notches.
struct ButtonCase
{
  int button;
  unsigned modifiers;
  std::vector<InputKind> kinds;
  bool left, right, shift, ctrl, alt;
  float notches;
};

TEST_F(X11InputTest, ButtonsAndModifiersArriveAsPressReleaseAndWheel)
{
  using M = X11TestClient::Modifier;
  // Buttons 4 and 5 arrive as a single Wheel event of +1 and -1 notches and set no button flag.
  // Button 2 produces nothing. Modifier flags still ride on wheel events.
  const ButtonCase cases[] = {
    {1, 0, {InputKind::Down, InputKind::Up}, true, false, false, false, false, 0.0f},
    {3, M::kShift, {InputKind::Down, InputKind::Up}, false, true, true, false, false, 0.0f},
    {1, M::kControl | M::kAlt, {InputKind::Down, InputKind::Up}, true, false, false, true, true, 0.0f},
    {4, 0, {InputKind::Wheel}, false, false, false, false, false, 1.0f},
    {5, M::kShift, {InputKind::Wheel}, false, false, true, false, false, -1.0f},
    {2, 0, {}, false, false, false, false, false, 0.0f},
  };
  for (const ButtonCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "button " << c.button << " modifiers " << c.modifiers);
    sink.events.clear();
    client.Click(c.button, c.modifiers);
    // PumpUntilInput stops once the expected count arrives, and PumpFor then gives any extra event
    // time to show up and fail the size check. Button 2 expects 0 events, so only the 20 ms of
    // pumping runs.
    PumpUntilInput(c.kinds.size());
    PumpFor(20);
    ASSERT_EQ(sink.events.size(), c.kinds.size());
    for (size_t i = 0; i < c.kinds.size(); ++i)
    {
      const InputEvent& e = sink.events[i];
      EXPECT_EQ(e.kind, c.kinds[i]);
      // Clicks do not move the pointer, so every event reports the position set in SetUp.
      EXPECT_EQ(e.x, 100.0f);
      EXPECT_EQ(e.y, 80.0f);
      EXPECT_EQ(e.left, c.left);
      EXPECT_EQ(e.right, c.right);
      EXPECT_EQ(e.shift, c.shift);
      EXPECT_EQ(e.ctrl, c.ctrl);
      EXPECT_EQ(e.alt, c.alt);
      EXPECT_EQ(e.notches, c.notches);
    }
  }
}

TEST_F(X11InputTest, KeysOfTextEntriesMenusAndBoxes)
{
  struct KeyCase
  {
    const char* keysym;
    InputKey key;
    char32_t codepoint;
  };
  // Printable symbols give Char with their code point. Enter on either keyboard, editing keys and
  // navigation keys give their own key with code point 0. F1 and Tab give no event at all.
  const KeyCase cases[] = {
    {"a", InputKey::Char, U'a'},          {"A", InputKey::Char, U'A'},
    {"minus", InputKey::Char, U'-'},      {"period", InputKey::Char, U'.'},
    {"Return", InputKey::Enter, 0},       {"KP_Enter", InputKey::Enter, 0},
    {"Escape", InputKey::Escape, 0},      {"BackSpace", InputKey::Backspace, 0},
    {"Delete", InputKey::Delete, 0},      {"Left", InputKey::Left, 0},
    {"Right", InputKey::Right, 0},        {"Home", InputKey::Home, 0},
    {"End", InputKey::End, 0},            {"F1", InputKey::NoKey, 0},
    {"Tab", InputKey::NoKey, 0},
  };
  for (const KeyCase& c : cases)
  {
    SCOPED_TRACE(c.keysym);
    sink.events.clear();
    ASSERT_TRUE(client.Key(c.keysym));
    // Keys that are handed on are waited for. Ignored keys wait for nothing and rely on PumpFor to
    // catch a stray event.
    PumpUntilInput(c.key == InputKey::NoKey ? 0 : 1);
    PumpFor(20);
    if (c.key == InputKey::NoKey)
    {
      EXPECT_TRUE(sink.events.empty());
      continue;
    }
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].kind, InputKind::Key);
    EXPECT_EQ(sink.events[0].key, c.key);
    EXPECT_EQ(sink.events[0].codepoint, c.codepoint);
  }
}

TEST_F(X11InputTest, HoverCoalescesToTheLastMotionAndPressesCarryServerTime)
{
  // Five motions 10 pixels apart must arrive as one Move at the last position, 150,90, with no
  // button held.
  for (int x = 110; x <= 150; x += 10) client.MovePointer(x, 90);
  PumpFor(30);
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].kind, InputKind::Move);
  EXPECT_FALSE(sink.events[0].left);
  EXPECT_EQ(sink.events[0].x, 150.0f);
  EXPECT_EQ(sink.events[0].y, 90.0f);

  sink.events.clear();
  client.Click(1);
  client.Click(1);
  // Two clicks give Down, Up, Down, Up, so events 0 and 2 are the two presses. Their server times
  // must be positive, not go backwards, and lie within half a second.
  PumpUntilInput(4);
  ASSERT_EQ(sink.events.size(), 4u);
  const double first = sink.events[0].timeSeconds, second = sink.events[2].timeSeconds;
  EXPECT_GT(first, 0.0);
  EXPECT_GE(second, first);
  EXPECT_LT(second - first, 0.5);
}

TEST_F(X11InputTest, ADragKeepsComingOutsideTheWindowAndLeavesAfterTheRelease)
{
  client.Button(1, true);
  // 600,500 lies outside the 468 by 450 window, yet with the button held the Move still arrives
  // with left set.
  client.MovePointer(600, 500);
  PumpUntilInput(2);
  ASSERT_EQ(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[1].kind, InputKind::Move);
  EXPECT_TRUE(sink.events[1].left);
  EXPECT_EQ(sink.events[1].x, 600.0f);

  sink.events.clear();
  client.Button(1, false);
  // Releasing outside the window gives Up first and then Out.
  PumpUntilInput(2);
  ASSERT_EQ(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[0].kind, InputKind::Up);
  EXPECT_EQ(sink.events[1].kind, InputKind::Out);
}

TEST_F(X11InputTest, ALockedHiddenPointerStaysWhereItWasHiddenWhileTheDragGoesOn)
{
  sink.onInput = [this](const InputEvent& e) {
    // The sink hides and locks the pointer on Down, as the graphics object would at the start of a
    // drag.
    if (e.kind == InputKind::Down) window->HideCursor(true, true);
  };
  client.Button(1, true);
  PumpUntilInput();
  // Each relative move of 10,5 leaves the server pointer at 100,80. The Move events report the
  // accumulated positions instead: 110,85, then 120,90, then 130,95, and the final Up is at x 130.
  for (int i = 1; i <= 3; ++i)
  {
    client.MovePointerBy(10, 5);
    PumpFor(30);
    int px = 0, py = 0;
    client.PointerPosition(px, py);
    EXPECT_EQ(px, 100);
    EXPECT_EQ(py, 80);
  }
  client.Button(1, false);
  PumpFor(30);
  std::vector<InputEvent> moves;
  for (const InputEvent& e : sink.events)
    if (e.kind == InputKind::Move) moves.push_back(e);
  ASSERT_EQ(moves.size(), 3u);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(moves[i].x, 100.0f + 10.0f * (i + 1));
    EXPECT_EQ(moves[i].y, 80.0f + 5.0f * (i + 1));
    EXPECT_TRUE(moves[i].left);
  }
  EXPECT_EQ(sink.events.back().kind, InputKind::Up);
  EXPECT_EQ(sink.events.back().x, 130.0f);

  // After unhiding, the pointer is still where it was hidden rather than at the virtual drag
  // position.
  window->HideCursor(false, false);
  client.MovePointerBy(0, 0);
  int px = 0, py = 0;
  client.PointerPosition(px, py);
  EXPECT_EQ(px, 100);
  EXPECT_EQ(py, 80);
}

TEST_F(X11InputTest, KeyboardFocusFollowsAnOpenTextEntry)
{
  // Pumping gives the window time to act on the changed wantsFocus. Focus goes to our window while
  // it is set and back to the parent once it is cleared.
  sink.wantsFocus = true;
  PumpFor(30);
  EXPECT_EQ(client.FocusWindow(), OurWindow());
  sink.wantsFocus = false;
  PumpFor(30);
  EXPECT_EQ(client.FocusWindow(), parent);
}
} // namespace
} // namespace x11test
