#pragma once

#include <cstddef>
#include <string>

namespace tools
{
// A file named on a command line that the tool reads whole (a state, a preset): it must be a
// regular file of at most maxBytes. False with a message naming the file and `what` it was
// meant to be; a folder, a device or a pipe is refused before anything is read.
bool CheckInputFile(const std::string& path, const std::string& what, size_t maxBytes, std::string& error);

// CheckInputFile, then the bytes; false with a message when the file cannot be read.
bool ReadInputFile(const std::string& path, const std::string& what, size_t maxBytes, std::string& bytes,
                   std::string& error);
} // namespace tools
