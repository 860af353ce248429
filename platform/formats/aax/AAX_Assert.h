#pragma once

#include <cstdint>

// The host's service for failed assertions inside the module.
class AAX_IHostServices
{
public:
  virtual ~AAX_IHostServices() = default;
  virtual void HandleAssertFailure(const char* file, int32_t line, const char* note) = 0;
};

// Installs the host's service (null removes it); the module calls it from any thread.
void AAX_SetHostServices(AAX_IHostServices* services);
// Reports a failed assertion to the installed service, if any.
void AAX_AssertFailure(const char* file, int32_t line, const char* note);

#define AAX_ASSERT(condition)                                              \
  do                                                                       \
  {                                                                        \
    if (!(condition)) AAX_AssertFailure(__FILE__, __LINE__, #condition);   \
  } while (false)
