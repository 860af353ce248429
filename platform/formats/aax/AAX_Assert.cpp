/*
 * Holds the host's assertion service in one atomic pointer, so reports from any thread see it;
 * with none installed, a failure is dropped.
 */
#include "platform/formats/aax/AAX_Assert.h"

#include <atomic>

namespace
{
std::atomic<AAX_IHostServices*> sHostServices{nullptr};
}

void AAX_SetHostServices(AAX_IHostServices* services) { sHostServices.store(services, std::memory_order_release); }

void AAX_AssertFailure(const char* file, int32_t line, const char* note)
{
  if (AAX_IHostServices* services = sHostServices.load(std::memory_order_acquire))
    services->HandleAssertFailure(file, line, note);
}
