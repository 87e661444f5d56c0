#!/usr/bin/env python3
"""Puts faults into the game's code one at a time and runs the unit tests
against each: a fault a player would see must fail a test, a harmless
renumbering must not.

A mutants file holds one block per fault:

    == map-arrow-away | visible | game/scenes/map_scene.cpp
    # the map arrow heads away from the new spot
    - new BvMoveToBehavior(m_Target, kArrowSpeed)
    + new BvMoveToBehavior(m_MapArrow->GetPosition() * 2.0f - m_Target, kArrowSpeed)

The header names the fault, its kind ("visible" or "harmless") and the file
(from the source folder); "#" lines say what it does; each "-" line is text
that occurs exactly once in the file, replaced by the "+" line after it.

Usage (from the source folder, with a configured build folder; the tests
that need a window want a display, so run it under xvfb-run):

    xvfb-run -a python3 tests/mutation/run_mutants.py build tests/mutation/scenes.txt [--e2e] [--only ID,...]

For each fault: apply, build the unit test program, run its tests (a
share a processor, side by side), put the code back. The report lists
every fault with its outcome: a visible fault "caught" by the tests that
failed (each share stops at its first), or "missed"; a harmless one
"accepted" when no test fails, or "failing" with the tests it fails.
--e2e also runs the end-to-end scenarios (ctest -R e2e_) for every fault.
The code is put back even when the run is interrupted or terminated; the
exit status is 1 when a visible fault was missed or a harmless one failed
more than one test in all.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile

KINDS = ("visible", "harmless")


class Mutant:
    def __init__(self, name, kind, path):
        self.name, self.kind, self.path = name, kind, path
        self.notes, self.edits = [], []

    def describe(self):
        return " ".join(self.notes)


def read_mutants(path):
    mutants, old = [], None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            where = "%s:%d" % (path, number)
            if line.startswith("== "):
                parts = [p.strip() for p in line[3:].split("|")]
                if len(parts) != 3 or parts[1] not in KINDS:
                    sys.exit("%s: expected '== name | visible|harmless | file'" % where)
                mutants.append(Mutant(*parts))
            elif not line.strip():
                continue
            elif not mutants:
                if not line.startswith("#"):
                    sys.exit("%s: text before the first fault" % where)
            elif line.startswith("#"):
                # What the fault does, under its header; a comment after its
                # edits heads the next faults.
                if not mutants[-1].edits:
                    mutants[-1].notes.append(line[1:].strip())
            elif line.startswith("- "):
                old = line[2:]
            elif line.startswith("+ ") or line == "+":
                if old is None:
                    sys.exit("%s: '+' without a '-' before it" % where)
                mutants[-1].edits.append((old, line[2:]))
                old = None
            else:
                sys.exit("%s: unreadable line" % where)
    return mutants


def apply(source, mutant):
    """The file's text before the fault; raises ValueError when an edit
    does not find its text exactly once."""
    path = os.path.join(source, mutant.path)
    with open(path, encoding="utf-8") as f:
        original = f.read()
    text = original
    for old, new in mutant.edits:
        count = text.count(old)
        if count != 1:
            raise ValueError("'%s' occurs %d times in %s" % (old, count, mutant.path))
        text = text.replace(old, new)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return original


def restore(source, mutant, original):
    with open(os.path.join(source, mutant.path), "w", encoding="utf-8") as f:
        f.write(original)


def run(command, cwd, timeout):
    env = dict(os.environ, ALSOFT_DRIVERS="null", QUORVEL_MESSAGES="stderr")
    try:
        done = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True, timeout=timeout)
        return done.returncode, done.stdout + done.stderr
    except subprocess.TimeoutExpired as expired:
        out = (expired.stdout or b"") + (expired.stderr or b"")
        return -1, out.decode(errors="replace") if isinstance(out, bytes) else out


def failed_tests(output):
    return sorted(set(re.findall(r"^\[  FAILED  \] (\S+\.\S+)", output, re.M)))


def list_tests(program, cwd):
    """The program's test names, without the child bodies (suites named
    *Child run only inside another test's child process, as under CTest)."""
    code, out = run(program + ["--gtest_list_tests"], cwd, 120)
    names, suite = [], None
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split()[0]
        elif suite and not suite.endswith("Child."):
            names.append(suite + line.split()[0])
    return names


def run_sharded(program, cwd, timeout):
    """Runs the tests as one share a processor, side by side, each share
    named in its own filter (children the tests start see no sharding); the
    tests that failed, or a note for a share that ended badly without one."""
    names = list_tests(program, cwd)
    shares = max(1, min(os.cpu_count() or 1, len(names)))
    env = dict(os.environ, ALSOFT_DRIVERS="null", QUORVEL_MESSAGES="stderr")
    running = []
    for index in range(shares):
        log = tempfile.TemporaryFile(mode="w+")
        share = "--gtest_filter=" + ":".join(names[index::shares])
        process = subprocess.Popen(program + [share], cwd=cwd, env=env, stdout=log, stderr=subprocess.STDOUT,
                                   text=True)
        running.append((process, log))
    failed = []
    try:
        for index, (process, log) in enumerate(running):
            try:
                code = process.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                code = process.wait()
            log.seek(0)
            found = failed_tests(log.read())
            if code != 0 and not found:
                found = ["(share %d of the tests ended with status %d)" % (index, code)]
            failed += found
    finally:
        for process, log in running:
            if process.poll() is None:
                process.kill()
                process.wait()
            log.close()
    return sorted(set(failed))


def try_mutant(source, build, mutant, e2e):
    try:
        original = apply(source, mutant)
    except ValueError as error:
        return "not applied", [str(error)]
    try:
        code, out = run(["cmake", "--build", build, "--target", "quorvel_tests", "-j8"], source, 1800)
        if code != 0:
            return "no build", [line for line in out.splitlines() if "error" in line][:3]
        # A visible fault needs one failing test; a harmless one must pass them all.
        program = [os.path.join(build, "tests", "quorvel_tests"), "--gtest_brief=1"]
        if mutant.kind == "visible" and not e2e:
            program.append("--gtest_fail_fast")
        failed = run_sharded(program, build, 900)
        if e2e:
            code, out = run(["ctest", "--test-dir", build, "-R", "^e2e_", "-j4", "--output-on-failure"],
                            source, 3600)
            failed += ["%s (e2e)" % name for name in re.findall(r"\d+ - (e2e_\S+) \(", out)]
        return "failed" if failed else "passed", failed
    finally:
        restore(source, mutant, original)


def main():
    # A terminated run unwinds like an interrupted one, so the fault in hand
    # is taken out of the code.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="the configured build folder")
    parser.add_argument("mutants", help="the mutants file")
    parser.add_argument("--e2e", action="store_true", help="run the end-to-end scenarios too")
    parser.add_argument("--only", default="", help="comma-separated names of the faults to try")
    parser.add_argument("--source", default=".", help="the source folder (default: here)")
    args = parser.parse_args()
    source, build = os.path.abspath(args.source), os.path.abspath(args.build)
    mutants = read_mutants(args.mutants)
    if args.only:
        wanted = set(args.only.split(","))
        mutants = [m for m in mutants if m.name in wanted]
    missed, harmless_failures = 0, 0
    print("| fault | kind | where | outcome |")
    print("|---|---|---|---|")
    for mutant in mutants:
        result, failed = try_mutant(source, build, mutant, args.e2e)
        if result == "failed":
            outcome = ("caught by " if mutant.kind == "visible" else "failing ") + ", ".join(failed)
        elif result == "passed":
            outcome = "missed" if mutant.kind == "visible" else "accepted"
        else:
            outcome = result + ": " + "; ".join(failed)
        if mutant.kind == "visible" and result != "failed":
            missed += 1
        if mutant.kind == "harmless" and result == "failed":
            harmless_failures += len(failed)
        print("| %s: %s | %s | %s | %s |" % (mutant.name, mutant.describe(), mutant.kind, mutant.path, outcome),
              flush=True)
    print("\nvisible faults missed: %d; tests failed by harmless renumberings: %d" % (missed, harmless_failures))
    return 1 if missed or harmless_failures > 1 else 0


if __name__ == "__main__":
    sys.exit(main())
