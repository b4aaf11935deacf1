#!/usr/bin/env python3
"""Runs the sessions shown in the README and compares what they print.

A session is a fenced code block that follows a line "<!-- session -->" in
the README. Its lines starting with a prompt, "OLVU> " (or "OLVU: " inside a
loop), are commands, typed in that order; every other line is what the commands before it print, where a line
"..." stands for any number of lines. The commands run in one karven run
(standard input not a terminal, a fresh HOME and working directory, as the
end-to-end runner sets them up); the output of start-up, before the first
command, is not compared. The run must end with exit status 0.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import runner  # noqa: E402

MARKER = "<!-- session -->"
PROMPTS = ("OLVU> ", "OLVU: ")
# Printed by a first command of our own, so that start-up output can be cut off.
START = "--- readme session ---"


def sessions(readme):
    """The sessions of the README: lists of (commands, expected lines)."""
    lines = open(readme).read().splitlines()
    found = []
    i = 0
    while i < len(lines):
        if lines[i].strip() != MARKER:
            i += 1
            continue
        i += 1
        while i < len(lines) and not lines[i].startswith("```"):
            i += 1
        i += 1
        commands, expected = [], []
        while i < len(lines) and not lines[i].startswith("```"):
            prompt = next((p for p in PROMPTS if lines[i].startswith(p)), None)
            if prompt:
                commands.append(lines[i][len(prompt):])
            else:
                expected.append(lines[i].rstrip())
            i += 1
        found.append((commands, expected))
    return found


def matches(expected, actual):
    """True when actual fits expected, "..." matching any run of lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(matches(expected[1:], actual[k:]) for k in range(len(actual) + 1))
    return bool(actual) and actual[0] == expected[0] and matches(expected[1:], actual[1:])


def run_session(program, share, commands, expected):
    run_dir = tempfile.mkdtemp(prefix="karven-readme-")
    try:
        env = runner.program_env(run_dir, share)
        stdin = "SAY \"%s\"\n" % START + "\n".join(commands) + "\n"
        proc = subprocess.run([program, "-nw"], cwd=run_dir, env=env, input=stdin.encode(),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        out = runner.mask(proc.stdout.decode(errors="replace"), run_dir, None).splitlines()
        if START not in out:
            print("the session did not start; output:\n" + "\n".join(out))
            return False
        actual = [l.rstrip() for l in out[out.index(START) + 1:]]
        ok = matches(expected, actual)
        if not ok:
            print("commands:\n  " + "\n  ".join(commands))
            print("README shows:\n  " + "\n  ".join(expected))
            print("karven prints:\n  " + "\n  ".join(actual))
        if proc.returncode != 0:
            print("exit status %d" % proc.returncode)
            ok = False
        return ok
    finally:
        shutil.rmtree(run_dir, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--share", required=True)
    ap.add_argument("readme")
    a = ap.parse_args()
    a.program = os.path.abspath(a.program)
    found = sessions(a.readme)
    if not found:
        print("no session in " + a.readme)
        sys.exit(1)
    failed = [n for n, (c, e) in enumerate(found, 1) if not run_session(a.program, a.share, c, e)]
    for n in failed:
        print("FAILED: session %d of %s" % (n, a.readme))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
