#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The digest tool on a terminal: it prompts, and what is typed is not echoed;
Ctrl+C at the prompt leaves the terminal echoing again; Ctrl+Z and fg at the
prompt show nothing of the answer; a line longer than an answer is refused and
does not reach the shell after it.
usage: digest_tool_tty_test.py PATH-TO-tolvane-digests"""
import os
import pty
import select
import signal
import sys
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import suspend_at_prompt  # noqa: E402

ANSWER = b"Tolvane-Demo-15"


def read_all(fd, seconds):
    out, end = b"", time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            out += chunk
    return out


def main(tool):
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(tool, [tool])
    prompt = read_all(fd, 2)
    os.write(fd, ANSWER + b"\n")
    rest = read_all(fd, 5)
    _, status = os.waitpid(pid, 0)
    checks = [
        ("prompts for the answer", b"Answer (15 characters, not echoed)" in prompt),
        ("does not echo it", ANSWER not in prompt + rest),
        ("prints the digests", b"349CC83A8280FFCAAB4ADC0CF19BBAF1" in rest),
        ("exits 0", os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0),
    ]

    # Ctrl+C at the prompt: the terminal echoes again.
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(tool, [tool])
    read_all(fd, 2)
    echo_off = not termios.tcgetattr(fd)[3] & termios.ECHO
    os.write(fd, b"\x03")
    read_all(fd, 2)
    _, status = os.waitpid(pid, 0)
    checks += [
        ("echo is off at the prompt", echo_off),
        ("Ctrl+C ends it", os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGINT),
        ("and the terminal echoes again", bool(termios.tcgetattr(fd)[3] & termios.ECHO)),
    ]

    # A line far longer than an answer: refused, and none of it is left for
    # whatever reads the terminal next.
    pid, fd = pty.fork()
    if pid == 0:
        os.execv("/bin/sh", ["/bin/sh", "-c", f"'{tool}'; read -t 2 rest; echo \"next read: [$rest]\""])
    read_all(fd, 2)
    os.write(fd, b"x" * 200 + b"\n")
    rest = read_all(fd, 5)
    os.waitpid(pid, 0)
    checks += [
        ("a long line is refused", b"more than 64 bytes" in rest),
        ("and its rest does not reach the next reader", b"next read: []" in rest),
    ]
    # Ctrl+Z and fg at the prompt, from an interactive shell.
    suspended, _ = suspend_at_prompt.run("not echoed): ", ANSWER.decode(), [tool, "--no-recipe"])
    checks += [("Ctrl+Z at the prompt: " + what, ok) for what, ok in suspended]
    for what, ok in checks:
        print(("PASS " if ok else "FAIL ") + what)
    failed = sum(not ok for _, ok in checks)
    print(f"{len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
