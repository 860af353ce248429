#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// File services for the plug-in core. Paths are UTF-8 and use '/' as separator.
namespace os
{
constexpr char kPathSeparator = '/';

// Creates the one folder at path when nothing exists there; a missing parent is not created.
// True when a folder exists at path afterwards.
bool CreateFolderIfMissing(const std::string& path);

// The names of the regular files directly in folder, sorted by byte value (strcmp). Folders,
// devices and "." / ".." are left out. False when the folder cannot be listed.
bool ListRegularFiles(const std::string& folder, std::vector<std::string>& names);

enum class ReadResult
{
  kOk,
  kCannotOpen,
  kTooLarge,
  kReadError,
};

// Reads the whole file into out. A file longer than maxBytes is not read. out is only
// changed on success.
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out);

// Replaces the file at path with data, or leaves it untouched: the bytes go to a new file in
// the same folder, which is flushed to disk and then renamed over path. False on any failure.
bool WriteFileAtomic(const std::string& path, std::string_view data);
} // namespace os
