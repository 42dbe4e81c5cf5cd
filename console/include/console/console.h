// The one interface through which every page of every program reaches the platform.
#pragma once

#include <ctime>
#include <istream>
#include <string_view>

namespace quorvale {

// Message box buttons and icons; values match the platform's so the Windows backend passes them on.
namespace box {
constexpr unsigned kOk = 0x00;
constexpr unsigned kOkCancel = 0x01;
constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kButtonMask = 0x0f;
constexpr unsigned kIconMask = 0xf0;

// Answers a box returns. An OK/Cancel box that nobody could be asked (no terminal, console or desktop)
// answers kAnswerUnasked: it counts as Cancel, though nobody refused.
constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerUnasked = 0;
}  // namespace box

// Thrown by a console's write when the output is lost: its reader is gone (a closed pipe), or the write was
// refused (a full disk, a file past its size limit, an I/O error). Nothing written there from then on
// reaches anyone; what the program still writes while it ends goes to the terminal instead, where there is
// one, else to stderr.
struct OutputGone {};

class Console {
public:
    virtual ~Console() = default;

    // Shows GBK bytes at once: nothing stays unflushed before a later sleep, read or command. May throw
    // OutputGone.
    virtual void write(std::string_view gbk) = 0;

    // GBK bytes typed by the user, read with the usual stream rules.
    virtual std::istream& in() = 0;

    // A command-interpreter line: "cls", "pause", "title X", "color BF", "start X", read by parseCommand
    // (console/command.h) on every backend; a line it refuses does nothing. Awaited; no result.
    virtual void command(std::string_view line) = 0;

    // Blocking wait.
    virtual void sleep(int ms) = 0;

    // Modal message box without owner; returns box::kAnswerOk or box::kAnswerCancel.
    virtual int box(std::string_view text, std::string_view caption, unsigned type) = 0;

    // Current calendar time: dates, stamps and quiz seeds read it.
    virtual std::time_t now() = 0;

    // Hides what is typed while a secret is read (no echo on a terminal); false shows it again.
    virtual void hideInput(bool hidden) = 0;
};

// Keeps typed input hidden for the lifetime of the guard.
class HiddenInput {
public:
    explicit HiddenInput(Console& console) : console_(console) { console_.hideInput(true); }
    ~HiddenInput() { console_.hideInput(false); }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    Console& console_;
};

}  // namespace quorvale
