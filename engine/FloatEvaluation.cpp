#include <cfloat>

// The engine's sample arithmetic, window lengths and meter constants assume every double
// expression is rounded to double, as on x86-64. A 32-bit x86 build on the x87 unit keeps 80-bit
// intermediates and gives other results: build it with -msse2 -mfpmath=sse.
static_assert(FLT_EVAL_METHOD == 0, "double expressions must be evaluated in double (use SSE2 math)");
