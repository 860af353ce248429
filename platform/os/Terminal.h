#pragma once

namespace os
{
// True when the process's standard error goes to a terminal (not a file or a pipe).
bool StandardErrorIsTerminal();
} // namespace os
