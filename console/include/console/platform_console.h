// Makes the backend of the platform the program runs on (terminal on Linux, Windows console), and what it
// leaves to do once it is gone.
#pragma once

#include <memory>

#include "console/command.h"
#include "console/console.h"

namespace quorvale {

// What the process does once the console is gone and the terminal is as it was found: hand itself over
// to the program started last, or end as a lost output ends it (by SIGPIPE when its reader went away, else
// with a line on stderr that names the failure).
class FinalStep {
public:
    virtual ~FinalStep() = default;
    // Does it for the program of this name; returns only when it could not, with the status to end with
    // instead of the program's.
    virtual int run(const char* programName, int programStatus) = 0;
};

class PlatformConsole : public Console {
public:
    // The step left to take after this console is gone; null for none.
    virtual std::unique_ptr<FinalStep> takeFinalStep() { return nullptr; }
};

// suitePrograms: the programs "start" runs from beside this one.
std::unique_ptr<PlatformConsole> makePlatformConsole(const SuitePrograms& suitePrograms);

}  // namespace quorvale
