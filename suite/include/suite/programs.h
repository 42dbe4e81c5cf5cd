// The suite's own programs, by the file names "start" gives them.
#pragma once

#include "console/command.h"

namespace quorvale::suite {

// The four programs, built and installed side by side, so that each finds the others beside it.
inline const SuitePrograms kPrograms = {"Quorvale.exe", "QuorvaleHalcyra.exe", "Tarrowby.exe", "VossmereLauncher.exe"};

}  // namespace quorvale::suite
