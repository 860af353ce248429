/*
 * Checks IsXmlWithinLimits against table rows. Nesting up to 32 levels passes and 33 fails. Markup
 * inside comments, CDATA, quoted values and declarations neither opens nor closes levels. Scanning
 * stops at a zero byte, and text longer than kMaxXmlTextBytes is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin/persistence/XmlLimits.h"

namespace
{
// Builds depth copies of the opening string followed by as many closing strings; a self-closing
// open with an empty close gives flat siblings.
std::string Nested(int depth, const std::string& open = "<a>", const std::string& close = "</a>")
{
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(XmlLimits, DepthAndSize)
{
  struct Row
  {
    const char* what;
    std::string text;
    bool ok;
  };
  const std::string decl = "<?xml version=\"1.0\" ?>\n";
  // The size rows add 7 bytes of tags to the filler: kMaxXmlTextBytes-7 lands exactly on the limit
  // and passes, while kMaxXmlTextBytes-6 is one byte over.
  const Row rows[] = {
    {"32 levels", decl + Nested(32), true},
    {"33 levels", decl + Nested(33), false},
    {"many siblings", "<r>" + std::string(5000, 'x') + Nested(1, "<p/>", "") + std::string(2000, ' ') + "</r>", true},
    {"siblings with attributes", "<r>" + Nested(3000, "<p a=\"1\" b='2' c=3 />", "") + "</r>", true},
    {"33 levels after a closed sibling", "<r><s></s>" + Nested(32) + "</r>", false},
    {"nesting inside a comment", "<r><!--" + Nested(100) + "--></r>", true},
    {"nesting inside CDATA", "<r><![CDATA[" + Nested(100) + "]]></r>", true},
    {"nesting inside a quoted value", "<r a=\"" + Nested(100) + "\"></r>", true},
    {"end tags hidden in quoted values", Nested(40, "<a b=\"</a></a>\">", "</a>"), false},
    {"end tags hidden in comments", Nested(40, "<a><!--</a></a>-->", "</a>"), false},
    {"end tags hidden in a declaration", Nested(40, "<a><?xml version='</a></a>' ?>", "</a>"), false},
    {"depth behind a zero byte", std::string("<r/>") + '\0' + Nested(100), true},
    {"nesting with a byte-order mark", "\xEF\xBB\xBF" + Nested(33), false},
    {"unterminated quote", "<a b=\"", false},
    {"1 MiB", "<r>" + std::string(kMaxXmlTextBytes - 7, 'x') + "</r>", true},
    {"over 1 MiB", "<r>" + std::string(kMaxXmlTextBytes - 6, 'x') + "</r>", false},
  };
  for (const Row& r : rows) EXPECT_EQ(IsXmlWithinLimits(r.text), r.ok) << r.what;
}
} // namespace
