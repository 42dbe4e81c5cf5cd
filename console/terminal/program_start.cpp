// Starting a target from the terminal: the plan's routes in order, the job on this terminal, the handover.
#include "console/terminal/program_start.h"

#include <unistd.h>

#include <utility>

#include "console/console.h"
#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/process_launch.h"
#include "console/terminal/terminal_output.h"

namespace quorvale::terminal {
namespace {

// The program started last takes this process over, once the console is gone.
class HandOver final : public FinalStep {
public:
    HandOver(std::string path, std::string typedAhead, UniqueFd sequenceScreen, std::string failureLine)
        : path_(std::move(path)),
          typedAhead_(std::move(typedAhead)),
          sequenceScreen_(std::move(sequenceScreen)),
          failureLine_(std::move(failureLine)) {}

    int run(const char*, int programStatus) override {
        clearForStartedProgram(sequenceScreen_.get());
        handOver(path_, typedAhead_);
        // The program's own status tells the rest when even stderr refuses the line.
        static_cast<void>(writeAll(STDERR_FILENO, failureLine_));
        return programStatus;
    }

private:
    std::string path_;
    std::string typedAhead_;
    UniqueFd sequenceScreen_;
    std::string failureLine_;  // why it could not run, in the terminal's charset
};

}  // namespace

void ProgramStarter::start(const std::string& target) {
    if (target.empty()) return;
    StartEnvironment environment = currentStartEnvironment();
    environment.keysOnTerminal = keysOnTerminal_;
    const StartPlan plan = planStart(target, suitePrograms_, programDirectory(), environment);
    if (!plan.requiredFile.empty() &&
        !(plan.requiredExecutable ? isExecutableFile(plan.requiredFile) : fileExists(plan.requiredFile))) {
        return cannotOpen(target, StartFailure::FileMissing);
    }
    if (plan.routes.empty()) {
        return cannotOpen(target, plan.suiteProgram ? StartFailure::NoWindow : StartFailure::NoDisplay);
    }
    routeFailures_.clear();
    for (const PlannedRoute& route : plan.routes) {
        if (route.route == StartRoute::ThisTerminal) {
            pendingPath_ = plan.requiredFile;
            startedTarget_ = target;
            return;
        }
        const HelperOutcome outcome = startDetached(route.helper);
        if (outcome.kind == HelperOutcome::Kind::Started) return;
        routeFailures_.push_back({route.route, route.helper.front(), outcome});
    }
    if (!plan.suiteProgram) return cannotOpen(target, StartFailure::NoOpener, routeFailures_.front().helperUtf8);
    host_.report(routesFailedText(target, routeFailures_), kCannotOpenCaption, box::kOk | box::kIconError);
}

// The program runs on a cleared screen, with the terminal as the program found it and the keys kept here.
void ProgramStarter::runPending() {
    if (pendingPath_.empty()) return;
    const std::string path = std::move(pendingPath_);
    pendingPath_.clear();
    const std::string typedAhead = host_.leaveTerminal();
    const bool ran = runAsJob(path, typedAhead);
    host_.retakeTerminal(ran ? std::string_view() : typedAhead);
    if (!ran) {
        routeFailures_.push_back({StartRoute::ThisTerminal, {}, {HelperOutcome::Kind::CannotRun, 0}});
        host_.report(routesFailedText(startedTarget_, routeFailures_), kCannotOpenCaption, box::kOk | box::kIconError);
    }
}

std::unique_ptr<FinalStep> ProgramStarter::takeHandover(std::string typedAhead, UniqueFd sequenceScreen,
                                                        TerminalEdge& edge) {
    if (pendingPath_.empty()) return nullptr;
    std::string failureLine = edge.encode(gbkToUtf8(cannotOpenText(startedTarget_, StartFailure::CannotRun)) + "\n");
    auto handover = std::make_unique<HandOver>(std::move(pendingPath_), std::move(typedAhead),
                                               std::move(sequenceScreen), std::move(failureLine));
    pendingPath_.clear();
    return handover;
}

void ProgramStarter::cannotOpen(std::string_view target, StartFailure failure, std::string_view helper) {
    host_.report(cannotOpenText(target, failure, helper), kCannotOpenCaption, box::kOk | box::kIconError);
}

}  // namespace quorvale::terminal
