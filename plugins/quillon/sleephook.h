#pragma once

#include "pluginexport.h"

extern "C" {
typedef void (*QuillonSleepFunction)(int milliseconds);

// Replaces the millisecond sleep behind every wait of the protocol, so tests and benchmarks can
// count the waits instead of sitting through them. Null restores the real sleep.
QUILLON_EXPORT void quillonSetSleepFunction(QuillonSleepFunction function);
}

namespace Quillon {
void sleepMilliseconds(int milliseconds);
} // namespace Quillon
