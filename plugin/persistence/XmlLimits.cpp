#include "plugin/persistence/XmlLimits.h"

#include <cctype>
#include <cstring>

namespace
{
// Walks the text with the parser's own grammar and character classes, counting open elements.
class DepthScan
{
public:
  explicit DepthScan(std::string_view text) : mP(text.data()), mEnd(text.data() + text.size()) {}

  bool Run()
  {
    SkipWhiteSpace();
    while (mP < mEnd && *mP == '<')
    {
      if (!Node()) return false;
      SkipWhiteSpace();
    }
    // The parser stops at anything else on the top level.
    return true;
  }

private:
  static bool IsWhite(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }
  // Bytes from 127 up count as letters, as in the parser.
  static bool IsAlpha(char c)
  {
    const auto b = static_cast<unsigned char>(c);
    return b >= 127 || std::isalpha(b);
  }
  static bool IsNameChar(char c)
  {
    const auto b = static_cast<unsigned char>(c);
    return b >= 127 || std::isalnum(b) || c == '_' || c == '-' || c == '.' || c == ':';
  }

  bool StartsWith(const char* s, bool ignoreCase = false) const
  {
    const size_t n = std::strlen(s);
    if (static_cast<size_t>(mEnd - mP) < n) return false;
    for (size_t i = 0; i < n; ++i)
    {
      const auto a = static_cast<unsigned char>(mP[i]);
      const auto b = static_cast<unsigned char>(s[i]);
      if (ignoreCase ? std::tolower(a) != std::tolower(b) : a != b) return false;
    }
    return true;
  }

  void SkipWhiteSpace()
  {
    while (mP < mEnd)
    {
      // Byte-order marks and U+FFFE, U+FFFF count as white space.
      if (mEnd - mP >= 3 && static_cast<unsigned char>(mP[0]) == 0xEF &&
          ((static_cast<unsigned char>(mP[1]) == 0xBB && static_cast<unsigned char>(mP[2]) == 0xBF) ||
           (static_cast<unsigned char>(mP[1]) == 0xBF &&
            (static_cast<unsigned char>(mP[2]) == 0xBE || static_cast<unsigned char>(mP[2]) == 0xBF))))
      {
        mP += 3;
        continue;
      }
      if (!IsWhite(*mP)) break;
      ++mP;
    }
  }

  // Moves past the next occurrence of s; false when there is none.
  bool SkipPast(const char* s)
  {
    const size_t n = std::strlen(s);
    for (; mP < mEnd; ++mP)
      if (StartsWith(s))
      {
        mP += n;
        return true;
      }
    return false;
  }

  bool Name()
  {
    if (mP >= mEnd || !(IsAlpha(*mP) || *mP == '_')) return false;
    while (mP < mEnd && IsNameChar(*mP)) ++mP;
    return true;
  }

  // name = "value", 'value' or an unquoted value.
  bool Attribute()
  {
    SkipWhiteSpace();
    if (!Name()) return false;
    SkipWhiteSpace();
    if (mP >= mEnd || *mP != '=') return false;
    ++mP;
    SkipWhiteSpace();
    if (mP >= mEnd) return false;
    if (*mP == '"' || *mP == '\'')
    {
      const char quote[2] = {*mP, 0};
      ++mP;
      return SkipPast(quote);
    }
    while (mP < mEnd && !IsWhite(*mP) && *mP != '/' && *mP != '>')
    {
      if (*mP == '"' || *mP == '\'') return false;
      ++mP;
    }
    return true;
  }

  bool Declaration()
  {
    mP += 5; // "<?xml"
    while (mP < mEnd)
    {
      if (*mP == '>')
      {
        ++mP;
        return true;
      }
      SkipWhiteSpace();
      if (StartsWith("version", true) || StartsWith("encoding", true) || StartsWith("standalone", true))
      {
        if (!Attribute()) return false;
      }
      else
      {
        while (mP < mEnd && *mP != '>' && !IsWhite(*mP)) ++mP;
      }
    }
    return false;
  }

  // At a '<' that is not an end tag.
  bool Node()
  {
    if (StartsWith("<?xml", true)) return Declaration();
    if (StartsWith("<!--")) return SkipPast("-->");
    if (StartsWith("<![CDATA[")) return SkipPast("]]>");
    if (mEnd - mP >= 2 && (IsAlpha(mP[1]) || mP[1] == '_')) return Element();
    // "<!DOCTYPE ...>" and anything else unknown run to the next '>'.
    return SkipPast(">");
  }

  bool Element()
  {
    if (++mDepth > kMaxXmlDepth) return false;
    ++mP;
    SkipWhiteSpace();
    if (!Name()) return false;
    for (;;)
    {
      SkipWhiteSpace();
      if (mP >= mEnd) return false;
      if (*mP == '/')
      {
        ++mP;
        if (mP >= mEnd || *mP != '>') return false;
        ++mP;
        --mDepth;
        return true;
      }
      if (*mP == '>')
      {
        ++mP;
        if (!Content()) return false;
        // At "</": the parser checks the name; a wrong one ends the parse there.
        if (!SkipPast(">")) return false;
        --mDepth;
        return true;
      }
      if (!Attribute()) return false;
    }
  }

  // Element content up to its end tag.
  bool Content()
  {
    SkipWhiteSpace();
    while (mP < mEnd)
    {
      if (*mP != '<')
      {
        while (mP < mEnd && *mP != '<') ++mP;
        continue;
      }
      if (StartsWith("</")) return true;
      if (!Node()) return false;
      SkipWhiteSpace();
    }
    return false;
  }

  const char* mP;
  const char* mEnd;
  int mDepth = 0;
};
} // namespace

bool IsXmlWithinLimits(std::string_view text)
{
  if (text.size() > kMaxXmlTextBytes) return false;
  // The parser reads a zero-terminated string.
  const size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  return DepthScan(text).Run();
}
