#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Ctrl+Z at an answer prompt, as an author at an interactive shell meets it:
the command runs in bash with job control on a terminal; half the answer is
typed, Ctrl+Z, `fg`, then the whole answer. Everything the terminal was sent
is kept, so an echoed answer shows wherever it went, and so does the shell's
echo once the command is done.

    suspend_at_prompt.py PROMPT ANSWER [--then WAIT-FOR REPLY]... -- COMMAND...
prints PASS/FAIL lines and exits 1 if any failed."""
import os
import pty
import re
import select
import shlex
import sys
import time


class Terminal:
    def __init__(self):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])
        self.seen = b""

    def until(self, text, timeout=600, after=0):
        """Whether TEXT comes, past the first AFTER bytes, within TIMEOUT."""
        end = time.time() + timeout
        while text not in self.seen[after:] and time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                try:
                    self.seen += os.read(self.fd, 4096)
                except OSError:
                    break
        return text in self.seen[after:]

    def until_job_stopped(self, timeout=30):
        """Whether every process the shell started is stopped: a person types
        fg only once the job is still, and a loaded machine may stop the
        command a while after the shell has said so."""
        end = time.time() + timeout
        while time.time() < end:
            states = [state for pid, state in session_states(self.pid) if pid != self.pid]
            if states and all(state == "T" for state in states):
                return True
            time.sleep(0.05)
        return False

    def until_match(self, pattern, timeout=600, after=0):
        """Whether PATTERN (a regular expression) matches past AFTER in time."""
        end = time.time() + timeout
        while not re.search(pattern, self.seen[after:]) and time.time() < end:
            self.until(b"\0", 0.1)
        return re.search(pattern, self.seen[after:]) is not None

    def type(self, text):
        os.write(self.fd, text)

    def close(self):
        self.type(b"exit\n")
        for _ in range(20):
            if os.waitpid(self.pid, os.WNOHANG)[0]:
                return
            self.until(b"\0", 0.1)
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)


def session_states(session):
    """(pid, state) of each process in SESSION."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == session:
            found.append((int(name), fields[0]))
    return found


def run(prompt, answer, command, then=()):
    """[(what, ok)] for one command."""
    t = Terminal()
    t.type(b"PS1='$ '; (" + shlex.join(command).encode() + b"; echo \"done: $?\")\n")
    asked = t.until(prompt.encode())
    half = answer[: len(answer) // 2].encode()
    t.type(half)
    time.sleep(0.3)
    t.type(b"\x1a")
    stopped = t.until(b"Stopped", 30) and t.until_job_stopped()
    mark = len(t.seen)
    # The shell runs the rest of the line once the job stops: the end of the
    # command counts only after fg.
    t.type(b"fg\n")
    asked_again = t.until(prompt.encode(), 30, after=mark)
    time.sleep(0.3)
    t.type(answer.encode() + b"\n")
    for wait_for, reply in then:
        t.until(wait_for.encode(), 600, after=mark)
        t.type(reply.encode() + b"\n")
    finished = t.until_match(rb"done: [0-9]", 600, after=mark)
    t.close()
    screen = t.seen
    return [
        ("asks for the answer", asked),
        ("Ctrl+Z stops it", stopped),
        ("fg asks for the answer again", asked_again),
        ("runs to its end", finished),
        ("the half typed before Ctrl+Z is nowhere on the screen", half not in screen),
        ("the answer typed after fg is nowhere on the screen", answer.encode() not in screen),
    ], screen


def main(argv):
    split = argv.index("--")
    head, command = argv[:split], argv[split + 1:]
    prompt, answer = head[0], head[1]
    then = [(head[i + 1], head[i + 2]) for i, arg in enumerate(head) if arg == "--then"]
    checks, screen = run(prompt, answer, command, then)
    for what, ok in checks:
        print(("PASS " if ok else "FAIL ") + what)
    failed = sum(not ok for _, ok in checks)
    if failed:
        print("the terminal showed:\n" + screen.decode(errors="replace")[-3000:])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
