// Runs a program on the platform's console, takes the console's final step once it is gone, and turns an
// escaping exception into a clean, reported end.
#include "console/run_program.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "console/platform_console.h"

namespace quorvale {

int runOnPlatformConsole(const char* programName, const SuitePrograms& suitePrograms,
                         const std::function<int(Console&)>& program) {
    std::optional<std::string> failure;
    try {
        std::unique_ptr<PlatformConsole> console = makePlatformConsole(suitePrograms);
        int status = 1;
        try {
            status = program(*console);
        } catch (const OutputGone&) {
            // The console's final step ends the process as the lost output says.
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = "unknown error";
        }
        std::unique_ptr<FinalStep> finalStep = failure ? nullptr : console->takeFinalStep();
        // Put away first, so what follows meets the terminal as it was found.
        console.reset();
        if (finalStep) return finalStep->run(programName, status);
        if (!failure) return status;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    std::fprintf(stderr, "%s: ended by an error: %s\n", programName, failure->c_str());
    return 1;
}

}  // namespace quorvale
