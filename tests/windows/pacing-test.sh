#!/usr/bin/env bash
# The Story's waits measured on the console under wine (a pseudo-terminal gives it a real console): each
# within a few milliseconds of its length, and no drift over the run.
# Usage: tests/windows/pacing-test.sh BIN_DIR   (WINEPREFIX names a prepared wine prefix)
set -uo pipefail

bin=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
wine=$(command -v wine64 || command -v wine) || { echo "pacing: wine is not installed" >&2; exit 1; }

unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8 WINEDEBUG=-all

# The command interpreter's own press-a-key line, as this wine writes it on a terminal.
pause_prompt=$("$wine" cmd /c pause </dev/null | tr -d '\r\n' | sed 's/ *$//')
cd "$bin" && python3 "$here/pacing_check.py" "$here/story-expected.txt" "$pause_prompt" -- "$wine" Tarrowby.exe
