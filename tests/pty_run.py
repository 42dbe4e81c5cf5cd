#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal (a Windows program under wine, which then gets a real console), types
keys when given texts have arrived, and checks that expected lines reached the terminal as UTF-8.

Usage: pty_run.py TRANSCRIPT EXPECTED [--step TEXT KEYS]... -- COMMAND...

Each step waits until TEXT (UTF-8) has arrived after the previous step's text and the program reads single
keys (the terminal is out of line mode), then types KEYS ("\\r" is Enter); KEYS "<hang up>" closes the
terminal instead, as closing the window would, and the program must then end by itself (with the hang-up
signal, as wine ends it and as Windows ends a program whose window closes). EXPECTED is a UTF-8 file
whose lines must arrive in order as whole lines of the terminal text (escape sequences and carriage
returns taken out, trailing blanks and empty lines ignored); its "[pause]" lines are skipped. The terminal text goes to TRANSCRIPT. Fails on a missing line, a step whose
text never came, an exit status other than 0, or no end within the time limit.
"""
import argparse
import os
import pty
import re
import select
import signal
import sys
import termios
import time

TIMEOUT_SECONDS = 90
HANG_UP = "<hang up>"
ESCAPES = re.compile(rb"\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]|\x1b[=>78]")


def screen_lines(raw):
    text = ESCAPES.sub(b"", raw).replace(b"\r", b"").decode("utf-8", errors="replace")
    return [line.rstrip() for line in text.split("\n") if line.strip()]


def expected_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip() for line in f.read().split("\n") if line.strip() and line.strip() != "[pause]"]


def console_is_reading_keys(fd):
    # Wine's console puts the terminal into raw mode; keys typed before that would be cooked by the line
    # discipline (Enter turned into a line feed) and not arrive as the keys they are.
    return not termios.tcgetattr(fd)[3] & termios.ICANON


def run(command, steps):
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    raw = b""
    searched = 0
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while True:
        if steps:
            text, keys = steps[0]
            at = raw.find(text.encode(), searched)
            if at >= 0 and console_is_reading_keys(fd):
                searched = at + len(text.encode())
                steps.pop(0)
                if keys == HANG_UP:
                    os.close(fd)
                    return raw, wait_for_end(pid, deadline, hung_up=True)
                os.write(fd, keys.encode().decode("unicode_escape").encode("latin-1"))
                continue
        left = deadline - time.monotonic()
        if left <= 0:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            return raw, "no end after %d s%s" % (TIMEOUT_SECONDS, ", waiting for " + steps[0][0] if steps else "")
        ready, _, _ = select.select([fd], [], [], min(left, 0.05) if steps else left)
        if not ready:
            continue
        try:
            piece = os.read(fd, 65536)
        except OSError:  # the terminal's other side closed: the program ended
            piece = b""
        if not piece:
            break
        raw += piece
    if steps:
        return raw, "ended before %s arrived" % steps[0][0]
    return raw, wait_for_end(pid, deadline)


def wait_for_end(pid, deadline, hung_up=False):
    while time.monotonic() < deadline:
        ended, status = os.waitpid(pid, os.WNOHANG)
        if ended:
            code = os.waitstatus_to_exitcode(status)
            return None if code == 0 or (hung_up and code == -signal.SIGHUP) else "exit status %d" % code
        time.sleep(0.05)
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    return "no end after %d s" % TIMEOUT_SECONDS


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("transcript")
    parser.add_argument("expected")
    parser.add_argument("--step", nargs=2, action="append", default=[], metavar=("TEXT", "KEYS"))
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()

    raw, problem = run(args.command, [tuple(step) for step in args.step])
    with open(args.transcript, "wb") as out:
        out.write(raw)
    shown = screen_lines(raw)
    position = 0
    for line in expected_lines(args.expected):
        while position < len(shown) and shown[position] != line:
            position += 1
        if position == len(shown):
            problem = (problem + "; " if problem else "") + "line not shown (in order): " + line
            break
        position += 1
    if problem:
        sys.exit("pty: " + problem)


if __name__ == "__main__":
    main()
