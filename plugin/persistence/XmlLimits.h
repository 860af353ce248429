#pragma once
#include <cstddef>
#include <string_view>

// Limits on untrusted XML text, checked before it reaches the parser, whose recursion per nested
// element could otherwise exhaust the stack.
constexpr size_t kMaxXmlTextBytes = size_t{1} << 20;
constexpr int kMaxXmlDepth = 32;

// True when the text is at most kMaxXmlTextBytes long and no element in it nests deeper than
// kMaxXmlDepth. The text is read as the parser reads it (up to its first zero byte, comments,
// CDATA, declarations and quoted attribute values skipped). Text the scan cannot follow is
// refused: the parser would reject it too. Expects valid UTF-8.
bool IsXmlWithinLimits(std::string_view text);
