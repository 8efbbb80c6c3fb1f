#!/usr/bin/env python3
"""Mutation testing of the module's folders.

Each mutant is one small change of one line (an operator swapped, a constant moved by one, a
condition negated, a statement left out). Every mutant is built in a tree of its own, one per
worker, incrementally, and the headless tests of the module run against it: a mutant that makes
a test fail is killed, one that passes every test survives. The tests that scripts/test.sh runs
sanitized as well run so here too, in a sanitized tree of the worker's, once the plain ones
pass. Mutants that do not compile do not count. Survivors listed in tests/mutants-equivalent.txt change no behaviour (the file says why)
and leave the score.

The mutants come from universalmutator's `mutate` when it is on PATH, else from the operators
below, which follow its C++ rules.
"""

import argparse
import concurrent.futures
import difflib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
from dataclasses import astuple, dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_FOLDERS = ["show", "frame", "password", "arrow", "examples/tessera"]
EQUIVALENT_FILE = ROOT / "tests" / "mutants-equivalent.txt"
TEST_PROGRAMS = ["tests_password", "tests_arrow", "tests_frame", "tests_show", "tests_tessera",
                 "tests_scenario"]
# The folder whose own tests run first: they kill most of its mutants soonest.
FIRST_PROGRAM = {"show": "tests_show", "frame": "tests_frame", "password": "tests_password",
                 "arrow": "tests_arrow", "examples/tessera": "tests_scenario"}
BUILD_TARGETS = TEST_PROGRAMS + ["brindlemark", "tessera"]
# The folders whose tests scripts/test.sh runs once more under AddressSanitizer and
# UndefinedBehaviorSanitizer (the code that reads outside input): a mutant there that reads or
# writes past a block, which no plain test can see, is killed by that run as by the test command.
SANITIZED_PROGRAM = {"show": "tests_show"}
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0",
    "LSAN_OPTIONS": f"suppressions={ROOT / 'tests' / 'lsan.supp'}:print_suppressions=0",
    "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1",
}
# The commit whose tree is mutated and tested; None for the working tree as it is.
REVISION = None


def read_source(path):
    if REVISION is None:
        return (ROOT / path).read_text()
    return subprocess.run(["git", "show", f"{REVISION}:{path}"], cwd=ROOT, check=True,
                          stdout=subprocess.PIPE, text=True).stdout
# A program that runs this long hangs on the mutant (a test program takes seconds): killed.
TEST_TIMEOUT = 60


@dataclass(frozen=True)
class Mutant:
    path: str  # relative to the root
    line: int  # 1-based
    before: str
    after: str

    def key(self):
        return (self.path, self.before.strip(), self.after.strip())


# ---- the operators --------------------------------------------------------------------------

# Binary operators as clang-format writes them, with a blank on each side, and what each may
# become.
BINARY_SWAPS = {
    "==": ["!="], "!=": ["=="], "<=": ["<", ">"], ">=": [">", "<"], "<": ["<=", ">"],
    ">": [">=", "<"], "&&": ["||"], "||": ["&&"], "+": ["-"], "-": ["+"], "*": ["/"],
    "/": ["*"], "%": ["*"], "+=": ["-="], "-=": ["+="], "&": ["|"], "|": ["&"],
}
BINARY = re.compile(r"(?<= )(==|!=|<=|>=|&&|\|\||\+=|-=|[<>+\-*/%&|])(?= )")
INCREMENT = re.compile(r"\+\+|--")
NUMBER = re.compile(r"(?<![\w.])(0[xX][0-9A-Fa-f]+|\d+)([uUlL]*)(?![\w.])")
BOOLEAN = {"true": "false", "false": "true", "TRUE": "FALSE", "FALSE": "TRUE"}
WORD = re.compile(r"\b(true|false|TRUE|FALSE)\b")
CONDITION = re.compile(r"\b(if|while) \(")
NOT = re.compile(r"(?<![!=])!(?!=)")
# Statements that leave nothing to delete, or whose deletion the compiler must refuse anyway.
KEEP = re.compile(r"^\s*(return\b|break;|case\b|default:|using\b|namespace\b|[{}]|#|//)")
# A declaration: leaving it out only makes a mutant that does not build.
DECLARATION = re.compile(
    r"^\s*(?:(?:const|constexpr|static|extern|inline)\s+)*[\w:<>]+[*&]?\s+[*&]?\w+\s*"
    r"(?:\[[^\]]*\])?\s*(?:=|\{|;|\()")


def code_spans(line):
    """The parts of `line` outside string and character literals and before a comment."""
    spans, start, i, quote = [], 0, 0, None
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote, start = None, i + 1
        elif c in "\"'":
            spans.append((start, i))
            quote = c
        elif line.startswith("//", i):
            break
        i += 1
    if quote is None:
        spans.append((start, i))
    return spans


def in_code(spans, at):
    return any(a <= at < b for a, b in spans)


def matching_paren(line, open_at):
    depth = 0
    for i in range(open_at, len(line)):
        depth += {"(": 1, ")": -1}.get(line[i], 0)
        if depth == 0:
            return i
    return None


def line_mutants(line, previous=""):
    """Every one-change variant of a line of code."""
    stripped = line.strip()
    if not stripped or stripped.startswith(("#", "//", "*", "/*")):
        return []
    spans = code_spans(line)
    out = []

    def at(match, text, start=None, end=None):
        a = match.start() if start is None else start
        b = match.end() if end is None else end
        out.append(line[:a] + text + line[b:])

    for m in BINARY.finditer(line):
        if in_code(spans, m.start()):
            for other in BINARY_SWAPS[m.group(1)]:
                at(m, other)
    for m in INCREMENT.finditer(line):
        if in_code(spans, m.start()):
            at(m, "--" if m.group() == "++" else "++")
    for m in NUMBER.finditer(line):
        if not in_code(spans, m.start()):
            continue
        text, suffix = m.group(1), m.group(2)
        value = int(text, 0)
        for moved in (value + 1, value - 1):
            if moved < 0:
                continue
            spelt = hex(moved) if text.lower().startswith("0x") else str(moved)
            at(m, spelt + suffix)
    for m in WORD.finditer(line):
        if in_code(spans, m.start()):
            at(m, BOOLEAN[m.group(1)])
    for m in CONDITION.finditer(line):
        open_at = m.end() - 1
        close = matching_paren(line, open_at)
        if close is not None and in_code(spans, m.start()):
            inner = line[open_at + 1:close]
            at(m, m.group(1) + " (!(" + inner + "))", m.start(), close + 1)
    for m in NOT.finditer(line):
        if in_code(spans, m.start()):
            at(m, "")
    starts_statement = previous.rstrip().endswith((";", "{", "}", ":")) or not previous.strip()
    if (stripped.endswith(";") and starts_statement and not KEEP.match(line) and
            not DECLARATION.match(line)):
        out.append("")  # the statement left out
    return [mutated for mutated in dict.fromkeys(out) if mutated != line]


def own_mutants(path):
    lines = read_source(path).split("\n")
    mutants = []
    for number, line in enumerate(lines, 1):
        for after in line_mutants(line, lines[number - 2] if number > 1 else ""):
            mutants.append(Mutant(path, number, line, after))
    return mutants


def universal_mutants(path):
    """The mutants universalmutator's `mutate` writes for `path`, as one-line changes."""
    text = read_source(path)
    original = text.split("\n")
    mutants = []
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / Path(path).name
        source.write_text(text)
        mutant_folder = Path(folder) / "mutants"
        mutant_folder.mkdir()
        subprocess.run(["mutate", str(source), "cpp", "--noCheck", "--mutantDir",
                        str(mutant_folder)],
                       check=True, stdout=subprocess.DEVNULL)
        for mutant_file in sorted(mutant_folder.iterdir()):
            changed = mutant_file.read_text().split("\n")
            matcher = difflib.SequenceMatcher(a=original, b=changed, autojunk=False)
            edits = [op for op in matcher.get_opcodes() if op[0] != "equal"]
            if len(edits) != 1 or edits[0][2] - edits[0][1] != 1:
                continue  # only one-line changes can be named by file and line
            _, a0, _, b0, b1 = edits[0]
            mutants.append(Mutant(path, a0 + 1, original[a0], "\n".join(changed[b0:b1])))
    return mutants


def folder_exists(folder):
    if REVISION is None:
        return (ROOT / folder).is_dir()
    kind = run(["git", "cat-file", "-t", f"{REVISION}:{folder}"], cwd=ROOT).stdout.strip()
    return kind == "tree"


def source_files(folders):
    command = ["git", "ls-files", "-co", "--exclude-standard"] if REVISION is None else \
        ["git", "ls-tree", "-r", "--name-only", REVISION]
    listed = run(command + ["--"] + list(folders), cwd=ROOT).stdout.split("\n")
    return sorted(p for p in listed if p.endswith((".cpp", ".h")))


# ---- the equivalent mutants -----------------------------------------------------------------

def read_equivalents():
    """Entries of four lines: the file, "- " the line as written, "+ " as mutated, "why: "."""
    known = {}
    if not EQUIVALENT_FILE.exists():
        return known
    lines = [l for l in EQUIVALENT_FILE.read_text().split("\n") if not l.startswith("#")]
    i = 0
    while i < len(lines):
        if not lines[i].strip():
            i += 1
            continue
        path, before, after, why = (l.strip() for l in lines[i:i + 4])
        if not (before.startswith("- ") and after.startswith("+") and why.startswith("why:")):
            sys.exit(f"{EQUIVALENT_FILE}: entry at '{path}' is not file, -, +, why:")
        known[(path, before[2:].strip(), after[1:].strip())] = why[4:].strip()
        i += 4
    return known


# ---- the workers ----------------------------------------------------------------------------

def run(command, cwd=None, timeout=None, env=None):
    return subprocess.run(command, cwd=cwd, timeout=timeout, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace")


def sanitized_program(path):
    return next((p for f, p in SANITIZED_PROGRAM.items() if path.startswith(f + "/")), None)


def run_as_group(command, cwd, timeout, env):
    """Runs `command` in a process group of its own, all of which a timeout kills: a saver that
    a test program started and that hangs on the mutant must not spin on once its test ends."""
    with subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace",
                          start_new_session=True) as process:
        try:
            out, _ = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            raise
        return subprocess.CompletedProcess(command, process.returncode, out)


def install_packages_of_revision():
    """Runs the commit's own scripts/bootstrap.sh, which installs the packages its build needs:
    an earlier tree may need one that the working tree no longer does."""
    listed = run(["git", "cat-file", "-e", f"{REVISION}:scripts/bootstrap.sh"], cwd=ROOT)
    if listed.returncode != 0:
        return
    script = read_source("scripts/bootstrap.sh")
    installed = subprocess.run(["bash", "-s"], input=script, text=True)
    if installed.returncode != 0:
        sys.exit(f"mutants: the bootstrap of {REVISION[:12]} failed")


class Worker:
    """A copy of the tree with a build folder of its own, and a sanitized one where needed."""

    def __init__(self, base, number, sanitized=()):
        self.source = base / f"w{number}" / "src"
        self.build = base / f"w{number}" / "build"
        self.sanitized_build = base / f"w{number}" / "asan"
        self.sanitized = list(sanitized)  # the sanitized test programs this run needs

    def prepare(self):
        # Files the tree no longer has must not stay behind for the build to find.
        shutil.rmtree(self.source, ignore_errors=True)
        self.source.mkdir(parents=True)
        # The tree's files with their times, so that the build stays incremental from one run
        # to the next.
        if REVISION is None:
            listed = run(["git", "ls-files", "-co", "--exclude-standard"], cwd=ROOT).stdout
            names = "\n".join(n for n in listed.split("\n") if n and not n.startswith("build/")
                              and (ROOT / n).is_file())
            packed = subprocess.run(["tar", "-cf", "-", "-T", "-"], cwd=ROOT,
                                    input=names.encode(), stdout=subprocess.PIPE,
                                    check=True).stdout
        else:
            packed = subprocess.run(["git", "archive", REVISION], cwd=ROOT,
                                    stdout=subprocess.PIPE, check=True).stdout
        subprocess.run(["tar", "-xf", "-"], cwd=self.source, input=packed, check=True)
        # A file that held a mutant when a run stopped may have an object newer than itself.
        for folder in DEFAULT_FOLDERS:
            for path in (self.source / folder).rglob("*"):
                if path.is_file():
                    os.utime(path)
        if not (self.build / "build.ninja").exists():
            configured = run(["cmake", "-S", str(self.source), "-B", str(self.build), "-G",
                              "Ninja", "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS_DEBUG=-O0",
                              "-DBRINDLEMARK_BENCH=OFF"])
            if configured.returncode != 0:
                sys.exit("configuring a mutant tree failed:\n" + configured.stdout)
        built = self.compile()
        if built.returncode != 0:
            sys.exit("the unchanged tree does not build:\n" + built.stdout[-4000:])
        if self.sanitized:
            self.prepare_sanitized()

    def prepare_sanitized(self):
        # As scripts/configure_sanitized.sh builds it, without the fuzzers' instrumentation
        # (only the tests run here) and unoptimised, which builds a mutant soonest.
        if not (self.sanitized_build / "build.ninja").exists():
            env = dict(os.environ, CC="clang-14", CXX="clang++-14")
            configured = run(["cmake", "-S", str(self.source), "-B", str(self.sanitized_build),
                              "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                              "-DCMAKE_CXX_FLAGS_DEBUG=-O0", "-DBRINDLEMARK_ASAN=ON",
                              "-DBRINDLEMARK_BENCH=OFF"], env=env)
            if configured.returncode != 0:
                sys.exit("configuring a sanitized mutant tree failed:\n" + configured.stdout)
        built = self.compile(self.sanitized, build=self.sanitized_build)
        if built.returncode != 0:
            sys.exit("the unchanged tree does not build sanitized:\n" + built.stdout[-4000:])

    def compile(self, targets=BUILD_TARGETS, jobs=1, build=None):
        return run(["cmake", "--build", str(build or self.build), "--parallel", str(jobs),
                    "--target"] + list(targets))

    def tests_pass(self, programs=TEST_PROGRAMS, skip=None, build=None, extra_env=None):
        build = build or self.build
        env = dict(os.environ, WIN16_DISPLAY="headless", **(extra_env or {}))
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        for program in programs:
            if program == skip:
                continue
            try:
                result = run_as_group([str(build / "tests" / program), "--gtest_fail_fast",
                                       "--gtest_brief=1", "--gtest_filter=-*LongTest.*"],
                                      cwd=build / "tests", timeout=TEST_TIMEOUT, env=env)
            except subprocess.TimeoutExpired:
                return False
            if result.returncode != 0:
                return False
        return True

    def sanitized_verdict(self, mutant):
        """The verdict of a mutant that passed the plain tests."""
        program = sanitized_program(mutant.path)
        if program is None:
            return "survived"
        if self.compile([program], build=self.sanitized_build).returncode != 0:
            return "invalid"
        passed = self.tests_pass([program], build=self.sanitized_build, extra_env=SANITIZER_ENV)
        return "survived" if passed else "killed"

    def judge(self, mutant):
        """'killed', 'survived' or 'invalid' (does not build)."""
        target = self.source / mutant.path
        original = target.read_text()
        lines = original.split("\n")
        lines[mutant.line - 1] = mutant.after
        target.write_text("\n".join(lines))
        try:
            first = next((p for f, p in FIRST_PROGRAM.items() if mutant.path.startswith(f + "/")),
                         TEST_PROGRAMS[0])
            # The folder's own tests first, built alone: most mutants die there.
            if self.compile([first, "brindlemark", "tessera"]).returncode != 0:
                return "invalid"
            if not self.tests_pass([first]):
                return "killed"
            if self.compile().returncode != 0:
                return "invalid"
            if not self.tests_pass(TEST_PROGRAMS, skip=first):
                return "killed"
            return self.sanitized_verdict(mutant)
        finally:
            target.write_text(original)  # a new time: the next build takes it


def main():
    parser = argparse.ArgumentParser(description="Mutation testing of the module's folders.")
    parser.add_argument("folders", nargs="*", default=DEFAULT_FOLDERS)
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1),
                        help="mutants built and tested at once (default: 6 at most)")
    parser.add_argument("--list", action="store_true", help="print the mutants and stop")
    parser.add_argument("--revision", help="mutate and test the tree of this commit instead of "
                                           "the working tree (to score the tests of that time)")
    parser.add_argument("--again", action="store_true",
                        help="judge only the mutants that survived the last run or are new; the "
                             "others keep their verdict (tests are only ever added)")
    options = parser.parse_args()

    global REVISION
    if options.revision is not None:
        named = run(["git", "rev-parse", "--verify", "--quiet", options.revision + "^{commit}"],
                    cwd=ROOT)
        if named.returncode != 0:
            sys.exit(f"mutants: no commit {options.revision}")
        REVISION = named.stdout.strip()
    for folder in options.folders:
        if not folder_exists(folder):
            sys.exit(f"mutants: no folder {folder}")
    universal = shutil.which("mutate") is not None
    generate = universal_mutants if universal else own_mutants
    files = list(source_files(options.folders))
    mutants = [m for path in files for m in generate(path)]
    print(f"{len(mutants)} mutants of {len(files)} files "
          f"({'universalmutator' if universal else 'our own operators'})", flush=True)
    if options.list:
        for m in mutants:
            print(f"{m.path}:{m.line}: {m.before.strip()}  ->  {m.after.strip() or '(left out)'}")
        return 0

    # A commit's trees and verdicts are kept apart from the working tree's: a tree unpacked from
    # git has its files dated at the commit, older than objects built from other sources, which
    # an incremental build would then take for up to date.
    base = ROOT / "build" / ("mutants" if REVISION is None else f"mutants-{REVISION[:12]}")
    base.mkdir(parents=True, exist_ok=True)
    verdicts_file = base / "verdicts.json"
    known = {}
    if options.again and verdicts_file.exists():
        known = {tuple(k): v for k, v in json.loads(verdicts_file.read_text())}
    results = {m: known[astuple(m)] for m in mutants if known.get(astuple(m)) in ("killed", "invalid")}
    todo = [m for m in mutants if m not in results]
    if options.again:
        print(f"{len(results)} keep their verdict from the last run; {len(todo)} to judge",
              flush=True)
    if REVISION is not None:
        install_packages_of_revision()
    sanitized = sorted({p for m in todo if (p := sanitized_program(m.path)) is not None})
    workers = [Worker(base, n, sanitized) for n in range(min(options.jobs, max(len(todo), 1)))]
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        list(pool.map(lambda w: w.prepare(), workers))
    if not workers[0].tests_pass():
        sys.exit("mutants: the tests fail on the unchanged tree")
    if sanitized and not workers[0].tests_pass(sanitized, build=workers[0].sanitized_build,
                                               extra_env=SANITIZER_ENV):
        sys.exit("mutants: the sanitized tests fail on the unchanged tree")

    free = list(workers)
    lock = threading.Lock()

    def judge(mutant):
        with lock:
            worker = free.pop()
        try:
            return worker.judge(mutant)
        finally:
            with lock:
                free.append(worker)

    def keep_verdicts():
        kept = {tuple(k): v for k, v in json.loads(verdicts_file.read_text())} \
            if verdicts_file.exists() else {}
        kept.update({astuple(m): v for m, v in results.items()})
        verdicts_file.write_text(json.dumps([[list(k), v] for k, v in kept.items()]))

    done = 0
    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        for mutant, verdict in zip(todo, pool.map(judge, todo)):
            results[mutant] = verdict
            done += 1
            if done % 25 == 0:
                print(f"  {done}/{len(todo)}", flush=True)
                keep_verdicts()  # a run that stops goes on from here with --again
    keep_verdicts()

    equivalents = read_equivalents()
    survivors = [m for m, v in results.items() if v == "survived"]
    unexplained = [m for m in survivors if m.key() not in equivalents]
    killed = sum(v == "killed" for v in results.values())
    invalid = sum(v == "invalid" for v in results.values())
    judged_equivalent = len(survivors) - len(unexplained)
    report = []
    for m in unexplained:
        report.append(f"survived {m.path}:{m.line}: {m.before.strip()}  ->  "
                      f"{m.after.strip() or '(left out)'}")
    valid = killed + len(survivors)
    non_equivalent = valid - judged_equivalent
    report.append(f"{len(mutants)} mutants: {invalid} do not build, {killed} killed, "
                  f"{len(survivors)} survived ({judged_equivalent} of them equivalent)")
    if valid:
        report.append(f"score: {100.0 * killed / valid:.1f} % of {valid} that build; "
                      f"{100.0 * killed / max(non_equivalent, 1):.1f} % of the "
                      f"{non_equivalent} not judged equivalent")
    for folder in options.folders:
        mine = {m: v for m, v in results.items() if m.path.startswith(folder + "/")}
        k = sum(v == "killed" for v in mine.values())
        s = [m for m, v in mine.items() if v == "survived"]
        e = sum(m.key() in equivalents for m in s)
        if k + len(s):
            report.append(f"  {folder}: {k} killed, {len(s)} survived ({e} equivalent): "
                          f"{100.0 * k / max(k + len(s) - e, 1):.1f} % of the non-equivalent")
    text = "\n".join(report) + "\n"
    print(text, end="")
    (base / "report.txt").write_text(text)
    alive = {m.key() for m in survivors}
    stale = [key for key in equivalents if key not in alive and
             any(key[0].startswith(folder + "/") for folder in options.folders)]
    for path, before, after in stale:
        print(f"note: {EQUIVALENT_FILE.name} lists a mutant no run left alive: {path}: "
              f"{before} -> {after}")
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())
