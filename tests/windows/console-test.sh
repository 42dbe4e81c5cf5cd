#!/usr/bin/env bash
# Console test of the Windows programs under wine on a pseudo-terminal, where wine gives them a real console:
# the Story game and the Guide (in Chinese) must show their Chinese lines right, as UTF-8 on the terminal.
# With no display, the Shell's message boxes are drawn in the console and answered from its keyboard, and a
# password typed with echo off is followed by a line end. Last, the Story's waits are measured on the console.
# Usage: tests/windows/console-test.sh BIN_DIR   (WINEPREFIX names a prepared wine prefix)
set -uo pipefail

bin=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
wine=$(command -v wine64 || command -v wine) || { echo "console: wine is not installed" >&2; exit 1; }

# Headless; wine writes to the terminal in the encoding of the locale, so the locale is UTF-8.
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8 WINEDEBUG=-all

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The command interpreter's own press-a-key line, as this wine writes it (on a terminal the blank after it
# is not written but skipped over).
pause_prompt=$("$wine" cmd /c pause </dev/null | tr -d '\r\n' | sed 's/ *$//')

failed=0
# run_case NAME EXPECTED_FILE PROGRAM.exe [--step TEXT KEYS]...
run_case() {
    local name=$1 expected=$2 exe=$3
    shift 3
    local started=$SECONDS
    if (cd "$bin" && python3 "$here/../pty_run.py" "$work/$name.raw" "$expected" "$@" -- "$wine" "$exe"); then
        echo "console: $name passed ($((SECONDS - started))s)"
    else
        echo "console: $name FAILED; what the terminal got:"
        cat -v "$work/$name.raw" | tail -n 40
        failed=$((failed + 1))
    fi
}

# Tarrowby: its two pauses are answered with Enter; it ends by itself.
run_case story "$here/story-expected.txt" Tarrowby.exe \
    --step "$pause_prompt" '\r' --step "$pause_prompt" '\r'
# QuorvaleHalcyra in Chinese, page A; the terminal is closed at the menu after it, which ends the Guide.
run_case guide "$here/guide-chinese-page-a.txt" QuorvaleHalcyra.exe \
    --step "2.中文" '2\r' --step "请输入下一步的操作" 'A\r' --step "$pause_prompt" '\r' \
    --step "请输入下一步的操作" '<hang up>'
# Quorvale: a refused first-run choice (its box ignores an ordinary key and takes Space), the intro, the developer
# password's boxes (the OK/Cancel one ignores "x" and takes "n" as Cancel), A's about program, which is not
# there (the box says so, and nothing waits on a box of the interpreter's), a wrong administrator password;
# the terminal is closed while the Shell waits after it. A box shows its button in focus by painting it
# again, so a step after a box waits for a text of the next box of its own.
run_case shell "$here/shell-console-expected.txt" Quorvale.exe \
    --step "B.我是老用户" 'A\r' --step "$pause_prompt" '\r' --step "B.Pendrel2.0" 'X\r' --step "[确定]" 'q ' \
    --step "$pause_prompt" '\r' --step "B.第2代Orbel(Talvyr出品)" 'A\r' --step "$pause_prompt" '\r' \
    --step "[确定]" '\r' --step "1.优化关于模块" '\r' --step "给自己起个名字吧" 'Tom\r' \
    --step "$pause_prompt" '\r' --step "$pause_prompt" '\r' \
    --step "我下一步要(填入指令):" 'H\r' --step "请选择" 'B\r' --step "[确定]" '\r' --step "[确定] [取消]" 'xn' \
    --step "$pause_prompt" '\r' --step "我下一步要(填入指令):" 'A\r' --step "[确定]" '\r' \
    --step "我下一步要(填入指令):" 'O\r' --step "下一步操作:" 'B\r' \
    --step "用户名:" 'Tom\r' --step "密码:" '1234\r' --step "3秒后回到主城" '<hang up>'

# Tarrowby once more, its waits measured as the terminal receives the lines (see pacing_check.py).
started=$SECONDS
if (cd "$bin" && python3 "$here/pacing_check.py" "$here/story-expected.txt" "$pause_prompt" -- "$wine" Tarrowby.exe); then
    echo "console: story waits passed ($((SECONDS - started))s)"
else
    echo "console: story waits FAILED"
    failed=$((failed + 1))
fi

[ "$failed" -eq 0 ]
