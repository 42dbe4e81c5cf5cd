#!/usr/bin/env python3
"""Runs the Launcher found on PATH on a pseudo-terminal with no tmux and no display, gives a name,
chooses the Shell, and waits until the Shell's opening shows its version line on the same terminal."""
import os
import pty
import select
import signal
import sys
import time

TIMEOUT_S = 60
steps = [
    ("用户名:", "Bob\r"),           # the Launcher asks for a name after its loading animation
    ("2.切换游戏版本", "1\r"),       # the launch menu: 1 starts the Shell
    ("built 226.4", None),          # the Shell's opening, shown on this same terminal
]

for name in ("TMUX", "DISPLAY", "WAYLAND_DISPLAY"):
    os.environ.pop(name, None)

pid, terminal = pty.fork()
if pid == 0:
    os.chdir("/")
    os.execvp("VossmereLauncher", ["VossmereLauncher"])

seen = b""
deadline = time.monotonic() + TIMEOUT_S
failure = None
for text, keys in steps:
    wanted = text.encode()
    while wanted not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            failure = f"timed out waiting for {text!r}"
            break
        ready, _, _ = select.select([terminal], [], [], left)
        try:
            chunk = os.read(terminal, 4096) if ready else b""
        except OSError:
            chunk = b""
        if ready and not chunk:
            failure = f"the terminal closed before {text!r}"
            break
        seen += chunk
    if failure:
        break
    seen = seen[seen.index(wanted) + len(wanted):]
    if keys:
        os.write(terminal, keys.encode())

# Hanging up ends the Shell in the terminal's foreground; the Launcher's group is killed outright.
os.close(terminal)
try:
    os.killpg(pid, signal.SIGKILL)
except ProcessLookupError:
    pass
os.waitpid(pid, 0)

if failure:
    sys.stderr.write(f"installed Launcher: {failure}; the terminal showed last:\n")
    sys.stderr.write(seen[-2000:].decode("utf-8", "replace") + "\n")
    sys.exit(1)
print("installed Launcher: the Shell's opening shows on the same terminal")
