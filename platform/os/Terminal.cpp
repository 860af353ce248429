/*
 * Asks isatty about descriptor 2; only a result of 1 counts.
 */
#include "platform/os/Terminal.h"

#include <unistd.h>

namespace os
{
bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
} // namespace os
