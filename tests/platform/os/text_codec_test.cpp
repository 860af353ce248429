/*
 * Checks conversion between UTF-8 and Windows-1252, where each character outside the code page
 * becomes one '?', as does a truncated sequence. It also checks cutting a UTF-8 string only at
 * character boundaries and replacing invalid bytes.
 */
#include "platform/os/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, Utf8ToWindows1252AndBack)
{
  struct Case
  {
    const char* utf8;
    const char* ansi;
  };
  const Case cases[] = {
    {"plain", "plain"},
    {"caf\xC3\xA9", "caf\xE9"},                  // é
    {"\xE2\x82\xAC" "5", "\x80" "5"},            // € lives at 0x80
    {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},          // outside the code page
    {"bad\xC3", "bad?"},                          // truncated sequence
    {"\xF0\x9F\x8E\xB5", "?"},                    // one character, one '?'
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(os::Utf8ToAnsi(c.utf8), c.ansi);
  }
  EXPECT_EQ(os::AnsiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(TextCodec, CutsOnCharacterBoundaries)
{
  const std::string s = "ab\xC3\xA9" "c"; // a b é c
  EXPECT_EQ(os::Utf8PrefixLength(s, 10), s.size());
  // A limit of 3 falls inside é (bytes 2 and 3), so the prefix stops before it at 2.
  EXPECT_EQ(os::Utf8PrefixLength(s, 3), 2u); // would split é
  EXPECT_EQ(os::Utf8PrefixLength(s, 4), 4u);
  // The stray 0xFF becomes U+FFFD, encoded as EF BF BD.
  EXPECT_EQ(os::SanitizeUtf8("ok\xFFok"), "ok\xEF\xBF\xBDok");
  EXPECT_EQ(os::SanitizeUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
}
