// Terminal backend (placeholder): plain bytes to stdout, stdin as typed.
#include <chrono>
#include <iostream>
#include <thread>

#include "console/platform_console.h"

namespace quorvale {
namespace {

class TerminalConsole : public Console {
public:
    void write(std::string_view gbk) override { std::cout.write(gbk.data(), static_cast<std::streamsize>(gbk.size())).flush(); }
    std::istream& in() override { return std::cin; }
    void command(std::string_view line) override { std::cout << "[" << line << "]\n" << std::flush; }
    void sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    int box(std::string_view text, std::string_view caption, unsigned) override {
        std::cout << "[" << caption << "] " << text << "\n" << std::flush;
        return box::kAnswerOk;
    }
    std::time_t now() override { return std::time(nullptr); }
    void hideInput(bool) override {}
};

}  // namespace

std::unique_ptr<Console> makePlatformConsole() { return std::make_unique<TerminalConsole>(); }

}  // namespace quorvale
