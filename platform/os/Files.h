#pragma once
#include <cstddef>
#include <string>
#include <vector>

// File services for the plug-in core. Paths are UTF-8 and use '/' as separator.
namespace os
{
constexpr char kPathSeparator = '/';

// Creates the one folder at path when nothing exists there; a missing parent is not created.
// True when a folder exists at path afterwards.
bool CreateFolderIfMissing(const std::string& path);

// The names of the regular files directly in folder, links to regular files among them, sorted
// by byte value (strcmp). Folders, devices, broken links and "." / ".." are left out. False when the folder cannot be listed.
bool ListRegularFiles(const std::string& folder, std::vector<std::string>& names);

enum class ReadResult
{
  kOk,
  kCannotOpen,
  kTooLarge,
  kReadError,
};

// Reads the whole file into out. Anything but a regular file (a FIFO, a device) is refused before
// a byte is read, without waiting. A file longer than maxBytes is not read. out is only changed
// on success.
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out);
} // namespace os
