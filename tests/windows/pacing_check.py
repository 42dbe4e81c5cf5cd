#!/usr/bin/env python3
"""Measures the waits of a Story run on the console: runs Tarrowby.exe under wine on a pseudo-terminal (where
wine gives it a real console), answers its pauses with Enter, and timestamps the arrival of each speaker line.

Usage: pacing_check.py EXPECTED PAUSE_PROMPT -- COMMAND...

EXPECTED is the Story's expected screen (UTF-8): its "<...>" lines are the speaker lines, each followed by a
one-second wait, and its "[pause]" lines the pauses, after which the screen is cleared. Between two speaker
lines with no pause between them, the time between their arrivals is their waits: 1000 ms, or 2000 ms where
the screen clears by itself (the wait of the line, then one more, then the clear's own time). Fails when one
of those gaps is off by more than its tolerance, or when their sum drifts by more than DRIFT_SHARE of the
expected sum. It catches a clear through the command interpreter (about 120 ms under wine), waits that
do not add up or drift, and waits lost or doubled. (Wine's own waits are precise, so the rounding to the
system tick of a real Windows does not show here.)
"""
import os
import pty
import select
import sys
import termios
import time

# Wine's console relays each line to the terminal inside the write call, taking a few milliseconds more when
# the machine is busy, so the arrivals carry that jitter on top of the program's own pacing.
TOLERANCE_MS = 25.0
CLEAR_TOLERANCE_MS = 50.0  # the gap that holds a clear, which redraws the terminal
DRIFT_SHARE = 0.01
TIMEOUT_SECONDS = 90


def read_run(command, pause_prompt):
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    raw = b""
    arrivals = []  # (byte offset where a piece ends, arrival time)
    searched = 0
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        at = raw.find(pause_prompt, searched)
        if at >= 0 and not termios.tcgetattr(fd)[3] & termios.ICANON:
            searched = at + len(pause_prompt)
            os.write(fd, b"\r")
        ready, _, _ = select.select([fd], [], [], 0.05)
        if not ready:
            continue
        try:
            piece = os.read(fd, 65536)
        except OSError:
            break
        if not piece:
            break
        now = time.monotonic()
        raw += piece
        arrivals.append((len(raw), now))
    if time.monotonic() >= deadline:
        os.kill(pid, 9)
    os.waitpid(pid, 0)
    return raw, arrivals


def arrival_of(arrivals, end):
    for offset, at in arrivals:
        if offset >= end:
            return at
    return None


def main():
    expected_file, pause_prompt = sys.argv[1], sys.argv[2].encode()
    command = sys.argv[sys.argv.index("--") + 1:]
    with open(expected_file, encoding="utf-8") as f:
        lines = [line.rstrip() for line in f if line.strip()]
    raw, arrivals = read_run(command, pause_prompt)

    # Arrival of each speaker line's last byte; None marks a pause, which restarts the count.
    times = []
    searched = 0
    for line in lines:
        if line == "[pause]":
            times.append(None)
            continue
        if not line.startswith("<"):
            continue
        at = raw.find(line.encode(), searched)
        if at < 0:
            sys.exit("pacing: line not shown: " + line)
        searched = at + len(line.encode())
        times.append(arrival_of(arrivals, searched))

    # The Story's one wait with no line of its own: after its seventh speaker line the screen clears by itself.
    gaps = []
    speaker = 0
    for before, after in zip(times, times[1:]):
        if before is not None:
            speaker += 1
        if before is None or after is None:
            continue
        expected, tolerance = (2000.0, CLEAR_TOLERANCE_MS) if speaker == 7 else (1000.0, TOLERANCE_MS)
        gaps.append((speaker, expected, (after - before) * 1000.0, tolerance))

    worst = max(gaps, key=lambda gap: abs(gap[2] - gap[1]) / gap[3])
    drift = sum(gap[2] for gap in gaps) - sum(gap[1] for gap in gaps)
    share = drift / sum(gap[1] for gap in gaps)
    print("pacing: %d waits, worst after line %d: %.1f ms for %.0f; drift %+.1f ms (%+.3f %%)"
          % (len(gaps), worst[0], worst[2], worst[1], drift, share * 100))
    if abs(worst[2] - worst[1]) > worst[3] or abs(share) > DRIFT_SHARE:
        for speaker, expected, measured, tolerance in gaps:
            print("  after line %2d: %7.1f ms for %.0f (within %.0f)" % (speaker, measured, expected, tolerance))
        sys.exit("pacing: outside the goal (drift under %.1f %%)" % (DRIFT_SHARE * 100))


if __name__ == "__main__":
    main()
