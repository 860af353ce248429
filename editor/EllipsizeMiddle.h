#pragma once

#include <string>
#include <string_view>

// A name shortened in the middle to fewer than limit bytes ("head ... tail"), cut on character
// boundaries; a name shorter than limit, or any name when limit <= 6, stays whole. Invalid UTF-8
// is made valid first, so the result is always valid.
std::string EllipsizeMiddle(std::string_view text, int limit);
