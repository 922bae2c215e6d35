"""Exports the corpus's SWF files with tolvask-cli and measures, with the
independent bytecode reader abcrecall, how much of each file's code reached the
printed source, and with the independent parser as3check whether each written
file is ActionScript 3. Shared by the corpus recall and syntax tests and
scripts/fidelity-report."""

import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHARED = os.path.normpath(os.path.join(ROOT, "..", "shared"))
CORPUS = os.path.join(SHARED, "corpus")
ABCRECALL = os.path.join(SHARED, "tools", "abcrecall", "abcrecall")
FOLDERS = ("third-party", "generated")  # damaged copies live below generated/damaged
AS3CHECK = os.path.join(SHARED, "tools", "as3check", "as3check")
EXPORT_TIMEOUT = 300
# Building as3check's cache the first time fetches a compiler package (~180 MB).
AS3CHECK_SETUP_TIMEOUT = 900

# A method the engine gave up on ends with a marker line of this form.
MARKER = re.compile(r"// TODO: (.*)")
# A body no structure fits begins with this line.
STATE_MACHINE = re.compile(r"^\s*// .*: printed as a state machine$", re.M)
# An if whose block holds nothing: the bytecode of the corpus has no such branch.
EMPTY_IF = re.compile(r"\bif\s*\((?:[^{};]|\n)*\)\s*\{\s*\}")


def corpus_swfs(corpus=CORPUS):
    """The undamaged SWF files of the corpus, as paths relative to it."""
    found = []
    for folder in FOLDERS:
        path = os.path.join(corpus, folder)
        if os.path.isdir(path):
            found += [folder + "/" + name for name in sorted(os.listdir(path))
                      if name.endswith(".swf") and os.path.isfile(os.path.join(path, name))]
    return found


def missing_tools(cli):
    """Why the measurement cannot run here, or None."""
    if not os.path.isdir(CORPUS):
        return "no corpus at %s" % CORPUS
    if not os.access(ABCRECALL, os.X_OK):
        return "no abcrecall at %s" % ABCRECALL
    if not os.access(cli, os.X_OK):
        return "no decompiler at %s (build the project first)" % cli
    return None


def as3check_missing():
    """Why as3check cannot run here, or None. Its cache is built (fetched) only when it
    is not there yet; a ready cache is used as it is."""
    if not os.access(AS3CHECK, os.X_OK):
        return "no as3check at %s" % AS3CHECK
    try:
        r = subprocess.run([AS3CHECK, "--setup"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=AS3CHECK_SETUP_TIMEOUT)
    except (subprocess.TimeoutExpired, OSError) as e:
        return "as3check could not set up its cache: %s" % e
    if r.returncode != 0:
        lines = r.stdout.decode("utf-8", "replace").strip().splitlines()
        return "as3check could not set up its cache: %s" % (lines[-1] if lines else "exit %d" % r.returncode)
    return None


def export_one(cli, swf, outdir):
    """Exports every class of swf into outdir; returns (exit status, last line of its output)."""
    subprocess.run(["rm", "-rf", outdir], check=True)
    try:
        r = subprocess.run([cli, "export", swf, "-o", outdir], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=EXPORT_TIMEOUT)
    except subprocess.TimeoutExpired:
        return "timeout", "timed out after %d s" % EXPORT_TIMEOUT
    lines = r.stdout.decode("utf-8", "replace").strip().splitlines()
    return r.returncode, lines[-1] if lines else ""


def source_files(outdir):
    for top, _, names in os.walk(outdir):
        for name in sorted(names):
            if name.endswith(".as"):
                yield os.path.join(top, name)


def text_counts(outdir):
    """Marker lines by reason, empty if blocks, and bodies printed as a state machine, in an
    export."""
    markers, empty_ifs, machines = {}, 0, 0
    for path in source_files(outdir):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for reason in MARKER.findall(text):
            markers[reason] = markers.get(reason, 0) + 1
        empty_ifs += len(EMPTY_IF.findall(text))
        machines += len(STATE_MACHINE.findall(text))
    return markers, empty_ifs, machines


# An instruction of `tolvask-cli bytecode`: "  OFFSET  MNEMONIC [operands]"; a branch shows "-> TARGET".
INSTRUCTION = re.compile(r"^\s+(\d+)\s+(\S+)(?:.*?-> (\d+))?")
CONDITIONAL = re.compile(r"^if")


def qualified_classes(tree):
    """The qualified names of the classes in a `tolvask-cli list --json` tree, each once."""
    found, stack = [], [tree]
    while stack:
        node = stack.pop()
        if node.get("kind") == "class" and node.get("qualified") and node["qualified"] not in found:
            found.append(node["qualified"])
        stack.extend(reversed(node.get("children", [])))
    return found


def branches_to_next(listing):
    """Conditional branches whose target is the very next instruction, in a bytecode listing:
    the ifs whose block the source itself left empty."""
    count, pending = 0, None
    for line in listing.splitlines():
        m = INSTRUCTION.match(line)
        if not m:
            pending = None  # a method's header: its first instruction follows no branch
            continue
        offset = int(m.group(1))
        if pending is not None and pending == offset:
            count += 1
        pending = int(m.group(3)) if CONDITIONAL.match(m.group(2)) and m.group(3) else None
    return count


def bytecode_empty_branches(cli, swf, jobs=2):
    """How many empty branches the bytecode of swf's classes has (None when it cannot be listed)."""
    try:
        r = subprocess.run([cli, "list", "--json", swf], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           timeout=EXPORT_TIMEOUT)
        classes = qualified_classes(json.loads(r.stdout.decode("utf-8", "replace")))
    except (subprocess.TimeoutExpired, ValueError, OSError):
        return None

    def one(name):
        try:
            out = subprocess.run([cli, "bytecode", swf, name], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 timeout=EXPORT_TIMEOUT).stdout
        except subprocess.TimeoutExpired:
            return 0
        return branches_to_next(out.decode("utf-8", "replace"))

    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        return sum(pool.map(one, classes))


# as3check prints one line per file it rejects: "PATH:LINE: message (Kind[, N problems])".
SYNTAX_FAILURE = re.compile(r"^(.+?\.as):(\d+): (.*)$")


def check_syntax(outdirs):
    """Parses every .as file of the exports with as3check, all in one run. Returns, per
    export folder, {"files": .as files written, "failing": [(path relative to the folder,
    line, message)]}; a folder that was not written counts no files."""
    outdirs = [os.path.abspath(d) for d in outdirs]
    found = {d: {"files": sum(1 for _ in source_files(d)), "failing": []} for d in outdirs}
    present = [d for d in outdirs if found[d]["files"] > 0]
    if not present:
        return found
    r = subprocess.run([AS3CHECK] + present, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode not in (0, 1):
        raise RuntimeError("as3check failed: %s" % r.stderr.decode("utf-8", "replace").strip())
    for line in r.stdout.decode("utf-8", "replace").splitlines():
        m = SYNTAX_FAILURE.match(line)
        if not m:
            continue
        # The longest folder that holds the path: basics/ is no prefix of basics-fws/.
        owners = [d for d in present if m.group(1).startswith(d + os.sep)]
        if owners:
            owner = max(owners, key=len)
            found[owner]["failing"].append((os.path.relpath(m.group(1), owner), int(m.group(2)), m.group(3)))
    return found


def add_syntax(results):
    """Adds to each result of measure() what as3check says of its export ("syntax")."""
    checked = check_syntax([r["outdir"] for r in results])
    for r in results:
        r["syntax"] = checked[os.path.abspath(r["outdir"])]


def add_figures(into, figures):
    for key in ("found", "total", "occ_found", "occ_total"):
        into[key] = into.get(key, 0) + figures[key]


def percent(found, total):
    return None if total == 0 else 100.0 * found / total


def measure(cli, work, files=None, jobs=2, corpus=CORPUS, count_branches=False):
    """Exports each corpus file to work/<stem>/ and runs abcrecall over it.
    Returns a list of dicts, one per file: name, export status, per-kind figures summed over
    the file's documents (strings, names, numbers, script strings, script names), markers and
    empty if blocks; with count_branches, the bytecode's branches to the next instruction
    too (a listing of every class: the report wants it, the tests do not)."""
    files = files if files is not None else corpus_swfs(corpus)
    os.makedirs(work, exist_ok=True)
    paths = [os.path.join(corpus, name) for name in files]
    outdirs = [os.path.join(work, os.path.splitext(os.path.basename(name))[0]) for name in files]
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        exports = list(pool.map(lambda p: export_one(cli, *p), zip(paths, outdirs)))
    pairs = os.path.join(work, "pairs.txt")
    with open(pairs, "w") as f:
        for swf, outdir in zip(paths, outdirs):
            f.write("%s\t%s\n" % (swf, outdir))
    r = subprocess.run([sys.executable, ABCRECALL, "--json", "--pairs", pairs],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("abcrecall failed: %s" % r.stderr.decode("utf-8", "replace").strip())
    inputs = json.loads(r.stdout.decode("utf-8"))["inputs"]
    results = []
    for name, outdir, (status, last), item in zip(files, outdirs, exports, inputs):
        kinds = {"strings": {}, "names": {}, "numbers": {}, "script strings": {}, "script names": {}}
        classes = 0
        for document in item["documents"]:
            classes += document["classes"]
            for kind in ("strings", "names", "numbers"):
                add_figures(kinds[kind], document[kind])
            add_figures(kinds["script strings"], document["script_level"]["strings"])
            add_figures(kinds["script names"], document["script_level"]["names"])
        markers, empty_ifs, machines = text_counts(outdir) if os.path.isdir(outdir) else ({}, 0, 0)
        results.append({"name": name, "outdir": outdir, "swf": os.path.join(corpus, name),
                        "export": status, "export_last": last, "classes": classes,
                        "kinds": kinds, "markers": markers, "empty_ifs": empty_ifs,
                        "state_machines": machines,
                        "empty_branches": bytecode_empty_branches(cli, os.path.join(corpus, name), jobs)
                        if count_branches else None})
    return results


def set_pct(result, kind):
    k = result["kinds"][kind]
    return percent(k.get("found", 0), k.get("total", 0))


def occ_pct(result, kind):
    k = result["kinds"][kind]
    return percent(k.get("occ_found", 0), k.get("occ_total", 0))


def shown(value):
    return "-" if value is None else "%.1f" % value


def total_of(results):
    """The figures of all files together."""
    total = {"name": "all files", "kinds": {}, "markers": {}, "empty_ifs": 0, "state_machines": 0,
             "empty_branches": None if all(r.get("empty_branches") is None for r in results)
             else sum(r["empty_branches"] or 0 for r in results)}
    if results and all("syntax" in r for r in results):
        total["syntax"] = {"files": sum(r["syntax"]["files"] for r in results),
                           "failing": [f for r in results for f in r["syntax"]["failing"]]}
    for r in results:
        for kind, figures in r["kinds"].items():
            add_figures(total["kinds"].setdefault(kind, {}), figures) if figures else None
        for reason, n in r["markers"].items():
            total["markers"][reason] = total["markers"].get(reason, 0) + n
        total["empty_ifs"] += r["empty_ifs"]
        total["state_machines"] += r.get("state_machines", 0)
    return total


KINDS = ("strings", "names", "numbers", "script strings", "script names")


def syntax_shown(result):
    """Files as3check rejects / files written, or "-" when it did not run."""
    syntax = result.get("syntax")
    return "-" if syntax is None else "%d/%d" % (len(syntax["failing"]), syntax["files"])


def table(results):
    """One line per file and one for all: set recall of strings (and occurrences), names (and
    occurrences), numbers, script-level strings and names; marker lines; empty if blocks, and
    beside them the branches to the next instruction the bytecode has (the empty ifs the
    source had: e.if minus b.if were made by the decompiler); bodies printed as a state
    machine; and, once add_syntax has run,
    the files as3check rejects of those written."""
    with_syntax = bool(results) and all("syntax" in r for r in results)
    row = "%-44s %6s %6s %6s %6s %6s %6s %6s %5s %5s %5s %4s" + (" %7s" if with_syntax else "")
    head = ("file", "str", "occ", "names", "occ", "num", "s.str", "s.nam", "TODO", "e.if", "b.if", "sm")
    lines = [row % (head + (("as3bad",) if with_syntax else ()))]
    for r in results + [total_of(results)]:
        for kind in KINDS:
            r["kinds"].setdefault(kind, {})
        cells = (os.path.basename(r["name"]), shown(set_pct(r, "strings")), shown(occ_pct(r, "strings")),
                 shown(set_pct(r, "names")), shown(occ_pct(r, "names")), shown(set_pct(r, "numbers")),
                 shown(set_pct(r, "script strings")), shown(set_pct(r, "script names")),
                 str(sum(r["markers"].values())), str(r["empty_ifs"]),
                 "-" if r.get("empty_branches") is None else str(r["empty_branches"]),
                 str(r.get("state_machines", 0)))
        lines.append(row % (cells + ((syntax_shown(r),) if with_syntax else ())))
    return lines
