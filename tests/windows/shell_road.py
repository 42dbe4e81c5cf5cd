#!/usr/bin/env python3
"""Drives the Windows Shell through its main road under wine, on pipes, answering its quiz from its output.

Usage: shell_road.py WINE BIN_DIR PAUSE_PROMPT KEYS_FILE OUTPUT_FILE

KEYS_FILE holds the keys, one line each, with the line "<quiz answer>" where the quiz's answer goes (the
scripted test of the same road, tests/shell_road_test.cpp, reads it too). The keys up to the quiz go in at
once: the C runtime takes them all into its input buffer at its first read, so each "pause" of the command
interpreter before the quiz finds the pipe empty and is answered with one line end when its prompt shows.
The quiz's problem (drawn from the clock's seconds) is read from the output, and the right answer goes in
with the rest of the keys; then the input ends, so the later pauses go on at once. Writes the whole output
(GBK) to OUTPUT_FILE and prints the problem and "division" or "no division".
"""
import os
import re
import select
import subprocess
import sys
import time

ANSWER_MARKER = b"<quiz answer>"
TIMEOUT_SECONDS = 240
PROBLEM = re.compile(rb"(\d+) ([-+*/]) (\d+) = x\r?\n")


def right_answer(a, op, b):
    if op == b"+":
        return a + b
    if op == b"-":
        return a - b
    if op == b"*":
        return a * b
    return int(a / b)  # division drops the fraction, as in C


def main():
    wine, bin_dir, pause_prompt, keys_file, output_file = sys.argv[1:6]
    prompt = pause_prompt.encode()
    with open(keys_file, "rb") as f:
        before_quiz, after_quiz = f.read().split(ANSWER_MARKER)
    shell = subprocess.Popen([wine, "Quorvale.exe"], cwd=bin_dir, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    shell.stdin.write(before_quiz)
    shell.stdin.flush()
    output = b""
    pauses_answered = 0
    problem = None
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            shell.kill()
            sys.exit("shell road: no end after %d s; last output:\n%s" % (TIMEOUT_SECONDS, output[-400:]))
        ready, _, _ = select.select([shell.stdout], [], [], left)
        if not ready:
            continue
        piece = os.read(shell.stdout.fileno(), 65536)
        if not piece:
            break
        output += piece
        if problem is None:
            while output.count(prompt) > pauses_answered:
                shell.stdin.write(b"\n")
                shell.stdin.flush()
                pauses_answered += 1
            match = PROBLEM.search(output)
            if match and b"x = " in output[match.end():]:
                problem = match
                answer = right_answer(int(match.group(1)), match.group(2), int(match.group(3)))
                shell.stdin.write(str(answer).encode() + after_quiz)
                shell.stdin.close()
    status = shell.wait()
    with open(output_file, "wb") as out:
        out.write(output)
    if problem is None:
        sys.exit("shell road: the quiz never showed its problem")
    print(problem.group(0).decode().strip(), "division" if problem.group(2) == b"/" else "no division")
    sys.exit(status)


if __name__ == "__main__":
    main()
