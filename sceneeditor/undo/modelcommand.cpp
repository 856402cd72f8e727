#include "modelcommand.h"
