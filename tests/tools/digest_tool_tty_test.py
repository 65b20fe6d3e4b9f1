#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The digest tool on a terminal: it prompts, and what is typed is not echoed;
Ctrl+C at the prompt leaves the terminal echoing again; Ctrl+Z and fg at the
prompt show nothing of the answer, also when the shell has taken the terminal
back before the tool stopped; a line longer than an answer is refused and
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


def shell_took_the_terminal_first(tool):
    """Ctrl+Z in a job whose other process stopped first: the shell holds the
    terminal again, set up for itself, before the tool's handler runs. The
    session leader here plays that shell; after fg, echo must be off."""
    go, go_now = os.pipe()  # the test to the shell
    start, start_now = os.pipe()  # the shell to the tool, once it holds the terminal
    pid, fd = pty.fork()
    if pid == 0:
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)  # as a job-control shell
        tool_pid = os.fork()
        if tool_pid == 0:
            os.setpgid(0, 0)
            signal.signal(signal.SIGTTOU, signal.SIG_DFL)
            os.read(start, 1)
            os.execv(tool, [tool, "--no-recipe"])
        os.setpgid(tool_pid, tool_pid)
        os.tcsetpgrp(0, tool_pid)
        os.write(start_now, b"x")
        os.read(go, 1)  # the prompt is up
        os.tcsetpgrp(0, os.getpgrp())
        os.kill(tool_pid, signal.SIGTSTP)
        _, status = os.waitpid(tool_pid, os.WUNTRACED)
        os.tcsetpgrp(0, tool_pid)
        os.kill(tool_pid, signal.SIGCONT)
        _, status = os.waitpid(tool_pid, os.WUNTRACED)
        if os.WIFSTOPPED(status):  # the terminal stays, to show what is typed
            os.read(go, 1)
            os.kill(tool_pid, signal.SIGKILL)
        os._exit(0)
    screen = read_all(fd, 2)
    os.write(go_now, b"x")
    screen += read_all(fd, 3)
    os.write(fd, ANSWER + b"\n")
    screen += read_all(fd, 3)
    os.write(go_now, b"x")
    os.waitpid(pid, 0)
    return [
        ("shell took the terminal first: fg asks again", b"echo is off again" in screen),
        ("shell took the terminal first: the answer is not echoed", ANSWER not in screen),
        ("shell took the terminal first: the answer is read",
         b"349CC83A8280FFCAAB4ADC0CF19BBAF1" in screen),
    ]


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
    checks += shell_took_the_terminal_first(tool)
    for what, ok in checks:
        print(("PASS " if ok else "FAIL ") + what)
    failed = sum(not ok for _, ok in checks)
    print(f"{len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
