#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/os/ConnectionProbe.h"
#include "platform/os/FileUrl.h"

// Opening links in the user's browser or file manager, through xdg-open in its own process.
namespace os
{
// The editor's UI thread calls both entry points.
class IUrlOpener
{
public:
  virtual ~IUrlOpener() = default;
  // Starts opening url and returns at once. False when the URL is not one we open or the
  // opener cannot start.
  virtual bool Open(const std::string& url) = 0;
  // Reaps openers that have finished; never blocks.
  virtual void Reap() = 0;
};

// xdg-open from PATH, given the URL as its one argument. Any thread may make one.
std::unique_ptr<IUrlOpener> MakeSystemUrlOpener();

// True for absolute http and https URLs with a host and for file URLs with an absolute path
// ("file:///..."), all of printable ASCII without spaces (the URL is percent-encoded). Any thread.
bool IsOpenableUrl(std::string_view url);
} // namespace os
