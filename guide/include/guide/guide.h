// The Guide, QuorvaleHalcyra: language choice, then the menu loop over its information pages.
#pragma once

#include "config/settings.h"
#include "console/console.h"

namespace quorvale::guide {

// Runs the Guide. It has no command to end; it returns 0 only when the input has ended.
int runGuide(Console& console, const Settings& settings);

}  // namespace quorvale::guide
