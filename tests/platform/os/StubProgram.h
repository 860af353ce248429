#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/os/ChildCheck.h"
#include "tests/support/TempFolder.h"

namespace stubprogram
{
// A temporary folder that is the whole PATH while the object lives, holding stand-ins for the
// programs we start: shell scripts that record their arguments and print a given answer.
class StubPath
{
public:
  StubPath() : mPath("PATH", mFolder.Path().c_str()) {}

  std::string Folder() const { return mFolder.Path(); }
  std::string operator/(const std::string& name) const { return mFolder / name; }

  // An executable called name: writes its arguments, each ended by NUL, to <name>.args; with
  // waitForRelease, waits until Release(name); then prints answer and exits with exitStatus.
  void Add(const std::string& name, const std::string& answer, int exitStatus = 0, bool waitForRelease = false)
  {
    const std::string base = mFolder / name;
    testsupport::WriteFile(base + ".out", answer);
    // Written aside and renamed, so a reader that sees the file sees all of it.
    std::string script = "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\0' \"$@\" > '" + base + ".args.part'\n" +
                         "mv '" + base + ".args.part' '" + base + ".args'\n";
    if (waitForRelease) script += "while [ ! -e '" + base + ".go' ]; do sleep 0.01; done\n";
    script += "cat '" + base + ".out'\nexit " + std::to_string(exitStatus) + "\n";
    testsupport::WriteFile(base, script);
    std::filesystem::permissions(base, std::filesystem::perms::owner_all);
  }

  void Release(const std::string& name) { testsupport::WriteFile(mFolder / (name + ".go"), ""); }

  bool Ran(const std::string& name) const { return std::filesystem::exists(mFolder / (name + ".args")); }

  std::vector<std::string> Arguments(const std::string& name) const
  {
    const std::string bytes = testsupport::ReadFile(mFolder / (name + ".args"));
    std::vector<std::string> args;
    size_t start = 0;
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
      args.push_back(bytes.substr(start, end - start));
    return args;
  }

private:
  testsupport::TempFolder mFolder;
  childcheck::ScopedEnv mPath;
};
} // namespace stubprogram
