// Compiled for i386 only: the record's static_asserts then check the 32-bit layout of the real
// structure, not just its model.
#include "platform/formats/vst2/VstAbi.h"

static_assert(sizeof(void*) == 4, "build this file with -m32");
