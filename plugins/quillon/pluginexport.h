#pragma once

// The library is built with hidden visibility; only its C entry points are exported.
#define QUILLON_EXPORT __attribute__((visibility("default")))
