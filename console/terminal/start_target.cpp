// Resolves "start" targets: suite programs are the siblings of the running program, the rest is opened as a document.
#include "console/terminal/start_target.h"

#include "console/command.h"
#include "console/terminal/gbk_utf8.h"

namespace quorvale::terminal {
namespace {

constexpr std::string_view kProgramSuffix = ".exe";

bool isAddress(std::string_view target) { return target.find("://") != std::string_view::npos; }

bool isShellSafe(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("/._-+,:@%").find(c) != std::string_view::npos;
}

}  // namespace

StartPlan planStart(std::string_view targetGbk, const SuitePrograms& suitePrograms, std::string_view programDirectory,
                    const StartEnvironment& environment) {
    StartPlan plan;
    if (isSuiteProgram(targetGbk, suitePrograms)) {
        // Drops as many trailing characters as kProgramSuffix holds, so a target such as
        // "edit.exe" becomes "edit" and is looked for in programDirectory.
        targetGbk.remove_suffix(kProgramSuffix.size());
        plan.requiredFile = std::string(programDirectory) + "/" + std::string(targetGbk);
        plan.requiredExecutable = true;
        plan.suiteProgram = true;
        // Routes are pushed in this order: tmux, then a new window, then this terminal; with none
        // of the three available, routes stays empty.
        if (environment.insideTmux) {
            // tmux hands a one-word command to /bin/sh, so the path goes as one shell word.
            plan.routes.push_back({StartRoute::Tmux, {"tmux", "new-window", shellWord(plan.requiredFile)}});
        }
        if (environment.hasDisplay) {
            plan.routes.push_back({StartRoute::Window, {"x-terminal-emulator", "-e", plan.requiredFile}});
        }
        if (environment.keysOnTerminal) plan.routes.push_back({StartRoute::ThisTerminal, {}});
        return plan;
    }
    // Only documents and addresses are converted from GBK to UTF-8 here; the suite path above
    // keeps the target's bytes as they came.
    std::string target = gbkToUtf8(targetGbk);
    if (!isAddress(target)) plan.requiredFile = target;
    if (environment.hasDisplay) plan.routes.push_back({StartRoute::Opener, {"xdg-open", target}});
    return plan;
}

std::string routesFailedText(std::string_view targetGbk, const std::vector<RouteFailure>& failures) {
    std::string text = "无法启动:\n" + std::string(targetGbk);
    for (const RouteFailure& failure : failures) {
        // Helper names are ASCII: the same bytes in GBK.
        text += "\n" + (failure.route == StartRoute::ThisTerminal ? std::string("本终端") : failure.helperUtf8) + ":";
        const HelperOutcome& outcome = failure.outcome;
        switch (outcome.kind) {
        case HelperOutcome::Kind::CannotRun:
            text += "无法运行";
            break;
        case HelperOutcome::Kind::ExitStatus:
            text += "退出码 " + std::to_string(outcome.number);
            break;
        case HelperOutcome::Kind::Signal:
            text += "被信号 " + std::to_string(outcome.number) + " 结束";
            break;
        // A route that started adds nothing after its colon.
        case HelperOutcome::Kind::Started:
            break;
        }
    }
    return text;
}

std::string shellWord(std::string_view text) {
    // Empty text is never safe, so it comes out as the quoted empty word ''.
    bool safe = !text.empty();
    for (char c : text) safe = safe && isShellSafe(c);
    if (safe) return std::string(text);
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            // Each single quote closes the quoting, adds an escaped quote and reopens it: it's
            // becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace quorvale::terminal
