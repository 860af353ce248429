/*
 * Checks that PresetNameFromPath takes the last path component after either slash kind, drops the
 * extension after its last dot unless the name is only that extension, and cuts the result to 259
 * bytes without splitting a multi-byte character.
 */
#include "plugin/persistence/PresetName.h"

#include <gtest/gtest.h>

TEST(PresetNameFromPath, FileNameWithoutExtension)
{
  struct Case
  {
    std::string path;
    std::string name;
  };
  const std::string longName(300, 'x');
  // Here 258 bytes plus a two-byte character would end at byte 260, so the whole character is
  // dropped and 258 bytes remain.
  const std::string accented = std::string(258, 'a') + "\xC3\xA9"; // é would straddle byte 259
  const Case cases[] = {
    {"C:\\presets\\My Sound.kpf", "My Sound"},
    {"/home/u/presets/My Sound.kpf", "My Sound"},
    {"C:\\a.b\\noext", "noext"},
    {"/a.b/noext", "noext"},
    {"/x/.kpf", ".kpf"},
    {"plain", "plain"},
    {"two.dots.kpf", "two.dots"},
    {"/x/" + longName + ".kpf", std::string(259, 'x')},
    {"/x/" + accented + ".kpf", std::string(258, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(PresetNameFromPath(c.path), c.name) << c.path;
}
