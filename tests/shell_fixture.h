// Runs the Shell through the scripted backend and reads what it did.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "console/scripted_console.h"
#include "fixtures.h"
#include "shell/shell.h"

namespace quorvale::testing {

// The menu header's transcript with the test settings.
inline std::string header(int unread, const std::string& date = "2025/06/15") {
    return "[title Quorvale2025]built 226.4 " + date +
           " 关于(A) 关闭(B) 帮助(C) 数学(D) 资产(E) Halvex网(F) 待机(G) 设置(H) 手电筒(I) 自适应内容(J) \n"
           "信息(K*" +
           std::to_string(unread) +
           "条未读消息) 商店(L*优惠价) 崩掉~(M) 说明(N) 用户(O) 副城(P) 远程更新(Q)\n"
           "电子邮箱:studio@test.example   备用邮箱:backup@test.example\n"
           "国外网站:foreign.test.example   国内网站:domestic.test.example\n";
}

constexpr const char* kPrompt = "我下一步要(填入指令):";

struct ShellRun {
    explicit ShellRun(std::string input, std::vector<int> answers = {}, Settings s = testSettings(),
                      std::time_t start = kJune15)
        : settings(std::move(s)), con(std::move(input), std::move(answers), start) {
        status = shell::runShell(con, settings);
    }
    Settings settings;
    ScriptedConsole con;
    int status = -1;

    std::string transcript() const { return con.transcript(); }

    // What the first command did: the transcript after the first command prompt, up to and including
    // the next prompt (to the end when none follows).
    std::string firstPage() const {
        const std::string t = con.transcript();
        const std::size_t prompt = std::string(kPrompt).size();
        const std::size_t begin = t.find(kPrompt) + prompt;
        const std::size_t end = t.find(kPrompt, begin);
        return end == std::string::npos ? t.substr(begin) : t.substr(begin, end + prompt - begin);
    }

    // The last data compression code line written, without its line end; empty when none.
    std::string lastCodeLine() const {
        const std::string label = "数据压缩码:";
        std::string found;
        std::istringstream lines(con.screenText());
        for (std::string line; std::getline(lines, line);) {
            while (line.rfind("[cls]", 0) == 0) line.erase(0, 5);
            if (line.rfind(label, 0) == 0) found = line;
        }
        return found;
    }

    // How many times `needle` stands in the transcript.
    int count(const std::string& needle) const {
        const std::string all = con.transcript();
        int n = 0;
        for (std::size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) ++n;
        return n;
    }
};

// Input that makes a new user named `name` with display-style and UI choices, then `rest`.
inline std::string newUser(const std::string& name, char style = 'A', char ui = 'A', const std::string& rest = "") {
    return std::string("A\n") + style + "\n" + ui + "\n" + name + "\n" + rest;
}

}  // namespace quorvale::testing
