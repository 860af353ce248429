// Checks the pre-parse depth scan against the parser: whatever the scan lets through and the
// parser accepts nests no deeper than the limit.
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/TextCodec.h"
#include "plugin/persistence/XmlLimits.h"

namespace
{
int Depth(const TiXmlNode* root)
{
  int deepest = 0;
  std::vector<std::pair<const TiXmlNode*, int>> stack{{root, 0}};
  while (!stack.empty())
  {
    auto [node, depth] = stack.back();
    stack.pop_back();
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling())
      if (c->ToElement())
      {
        deepest = std::max(deepest, depth + 1);
        stack.push_back({c, depth + 1});
      }
  }
  return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string text = os::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!IsXmlWithinLimits(text)) return 0;
  TiXmlDocument doc;
  doc.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  if (doc.Error()) return 0;
  if (Depth(&doc) > kMaxXmlDepth)
  {
    std::fprintf(stderr, "the scan let through %d levels\n", Depth(&doc));
    __builtin_trap();
  }
  return 0;
}
