/*
 * Checks KeyFromHost, which turns a VST 2 key event (a character, a virtual key code and a float
 * holding modifier bits) into an editor key press. The first table covers navigation keys, plain
 * and accented characters, keys the editor ignores, and a virtual key sent together with a
 * character. The second table covers modifier values, including ones out of range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/formats/vst2/Vst2Keys.h"
#include "platform/formats/vst2/VstAbi.h"

namespace
{
using iplug::KeyFromHost;
using iplug::igraphics::EKey;

TEST(Vst2Keys, HostVirtualKeysAndCharactersBecomeEditorKeys)
{
  // A nonzero virtual key is mapped to a named key; with a virtual key of 0 the character is used.
  // Control characters, 0x7F to 0x85, values from 0x100 up and negative values all map to None.
  const struct
  {
    int32_t character;
    intptr_t virtualKey;
    EKey key;
    char32_t codepoint;
  } cases[] = {
    {0, 1, EKey::Backspace, 0}, {0, 4, EKey::Enter, 0},   {0, 6, EKey::Escape, 0}, {0, 9, EKey::End, 0},
    {0, 10, EKey::Home, 0},     {0, 11, EKey::Left, 0},   {0, 13, EKey::Right, 0}, {0, 19, EKey::Enter, 0},
    {0, 22, EKey::Delete, 0},   {'a', 0, EKey::Char, U'a'}, {'-', 0, EKey::Char, U'-'},
    {0xE9, 0, EKey::Char, 0xE9},
    // Keys the editor never uses stay the host's.
    {0, 2, EKey::None, 0},      {0, 40, EKey::None, 0},   {0, -1, EKey::None, 0},  {'\t', 0, EKey::None, 0},
    {0x7F, 0, EKey::None, 0},   {0x85, 0, EKey::None, 0}, {0x100, 0, EKey::None, 0}, {-65, 0, EKey::None, 0},
    // A virtual key wins over the character sent with it.
    {'x', 11, EKey::Left, 0},
  };
  for (const auto& c : cases)
  {
    // The modifiers are 0 here, so only the key and the codepoint are under test.
    const auto press = KeyFromHost(c.character, c.virtualKey, 0.0f);
    EXPECT_EQ(press.key, c.key) << c.character << " " << c.virtualKey;
    EXPECT_EQ(press.codepoint, c.codepoint) << c.character << " " << c.virtualKey;
  }
}

TEST(Vst2Keys, ModifierBitsAndOutOfRangeModifiers)
{
  // Bit 1 is shift, 2 is alt, and both 4 and 8 give ctrl; 15 sets all three. Negative, NaN and
  // very large values give no modifier at all.
  const struct
  {
    float bits;
    bool shift, ctrl, alt;
  } cases[] = {{0.f, false, false, false}, {1.f, true, false, false},     {2.f, false, false, true},
               {4.f, false, true, false},  {8.f, false, true, false},     {15.f, true, true, true},
               {-1.f, false, false, false}, {NAN, false, false, false},   {1e9f, false, false, false}};
  for (const auto& c : cases)
  {
    const auto press = KeyFromHost('a', 0, c.bits);
    EXPECT_EQ(press.S, c.shift) << c.bits;
    EXPECT_EQ(press.C, c.ctrl) << c.bits;
    EXPECT_EQ(press.A, c.alt) << c.bits;
  }
}
} // namespace
