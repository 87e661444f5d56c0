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
Only a named failing test counts: a share that ends badly without one (a
crash, a timeout, an abort) makes the fault "crashed", with the share's
status and last lines, and a crashed fault is neither caught nor
accepted. Nor is one that did not build ("no build") or whose text was
not found ("not applied"). --e2e also runs the end-to-end scenarios
(ctest -R e2e_) for every fault.
The code is put back even when the run is interrupted or terminated. The
exit status adds 1 when a visible fault was missed or the harmless ones
failed more than one test in all, and 2 when a fault crashed, did not
build or was not applied (the round could not judge it): 0 is a round
that passed.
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


def last_lines(text, count=4):
    """The last lines a share printed besides the test framework's progress
    lines, to tell a crash."""
    progress = re.compile(r"^(?:\[ *(?:RUN|OK|-+|=+|PASSED|SKIPPED) *\]|Running main\(\)|Note: Google Test filter)")
    lines = [line.strip() for line in text.splitlines() if line.strip()]
    return [line[:200] for line in lines if not progress.match(line)][-count:]


def unfinished_test(output):
    """The test a share was running when it ended, if any."""
    finished = set(re.findall(r"^\[ +(?:OK|FAILED|SKIPPED) +\] (\S+)", output, re.M))
    started = [name for name in re.findall(r"^\[ RUN +\] (\S+)", output, re.M) if name not in finished]
    return started[-1] if started else None


def status_text(code, timed_out):
    if timed_out:
        return "timed out and was stopped"
    if code < 0:
        try:
            return "ended on signal %s" % signal.Signals(-code).name
        except ValueError:
            return "ended on signal %d" % -code
    return "ended with status %d" % code


def run_sharded(program, cwd, timeout):
    """Runs the tests as one share a processor, side by side, each share
    named in its own filter (children the tests start see no sharding).
    Returns the tests that failed and a note for each share that ended
    badly without naming one (its status and last lines)."""
    names = list_tests(program, cwd)
    if not names:
        code, out = run(program + ["--gtest_list_tests"], cwd, 120)
        return [], ["listing the tests %s without a test: %s" % (status_text(code, code == -1),
                                                                  " / ".join(last_lines(out)))]
    shares = max(1, min(os.cpu_count() or 1, len(names)))
    env = dict(os.environ, ALSOFT_DRIVERS="null", QUORVEL_MESSAGES="stderr")
    running = []
    for index in range(shares):
        log = tempfile.TemporaryFile(mode="w+")
        share = "--gtest_filter=" + ":".join(names[index::shares])
        process = subprocess.Popen(program + [share], cwd=cwd, env=env, stdout=log, stderr=subprocess.STDOUT,
                                   text=True)
        running.append((process, log))
    failed, crashed = [], []
    try:
        for index, (process, log) in enumerate(running):
            timed_out = False
            try:
                code = process.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                code = process.wait()
                timed_out = True
            log.seek(0)
            out = log.read()
            found = failed_tests(out)
            failed += found
            if (code != 0 or timed_out) and not found:
                during = unfinished_test(out)
                crashed.append("share %d %s%s; last lines: %s" % (index, status_text(code, timed_out),
                                                                  " in " + during if during else "",
                                                                  " / ".join(last_lines(out)) or "none"))
    finally:
        for process, log in running:
            if process.poll() is None:
                process.kill()
                process.wait()
            log.close()
    return sorted(set(failed)), crashed


def try_mutant(source, build, mutant, e2e):
    """The outcome ("not applied", "no build", "failed", "crashed" or
    "passed"), the tests that failed (or what kept the fault from being
    tried) and the notes of the shares that ended badly."""
    try:
        original = apply(source, mutant)
    except ValueError as error:
        return "not applied", [str(error)], []
    try:
        code, out = run(["cmake", "--build", build, "--target", "quorvel_tests", "-j8"], source, 1800)
        if code != 0:
            return "no build", [line for line in out.splitlines() if "error" in line][:3], []
        # A visible fault needs one failing test; a harmless one must pass them all.
        # Each test's start is printed, so a share that crashes tells in which.
        program = [os.path.join(build, "tests", "quorvel_tests")]
        if mutant.kind == "visible" and not e2e:
            program.append("--gtest_fail_fast")
        failed, crashed = run_sharded(program, build, 900)
        if e2e:
            code, out = run(["ctest", "--test-dir", build, "-R", "^e2e_", "-j4", "--output-on-failure"],
                            source, 3600)
            named = ["%s (e2e)" % name for name in re.findall(r"\d+ - (e2e_\S+) \(", out)]
            failed += named
            if code != 0 and not named:
                crashed.append("the end-to-end run %s: %s" % (status_text(code, code == -1),
                                                              " / ".join(last_lines(out))))
        if failed:
            return "failed", failed, crashed
        return ("crashed" if crashed else "passed"), [], crashed
    finally:
        restore(source, mutant, original)


def cell(text):
    """Text fit for a cell of the report's table."""
    return text.replace("|", "\\|").replace("\n", " ")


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
    counts = {kind: {"failed": 0, "passed": 0, "crashed": 0, "untried": 0} for kind in KINDS}
    harmless_failures = 0
    print("| fault | kind | where | outcome |")
    print("|---|---|---|---|")
    for mutant in mutants:
        result, failed, crashed = try_mutant(source, build, mutant, args.e2e)
        visible = mutant.kind == "visible"
        if result == "failed":
            outcome = ("caught by " if visible else "failing ") + ", ".join(failed)
            if crashed:
                outcome += "; besides, " + "; ".join(crashed)
        elif result == "passed":
            outcome = "missed" if visible else "accepted"
        elif result == "crashed":
            outcome = ("crashed, not caught: " if visible else "crashed: ") + "; ".join(crashed)
        else:
            outcome = result + (", not caught: " if visible else ": ") + "; ".join(failed)
        counts[mutant.kind][result if result in ("failed", "passed", "crashed") else "untried"] += 1
        if not visible and result == "failed":
            harmless_failures += len(failed)
        print("| %s | %s | %s | %s |" % (cell("%s: %s" % (mutant.name, mutant.describe())), mutant.kind,
                                         mutant.path, cell(outcome)), flush=True)
    seen, harmless = counts["visible"], counts["harmless"]
    print("\nvisible faults: %d caught, %d missed, %d crashed, %d not built or not applied"
          % (seen["failed"], seen["passed"], seen["crashed"], seen["untried"]))
    print("harmless renumberings: %d accepted, %d failing (%d tests failed in all), %d crashed, "
          "%d not built or not applied"
          % (harmless["passed"], harmless["failed"], harmless_failures, harmless["crashed"], harmless["untried"]))
    status = 0
    if seen["passed"] or harmless_failures > 1:
        status |= 1
    if seen["crashed"] + seen["untried"] + harmless["crashed"] + harmless["untried"]:
        status |= 2
        print("some faults could not be judged (crashed, not built or not applied): exit status %d" % status)
    return status


if __name__ == "__main__":
    sys.exit(main())
