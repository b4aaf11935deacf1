#!/usr/bin/env python3
"""End-to-end runner: runs a program on one test case and compares its output.

A case is a directory holding:
  args            optional: the program's command-line words, on one line
  stdin           optional: what the program reads on its standard input
  pty-script      optional: instead of stdin, a dialogue run under a pseudo-terminal
                  (see tests/tools/ptydrive.py for its commands)
  env             optional: KEY=VALUE lines added to the environment ($RUN is the run directory)
  display         optional, empty: the case needs a display; it keeps the caller's DISPLAY
                  (ctest runs such cases under tests/tools/with-xvfb) and is skipped,
                  with exit status 77, when there is none
  setup/          optional: files copied into the run directory before the run
  rawscans/       optional: scenario files (*.scn) of synthetic raw scans; the runner
                  writes each scan into the run directory before the run, with the
                  program given by --rawscan (tests/support/rawscan)
  expected.out    what the program must print on its standard output
  expected.err    optional: what it must print on its standard error
  expected.status optional: its exit status (0 when absent)
  expected/       optional: files the run directory must hold afterwards, with these contents

The program runs in a fresh temporary directory, which is also its HOME, with
the configuration tree given by --share (ZUN_PATH and KARVEN_SHARE point at it).

Volatile fields are masked in both the actual and the expected texts by one rule
(mask() below), so expected files may hold either the real text or the mask:
  - the run directory's path                         -> <RUN>
  - dates 17-DEC-2026, 17-Dec-2026, 2026-12-17, 17DEC2026 -> <DATE>
  - clock times 18:54, 18:54:44, 18:54:44.123        -> <TIME>
  - the user's login name, the host name             -> <USER>, <HOST>
  - the program's process id                         -> <PID>
On a difference the runner prints a unified diff and exits 1.
--update rewrites the expected files from the actual run (masked).
"""
import argparse
import difflib
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

MONTHS = "JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC"
DATE_RES = [
    re.compile(r"\b\d{1,2}-(?:%s)-\d{4}\b" % MONTHS, re.I),
    re.compile(r"\b\d{4}-\d{2}-\d{2}(?=\b|T)"),
    re.compile(r"\b\d{1,2}(?:%s)\d{4}\b" % MONTHS, re.I),
]
TIME_RE = re.compile(r"\b\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?\b")


def mask(text, run_dir, pid=None):
    text = text.replace(run_dir, "<RUN>")
    real = os.path.realpath(run_dir)
    if real != run_dir:
        text = text.replace(real, "<RUN>")
    for r in DATE_RES:
        text = r.sub("<DATE>", text)
    text = TIME_RE.sub("<TIME>", text)
    user = os.environ.get("USER") or os.environ.get("LOGNAME")
    if not user:
        try:
            import pwd
            user = pwd.getpwuid(os.getuid()).pw_name
        except Exception:
            user = None
    host = socket.gethostname()
    if host:
        text = re.sub(r"\b%s\b" % re.escape(host), "<HOST>", text)
    if user:
        text = re.sub(r"\b%s\b" % re.escape(user), "<USER>", text)
    if pid:
        text = re.sub(r"\b%d\b" % pid, "<PID>", text)
    return text


def read(path, mode="r"):
    with open(path, mode, errors="replace") if mode == "r" else open(path, mode) as f:
        return f.read()


def compare(label, expected, actual):
    if expected == actual:
        return True
    diff = difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                "expected/" + label, "actual/" + label)
    sys.stdout.write("".join(diff))
    if not actual.endswith("\n"):
        sys.stdout.write("\n")
    return False


SKIPPED = 77


def make_rawscans(case, run_dir, rawscan):
    """Writes the case's synthetic raw scans into the run directory."""
    scn_dir = os.path.join(case, "rawscans")
    if not os.path.isdir(scn_dir):
        return True
    scenarios = sorted(os.path.join(scn_dir, n) for n in os.listdir(scn_dir) if n.endswith(".scn"))
    if not rawscan:
        print("the case has raw-scan scenarios but no --rawscan program was given")
        return False
    for scn in scenarios:
        proc = subprocess.run([rawscan, "-o", run_dir, scn], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
        if proc.returncode != 0:
            print("rawscan failed on %s:\n%s" % (scn, proc.stderr.decode(errors="replace")))
            return False
    return True


def program_env(run_dir, share, needs_display=False):
    """The environment of a run in run_dir, which is also its HOME, with the
    configuration tree share; makes the writable directories it names."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("ZUN_") and not k.startswith("KARVEN_")}
    env["HOME"] = run_dir
    env["TERM"] = env.get("TERM", "dumb")
    if not needs_display:
        env.pop("DISPLAY", None)
    if share:
        env["ZUN_PATH"] = share
        env["KARVEN_SHARE"] = share
        env["KARVEN_DAFS"] = os.path.join(share, "data")
        env["KARVEN_DAFSout"] = run_dir
        env["KARVEN_EPH"] = os.path.join(share, "data")
    for d in (".karven/log", ".karven/tmp", ".karven/procedures"):
        os.makedirs(os.path.join(run_dir, d), exist_ok=True)
    return env


def run_case(program, case, share, update, timeout, rawscan=None):
    needs_display = os.path.exists(os.path.join(case, "display"))
    if needs_display and not os.environ.get("DISPLAY", "").strip():
        print("SKIPPED (no display): " + case)
        return SKIPPED
    run_dir = tempfile.mkdtemp(prefix="karven-e2e-")
    try:
        setup = os.path.join(case, "setup")
        if os.path.isdir(setup):
            shutil.copytree(setup, run_dir, dirs_exist_ok=True)
        if not make_rawscans(case, run_dir, rawscan):
            return False
        env = program_env(run_dir, share, needs_display)
        env_file = os.path.join(case, "env")
        if os.path.exists(env_file):
            for line in read(env_file).splitlines():
                if "=" in line and not line.startswith("#"):
                    k, v = line.split("=", 1)
                    env[k.strip()] = v.replace("$RUN", run_dir)
        args = []
        if os.path.exists(os.path.join(case, "args")):
            args = read(os.path.join(case, "args")).split()
        pty_script = os.path.join(case, "pty-script")
        if os.path.exists(pty_script):
            cmd = [sys.executable, os.path.join(HERE, "..", "tools", "ptydrive.py"),
                   "--script", pty_script, "--", program] + args
            stdin_data = b""
        else:
            cmd = [program] + args
            stdin_path = os.path.join(case, "stdin")
            stdin_data = read(stdin_path, "rb") if os.path.exists(stdin_path) else b""
        try:
            proc = subprocess.Popen(cmd, cwd=run_dir, env=env, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            out, err = proc.communicate(stdin_data, timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
            print("TIMEOUT after %d s; output so far:" % timeout)
            print(out.decode(errors="replace"))
            print(err.decode(errors="replace"))
            return False
        pid = proc.pid
        out = mask(out.decode(errors="replace"), run_dir, pid)
        err = mask(err.decode(errors="replace"), run_dir, pid)
        ok = True
        exp_out = os.path.join(case, "expected.out")
        exp_err = os.path.join(case, "expected.err")
        exp_status = os.path.join(case, "expected.status")
        if update:
            open(exp_out, "w").write(out)
            if err or os.path.exists(exp_err):
                open(exp_err, "w").write(err)
            if proc.returncode != 0 or os.path.exists(exp_status):
                open(exp_status, "w").write("%d\n" % proc.returncode)
        else:
            ok &= compare("stdout", mask(read(exp_out), run_dir, pid), out)
            if os.path.exists(exp_err):
                ok &= compare("stderr", mask(read(exp_err), run_dir, pid), err)
            elif err.strip():
                sys.stdout.write("(stderr, not compared)\n" + err)
            want = int(read(exp_status).strip()) if os.path.exists(exp_status) else 0
            if proc.returncode != want:
                print("exit status %d, expected %d" % (proc.returncode, want))
                ok = False
        expected_dir = os.path.join(case, "expected")
        if os.path.isdir(expected_dir):
            for root, _, files in os.walk(expected_dir):
                for name in files:
                    exp_path = os.path.join(root, name)
                    rel = os.path.relpath(exp_path, expected_dir)
                    act_path = os.path.join(run_dir, rel)
                    if not os.path.exists(act_path):
                        print("missing file: " + rel)
                        ok = False
                        continue
                    actual = mask(read(act_path), run_dir, pid)
                    if update:
                        open(exp_path, "w").write(actual)
                    else:
                        ok &= compare(rel, mask(read(exp_path), run_dir, pid), actual)
        return ok
    finally:
        shutil.rmtree(run_dir, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--share", default="")
    ap.add_argument("--update", action="store_true")
    ap.add_argument("--timeout", type=int, default=60)
    ap.add_argument("--rawscan", default="", help="the synthetic raw-scan writer")
    ap.add_argument("cases", nargs="+")
    a = ap.parse_args()
    results = {c: run_case(a.program, c, a.share, a.update, a.timeout, a.rawscan) for c in a.cases}
    failed = [c for c, r in results.items() if r is not True and r != SKIPPED]
    for c in failed:
        print("FAILED: " + c)
    if failed:
        sys.exit(1)
    sys.exit(SKIPPED if all(r == SKIPPED for r in results.values()) else 0)


if __name__ == "__main__":
    main()
