#pragma once

// The signals that ask a command-line program to stop: SIGINT (Ctrl-C), SIGTERM, SIGHUP (the
// terminal went away) and SIGQUIT.
namespace os
{
// Sends them to handler, which must only do what a signal handler may (set a lock-free atomic).
// A blocking call that one interrupts is not restarted: it fails with EINTR, so the program sees
// its flag at once. SIGXFSZ is ignored, so a write beyond the file size limit fails with EFBIG
// instead of ending the program. False when a handler could not be installed.
bool CatchStopSignals(void (*handler)(int signal));
} // namespace os
