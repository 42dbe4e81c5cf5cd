#!/usr/bin/env bash
# Smoke test of the real Windows backend under wine: the Story game and the Guide run on piped input,
# and what they write (GBK, shown here as UTF-8) must be exactly the expected screens; then the output lost,
# by a reader that leaves and by a full disk.
# Usage: tests/windows/smoke-test.sh BIN_DIR   (WINEPREFIX names a prepared wine prefix)
set -uo pipefail

bin=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
wine=$(command -v wine64 || command -v wine) || { echo "smoke: wine is not installed" >&2; exit 1; }

# Headless and byte-exact: no display, wine's own messages in English, bytes handled as bytes.
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C WINEDEBUG=-all

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The command interpreter's own press-a-key line, as this wine writes it; shown as "[pause]" on a line
# of its own, so the expected screens also pin where each pause stands among the lines.
pause_prompt=$("$wine" cmd /c pause </dev/null | tr -d '\r\n')

passed=0
failed=0

# verdict NAME SECONDS [PROBLEM]...: passed without a problem, else failed, with the differences found.
verdict() {
    local name=$1 elapsed=$2
    shift 2
    if [ $# -eq 0 ]; then
        echo "smoke: $name passed (${elapsed}s)"
        passed=$((passed + 1))
    else
        echo "smoke: $name FAILED: $*"
        cat "$work/$name.diff"
        failed=$((failed + 1))
    fi
}

# run_case NAME EXE INPUT EXPECTED_FILE MIN_SECONDS
run_case() {
    local name=$1 exe=$2 input=$3 expected=$4 min_seconds=$5
    if [ ! -f "$bin/$exe" ]; then
        echo "smoke: $name FAILED: $bin/$exe was not built"
        failed=$((failed + 1))
        return
    fi

    local started=$SECONDS status
    printf '%b' "$input" | (cd "$bin" && timeout 120 "$wine" "$exe") >"$work/$name.raw"
    status=$?
    local elapsed=$((SECONDS - started))

    # Line ends as CR LF and a cleared screen as a form feed are how Windows writes into a pipe.
    tr -d '\r\f' <"$work/$name.raw" |
        PAUSE_PROMPT=$pause_prompt perl -0777 -pe 's/\Q$ENV{PAUSE_PROMPT}\E/[pause]\n/g' |
        iconv -f GBK -t UTF-8 >"$work/$name.txt"

    local problems=()
    [ "$status" -eq 0 ] || problems+=("exit status $status")
    [ "$elapsed" -ge "$min_seconds" ] || problems+=("ended after ${elapsed}s, its waits take ${min_seconds}s")
    diff -u "$expected" "$work/$name.txt" >"$work/$name.diff" || problems+=("output differs")
    verdict "$name" "$elapsed" "${problems[@]}"
}

# Tarrowby: 18 speaker lines and the closing line; its two pauses are answered by two keys.
run_case story Tarrowby.exe '\n\n' "$here/story-expected.txt" 21
# QuorvaleHalcyra: English, page A; its pause finds no key left, and the end of input ends the Guide.
run_case guide QuorvaleHalcyra.exe '1\nA\n' "$here/guide-english-page-a.txt" 2

# lost_case NAME EXPECTED_STATUS EXPECTED_STDERR_FILE COMMAND...: a run whose output is lost; what it wrote to
# stderr (no console here, so what it still writes goes there) must be exactly the expected lines.
lost_case() {
    local name=$1 expected_status=$2 expected=$3
    shift 3
    local started=$SECONDS status
    "$@" 2>"$work/$name.err"
    status=$?
    tr -d '\r' <"$work/$name.err" | iconv -f GBK -t UTF-8 >"$work/$name.txt"
    local problems=()
    [ "$status" -eq "$expected_status" ] || problems+=("exit status $status, not $expected_status")
    diff -u "$expected" "$work/$name.txt" >"$work/$name.diff" || problems+=("stderr differs")
    verdict "$name" "$((SECONDS - started))" "${problems[@]}"
}

# The Shell's reader leaves at the command prompt (after the menu's last line, which ends with "(Q)"); 3 s
# later, at the end of P's wrong choice, the Shell finds it gone: the code line and its note go to stderr, and
# the Shell ends with 1 and no line of its own, as quietly as a closed pipe ends it on Linux.
shell_losing_its_reader() {
    printf 'B\nTom 0 0 0 0 0 0 0 0 0\nP\nX\n' | (cd "$bin" && timeout 120 "$wine" Quorvale.exe) | grep -q -a -F '(Q)'
    return "${PIPESTATUS[1]}"
}
printf '\n%s\n%s\n' '数据压缩码:Tom 0 0 0 0 0 0 0 0 1' '数据压缩码可帮助你下次恢复数据,请保存好' >"$work/code-line.txt"
lost_case shell-reader-gone 1 "$work/code-line.txt" shell_losing_its_reader
# A full disk at the Story's first line: one line that names the failure, in the system's words, and status 1.
printf '%s\n' 'Tarrowby: 写入失败: Disk full.' >"$work/disk-full.txt"
lost_case story-disk-full 1 "$work/disk-full.txt" \
    sh -c 'printf "\n\n" | (cd "$1" && timeout 120 "$2" Tarrowby.exe) >/dev/full' sh "$bin" "$wine"

echo "smoke: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
