#!/usr/bin/env python3
"""Drives a program through a pseudo-terminal, as a person at a terminal would.

Usage: ptydrive.py --script FILE [--timeout S] -- program [args...]

Script lines (blank lines and lines starting with # are skipped):
  expect TEXT     wait until TEXT appears in the output after the last match
  send TEXT       type TEXT followed by RETURN
  type TEXT       type TEXT without RETURN
  key NAME        press a key: ctrl-a .. ctrl-z, up, down, left, right, tab, return, backspace
  eof             Ctrl-D
  wait-exit       wait for the program to end

Everything the program writes is copied to standard output, with carriage
returns removed, so a test can compare the transcript. The exit status is the
program's, or 124 when an expectation times out.
"""
import argparse
import os
import pty
import select
import sys
import time

KEYS = {"up": b"\x1b[A", "down": b"\x1b[B", "right": b"\x1b[C", "left": b"\x1b[D",
        "tab": b"\t", "return": b"\r", "backspace": b"\x7f", "escape": b"\x1b"}
for i in range(26):
    KEYS["ctrl-" + chr(ord("a") + i)] = bytes([i + 1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--script", required=True)
    ap.add_argument("--timeout", type=float, default=20)
    ap.add_argument("command", nargs=argparse.REMAINDER)
    a = ap.parse_args()
    cmd = [c for c in a.command if c != "--"] if a.command and a.command[0] == "--" else a.command
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(cmd[0], cmd)
    out = bytearray()
    seen = 0

    def pump(wait):
        nonlocal out
        r, _, _ = select.select([fd], [], [], wait)
        if fd in r:
            try:
                data = os.read(fd, 4096)
            except OSError:
                return False
            if not data:
                return False
            out += data
        return True

    def expect(text):
        nonlocal seen
        deadline = time.time() + a.timeout
        needle = text.encode()
        while True:
            i = out.find(needle, seen)
            if i >= 0:
                seen = i + len(needle)
                return True
            if time.time() > deadline or not pump(0.05):
                if out.find(needle, seen) >= 0:
                    continue
                return False

    status = 0
    for line in open(a.script).read().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        verb, _, arg = line.partition(" ")
        if verb == "expect":
            if not expect(arg):
                sys.stdout.write(out.decode(errors="replace").replace("\r", ""))
                sys.stdout.write("\nptydrive: timed out waiting for %r\n" % arg)
                os.kill(pid, 9)
                sys.exit(124)
        elif verb == "send":
            os.write(fd, arg.encode() + b"\r")
        elif verb == "type":
            os.write(fd, arg.encode())
        elif verb == "key":
            os.write(fd, KEYS[arg.strip().lower()])
        elif verb == "eof":
            os.write(fd, b"\x04")
        elif verb == "wait-exit":
            break
        time.sleep(0.02)
    deadline = time.time() + a.timeout
    while time.time() < deadline:
        if not pump(0.05):
            break
        done, st = os.waitpid(pid, os.WNOHANG)
        if done:
            while pump(0.01):
                pass
            status = os.waitstatus_to_exitcode(st)
            break
    else:
        os.kill(pid, 9)
        status = 124
    if status == 0:
        try:
            _, st = os.waitpid(pid, 0)
            status = os.waitstatus_to_exitcode(st)
        except ChildProcessError:
            pass
    sys.stdout.write(out.decode(errors="replace").replace("\r", ""))
    sys.exit(status)


if __name__ == "__main__":
    main()
