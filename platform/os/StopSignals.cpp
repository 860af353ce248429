#include "platform/os/StopSignals.h"

#include <signal.h>

#include <initializer_list>

namespace os
{
bool CatchStopSignals(void (*handler)(int signal))
{
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: an open of a FIFO without reader or a read of a stalled pipe must end.
  action.sa_flags = 0;
  bool ok = true;
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ok = ::sigaction(s, &action, nullptr) == 0 && ok;
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  return ::sigaction(SIGXFSZ, &ignore, nullptr) == 0 && ok;
}
} // namespace os
