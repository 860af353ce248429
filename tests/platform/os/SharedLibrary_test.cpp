/*
 * Checks that opening a library path that does not exist fails, leaves nothing open and gives a
 * reason.
 */
#include "platform/os/SharedLibrary.h"

#include <gtest/gtest.h>

namespace
{
TEST(SharedLibrary, AMissingLibraryFailsWithAReason)
{
  os::SharedLibrary lib;
  EXPECT_FALSE(lib.Open("/nonexistent/libnothing.so"));
  EXPECT_FALSE(lib.IsOpen());
  EXPECT_FALSE(lib.Error().empty());
  EXPECT_EQ(lib.FindSymbol("anything"), nullptr);
}
} // namespace
