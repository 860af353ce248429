/*
 * The lock is a function-local static, so it is built on the first call.
 */
#include "platform/os/Locks.h"

namespace os
{
RecursiveLock& CreationLock()
{
  static RecursiveLock sLock;
  return sLock;
}
} // namespace os
