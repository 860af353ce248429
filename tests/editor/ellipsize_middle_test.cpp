/*
 * Checks EllipsizeMiddle against a table of text, limit and expected result, and requires every
 * result to be valid UTF-8 and to fit the limit in bytes when the limit exceeds 6. It also checks
 * that Utf8SuffixLength ends a tail on a character boundary.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/EllipsizeMiddle.h"
#include "platform/os/TextCodec.h"

namespace
{
struct Case
{
  std::string text;
  int limit;
  std::string shown;
};

// A string counts as valid when sanitizing leaves it unchanged.
bool ValidUtf8(const std::string& s) { return os::SanitizeUtf8(s) == s; }

TEST(EllipsizeMiddle, CutsInTheMiddleOnCharacterBoundaries)
{
  const std::string bass = "Bass bus glue, take 12 (final)";
  // The limit counts bytes: "ABCDEFGH ... NOPQRST" is 8 + 5 + 7 = 20 bytes. A limit of 6 returns
  // the text untouched, and in the last case the stray byte after "AB" comes out as a three-byte
  // replacement.
  const Case cases[] = {
    {"Hit the ceiling", 20, "Hit the ceiling"},
    {"ABCDEFGHIJKLMNOPQRS", 20, "ABCDEFGHIJKLMNOPQRS"},
    {"ABCDEFGHIJKLMNOPQRST", 20, "ABCDEFGH ... NOPQRST"}, // exactly the limit is shortened
    {bass, 20, "Bass bus ... (final)"},
    {bass, 21, "Bass bus ...  (final)"},
    {bass, 7, "B ... )"},
    {bass, 6, bass},
    {"ÉÉÉÉÉÉÉÉÉA", 20, "ÉÉÉÉÉÉÉÉÉA"},
    {"ÉÉÉÉÉÉÉÉÉÉ", 20, "ÉÉÉÉ ... ÉÉÉ"},
    {"Crème brûlée chaude!", 20, "Crème b ... chaude!"},
    {"Тёплый ламповый звук", 20, "Тёпл ... вук"},
    {"€€€€€€€", 20, "€€ ... €€"},
    {"😀😀😀😀😀", 20, "😀😀 ... 😀"},
    {"日本語のプリセット名", 20, "日本 ... ト名"},
    {"AB\xC3" + std::string(20, 'x'), 20, "AB\xEF\xBF\xBDxxx ... xxxxxxx"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.limit));
    const std::string shown = EllipsizeMiddle(c.text, c.limit);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(ValidUtf8(shown));
    // Limits of 6 and below are exempt, since such a limit returns the whole text.
    if (c.limit > 6)
    {
      EXPECT_LE(shown.size(), static_cast<size_t>(c.limit));
    }
  }
}

TEST(Utf8SuffixLength, StartsOnACharacterBoundary)
{
  // The result is the longest tail of at most n bytes that starts on a character boundary. "aÉ"
  // with 1 gives 0 because its last byte continues É, and "a€" with 2 gives 0 because € takes
  // three bytes.
  EXPECT_EQ(os::Utf8SuffixLength("abc", 5), 3u);
  EXPECT_EQ(os::Utf8SuffixLength("aÉ", 1), 0u);
  EXPECT_EQ(os::Utf8SuffixLength("aÉ", 2), 2u);
  EXPECT_EQ(os::Utf8SuffixLength("a€", 2), 0u);
}
} // namespace
