// Makes the backend of the platform the program runs on (terminal on Linux, Windows console).
#pragma once

#include <memory>

#include "console/console.h"

namespace quorvale {

std::unique_ptr<Console> makePlatformConsole();

}  // namespace quorvale
