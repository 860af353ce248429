#include "platform/os/UrlOpener.h"

#include <algorithm>
#include <vector>

#include "platform/os/ChildProcess.h"

namespace os
{
namespace
{
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
  {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

class SystemUrlOpener final : public IUrlOpener
{
public:
  bool Open(const std::string& url) override
  {
    // Reaping first means finished children are dropped on every Open, even when Reap is never
    // called.
    Reap();
    if (!IsOpenableUrl(url)) return false;
    const std::string program = FindExecutableOnPath("xdg-open");
    if (program.empty()) return false;
    auto child = std::make_unique<ChildProcess>();
    if (!child->Start(program, {"xdg-open", url}, ChildOutput::kDiscard)) return false;
    mChildren.push_back(std::move(child));
    return true;
  }

  void Reap() override
  {
    std::erase_if(mChildren, [](const std::unique_ptr<ChildProcess>& child) { return child->Poll(); });
  }

private:
  std::vector<std::unique_ptr<ChildProcess>> mChildren;
};
} // namespace

bool IsOpenableUrl(std::string_view url)
{
  // Every byte printable: no space, control character or raw UTF-8 reaches the opener.
  if (!std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7F; })) return false;
  for (const std::string_view scheme : {"http://", "https://"})
    if (StartsWithNoCase(url, scheme))
    {
      const std::string_view rest = url.substr(scheme.size());
      return !rest.empty() && rest.front() != '/';
    }
  return StartsWithNoCase(url, "file:///");
}

std::unique_ptr<IUrlOpener> MakeSystemUrlOpener() { return std::make_unique<SystemUrlOpener>(); }
} // namespace os
