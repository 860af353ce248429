#include "plugin/persistence/PresetName.h"

#include "platform/os/TextCodec.h"

namespace
{
constexpr size_t kMaxPresetNameFromPath = 259;
}

std::string PresetNameFromPath(std::string_view path)
{
  const size_t slash = path.find_last_of("/\\");
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  std::string_view name = path.substr(start);
  // Only a full stop after the name's first character starts an extension: ".kpf" stays a name.
  const size_t dot = path.find_last_of('.');
  if (dot != std::string_view::npos && dot > start) name = path.substr(start, dot - start);
  return std::string(name.substr(0, os::Utf8PrefixLength(name, kMaxPresetNameFromPath)));
}
