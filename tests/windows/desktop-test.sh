#!/usr/bin/env bash
# Desktop test of the Windows programs under wine on a virtual display of its own: the Shell's main road on
# piped input, its message boxes answered (and recorded) by our box answerer, then compared with the
# expected boxes and code line; and the Launcher's start of the Shell, seen as the Shell's console window.
# Usage: tests/windows/desktop-test.sh BIN_DIR HELPER_DIR   (the programs, and the box answerer and window
# watcher built from tests/windows; WINEPREFIX names a prepared wine prefix of its own)
set -uo pipefail

bin=$(cd "${1:?usage: $0 BIN_DIR HELPER_DIR}" && pwd)
helpers=$(cd "${2:?usage: $0 BIN_DIR HELPER_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
wine=$(command -v wine64 || command -v wine) || { echo "desktop: wine is not installed" >&2; exit 1; }
export LC_ALL=C WINEDEBUG=-all
unset WAYLAND_DISPLAY

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    wineserver -k 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody holds (a lock file left by an earlier server counts as held); the server is ready
# once its socket shows, and a server that lost the race for the number ends, so the next one is tried.
start_display() {
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        while kill -0 "$xvfb_pid" 2>/dev/null; do
            if [ -S "/tmp/.X11-unix/X$n" ]; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.05
        done
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    done
    echo "desktop: no free display for Xvfb" >&2
    cat "$work/xvfb.log" >&2
    return 1
}
start_display || exit 1

failed=0
fail() {
    echo "desktop: $1 FAILED: $2"
    failed=$((failed + 1))
}

# The command interpreter's own press-a-key line, as this wine writes it.
pause_prompt=$("$wine" cmd /c pause </dev/null | tr -d '\r\n')

# --- The Shell's main road ---
started=$SECONDS
(cd "$work" && exec "$wine" "$helpers/box_answerer.exe" boxes.txt answerer.stop OK OK) &
answerer_pid=$!
quiz=$(python3 "$here/shell_road.py" "$wine" "$bin" "$pause_prompt" "$here/shell-road-keys.txt" "$work/shell.raw")
status=$?
touch "$work/answerer.stop"
wait "$answerer_pid"
echo "desktop: the Shell's quiz was $quiz"

{
    cat "$work/boxes.txt"
    tr -d '\r' <"$work/shell.raw" | iconv -f GBK -t UTF-8 >"$work/shell.txt"
    grep -q "Tom赢得了胜利!" "$work/shell.txt" && echo "quiz won"
    grep -o "数据压缩码:.*" "$work/shell.txt" | tail -n 1
} >"$work/shell-summary.txt"
# The division box's line counts only when the quiz was a division.
if [[ "$quiz" == *" division" && "$quiz" != *"no division" ]]; then
    sed 's/^(division) //' "$here/shell-road-expected.txt"
else
    grep -v '^(division) ' "$here/shell-road-expected.txt"
fi >"$work/shell-expected.txt"

problems=()
[ "$status" -eq 0 ] || problems+=("exit status $status")
diff -u "$work/shell-expected.txt" "$work/shell-summary.txt" >"$work/shell.diff" || problems+=("boxes or code line differ")
if [ ${#problems[@]} -eq 0 ]; then
    echo "desktop: shell road passed ($((SECONDS - started))s)"
else
    fail "shell road" "${problems[*]}"
    cat "$work/shell.diff"
fi

# --- The Launcher starts the Shell in a console window of its own (titled by the Shell's first command) ---
# The programs unzipped into a folder whose name the command interpreter would expand or split: the Shell
# is started by its whole path as written.
started=$SECONDS
installed="$work/p%OS%q !x! ^& %PATH%"
mkdir "$installed" && cp "$bin/Quorvale.exe" "$bin/VossmereLauncher.exe" "$installed/"
"$wine" "$helpers/window_watch.exe" Quorvale2025 90 &
watch_pid=$!
# Started from another folder: the Shell is found beside the Launcher, not in the current folder.
printf 'Tom\n1\n' | (cd "$work" && timeout 120 "$wine" "$installed/VossmereLauncher.exe") >"$work/launcher.raw"
status=$?
wait "$watch_pid"
watched=$?
problems=()
[ "$status" -eq 0 ] || problems+=("exit status $status")
[ "$watched" -eq 0 ] || problems+=("no window of the started Shell")
if [ ${#problems[@]} -eq 0 ]; then
    echo "desktop: launcher start passed ($((SECONDS - started))s)"
else
    fail "launcher start" "${problems[*]}"
fi

[ "$failed" -eq 0 ]
