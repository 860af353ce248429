#pragma once
#include <string>
#include <vector>

// This process's own descriptors, to tell the ones it was given from the ones it opened.
namespace os
{
// The descriptors open now, in ascending order.
std::vector<int> OpenDescriptors();

// Opens /dev/null on standard input, output or error where it is closed, so no file opened later
// takes their numbers (and output meant for them never lands in a file). False when one could
// not be opened.
bool FillClosedStandardDescriptors();

// The descriptor of this process that path names through /proc (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N, or a link to one of them), open or not; -1 when it names none.
int DescriptorNamedBy(const std::string& path);
} // namespace os
