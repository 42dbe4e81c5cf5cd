#!/usr/bin/env bash
# Checks the four Windows programs as shipped: stripped of debug sections, and each with a version resource
# naming the product, its version and what the program is, and with its application manifest
# (tests/windows/manifest_check.py).
# Usage: tests/windows/executables-test.sh BIN_DIR VERSION
set -uo pipefail

bin=$(cd "${1:?usage: $0 BIN_DIR VERSION}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
version=${2:?usage: $0 BIN_DIR VERSION}
objdump=$(command -v x86_64-w64-mingw32-objdump) || { echo "executables: objdump for MinGW is missing" >&2; exit 1; }
windres=$(command -v x86_64-w64-mingw32-windres) || { echo "executables: windres for MinGW is missing" >&2; exit 1; }

failed=0
for program in Quorvale QuorvaleHalcyra Tarrowby VossmereLauncher; do
    exe="$bin/$program.exe"
    problems=()
    if "$objdump" -h "$exe" | grep -q '\.debug_'; then
        problems+=("has debug sections")
    fi
    resource=$("$windres" -i "$exe" -O rc 2>/dev/null)
    for value in "\"ProductName\", \"Quorvale\"" "\"ProductVersion\", \"$version\"" "\"FileVersion\", \"$version\"" \
        "\"OriginalFilename\", \"$program.exe\""; do
        grep -qF "VALUE $value" <<<"$resource" || problems+=("no $value in its version resource")
    done
    grep -qE 'VALUE "FileDescription", "[^"]+"' <<<"$resource" || problems+=("no file description")
    if ! manifest=$(python3 "$here/manifest_check.py" "$program" "$version" <<<"$resource"); then
        while IFS= read -r problem; do
            problems+=("$problem")
        done <<<"${manifest:-its manifest could not be checked}"
    fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "executables: $program.exe passed ($(stat -c %s "$exe") bytes)"
    else
        echo "executables: $program.exe FAILED: ${problems[*]}"
        failed=$((failed + 1))
    fi
done
[ "$failed" -eq 0 ]
