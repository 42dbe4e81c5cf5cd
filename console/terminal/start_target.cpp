// Resolves "start" targets: suite programs are the siblings of the running program, the rest is opened as a document.
#include "console/terminal/start_target.h"

#include "console/terminal/gbk_utf8.h"

namespace quorvale::terminal {
namespace {

constexpr std::string_view kSuitePrograms[] = {"Quorvale.exe", "QuorvaleHalcyra.exe", "Tarrowby.exe",
                                               "VossmereLauncher.exe"};
constexpr std::string_view kProgramSuffix = ".exe";

bool isSuiteProgram(std::string_view target) {
    for (std::string_view program : kSuitePrograms) {
        if (target == program) return true;
    }
    return false;
}

bool isAddress(std::string_view target) { return target.find("://") != std::string_view::npos; }

bool isShellSafe(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("/._-+,:@%").find(c) != std::string_view::npos;
}

}  // namespace

StartPlan planStart(std::string_view targetGbk, std::string_view programDirectory,
                    const StartEnvironment& environment) {
    StartPlan plan;
    if (isSuiteProgram(targetGbk)) {
        targetGbk.remove_suffix(kProgramSuffix.size());
        plan.requiredFile = std::string(programDirectory) + "/" + std::string(targetGbk);
        plan.requiredExecutable = true;
        plan.suiteProgram = true;
        if (environment.insideTmux) {
            // tmux hands a one-word command to /bin/sh, so the path goes as one shell word.
            plan.helper = {"tmux", "new-window", shellWord(plan.requiredFile)};
        } else if (environment.hasDisplay) {
            plan.helper = {"x-terminal-emulator", "-e", plan.requiredFile};
        } else if (environment.keysOnTerminal) {
            plan.sameTerminal = true;
        }
        return plan;
    }
    std::string target = gbkToUtf8(targetGbk);
    if (!isAddress(target)) plan.requiredFile = target;
    if (environment.hasDisplay) {
        plan.helper = {"xdg-open", target};
    }
    return plan;
}

std::string cannotOpenText(std::string_view targetGbk, StartFailure failure, std::string_view helperUtf8) {
    const std::string target(targetGbk);
    switch (failure) {
    case StartFailure::FileMissing:
        return "系统找不到文件 " + target + "。";
    case StartFailure::NoWindow:
        return "无法启动:\n" + target + "\n这里没有 tmux、图形界面或终端可以运行它。";
    case StartFailure::NoDisplay:
        return "无法打开:\n" + target + "\n这台机器没有图形界面,没有程序可以打开它。";
    case StartFailure::CannotRun:
        return "无法启动:\n" + target;
    case StartFailure::NoOpener:
        break;
    }
    // The helper's name is ASCII (tmux, x-terminal-emulator, xdg-open, open): the same bytes in GBK.
    return "无法打开:\n" + target + "\n这台机器上没有可以打开它的程序(" + std::string(helperUtf8) + ")。";
}

std::string shellWord(std::string_view text) {
    bool safe = !text.empty();
    for (char c : text) safe = safe && isShellSafe(c);
    if (safe) return std::string(text);
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace quorvale::terminal
