#pragma once

// The decoder lives with the rest of the Halvorn's protocol.
#include <halvornprotocol/controllermemory.h>
