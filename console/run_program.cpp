// Runs a program on the platform's console and turns an escaping exception into a clean, reported end.
#include "console/run_program.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "console/platform_console.h"

namespace quorvale {

int runOnPlatformConsole(const char* programName, const std::function<int(Console&)>& program) {
    std::string failure;
    try {
        std::unique_ptr<Console> console = makePlatformConsole();
        try {
            return program(*console);
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = "unknown error";
        }
        // Put away before the line is written, so it lands on the terminal as it was found.
        console.reset();
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    std::fprintf(stderr, "%s: ended by an error: %s\n", programName, failure.c_str());
    return 1;
}

}  // namespace quorvale
