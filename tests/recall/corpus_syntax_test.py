#!/usr/bin/env python3
"""Parses every file exported from the undamaged SWF files of the corpus with the
independent ActionScript 3 parser as3check, and fails on a file it rejects unless
KNOWN_FAILURES lists it with its cause. Reuses the exports the corpus recall test left
in WORK_FOLDER when they are newer than the decompiler and the SWF file; makes the others.
Exits 77 (skipped) when the corpus, the decompiler or as3check (its cache included,
which it fetches once when it is missing) is not there.

    corpus_syntax_test.py TOLVASK_CLI WORK_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fidelity  # noqa: E402

SKIPPED = 77

# Corpus file -> {path in its export: why as3check rejects it}, for the files that fail
# today; remove a row when its file parses (the test fails on a listed file that parses,
# as on a rejected file without a row). Every file parses now.
KNOWN_FAILURES = {}


def is_fresh(outdir, swf, cli):
    """Whether the export in outdir was written after the decompiler and the SWF were."""
    try:
        written = os.path.getmtime(outdir)
        return written >= os.path.getmtime(cli) and written >= os.path.getmtime(swf)
    except OSError:
        return False


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip())
        return 2
    cli, work = argv[1], os.path.abspath(argv[2])
    if not os.path.isdir(fidelity.CORPUS):
        print("skipped: no corpus at %s" % fidelity.CORPUS)
        return SKIPPED
    if not os.access(cli, os.X_OK):
        print("skipped: no decompiler at %s (build the project first)" % cli)
        return SKIPPED
    why = fidelity.as3check_missing()
    if why:
        print("skipped: " + why)
        return SKIPPED

    os.makedirs(work, exist_ok=True)
    files = fidelity.corpus_swfs()
    outdirs = {}
    reused = 0
    for name in files:
        swf = os.path.join(fidelity.CORPUS, name)
        outdir = os.path.join(work, os.path.splitext(os.path.basename(name))[0])
        if is_fresh(outdir, swf, cli):
            reused += 1
        else:
            fidelity.export_one(cli, swf, outdir)
        outdirs[name] = outdir
    checked = fidelity.check_syntax(list(outdirs.values()))
    print("as3check over the exports of %d corpus files (%d reused from the recall test):"
          % (len(files), reused))

    failures = []
    for name in files:
        base = os.path.basename(name)
        result = checked[os.path.abspath(outdirs[name])]
        known = KNOWN_FAILURES.get(base, {})
        print("%-50s %4d files, %d rejected" % (base, result["files"], len(result["failing"])))
        rejected = set()
        for path, line, message in result["failing"]:
            rejected.add(path)
            cause = known.get(path)
            print("    %s:%d: %s%s" % (path, line, message, " (known: %s)" % cause if cause else ""))
            if not cause:
                failures.append("%s: %s:%d: %s" % (base, path, line, message))
        for path in sorted(set(known) - rejected):
            failures.append("%s: %s parses now: remove its row from KNOWN_FAILURES" % (base, path))
    bases = {os.path.basename(name) for name in files}
    for base in sorted(set(KNOWN_FAILURES) - bases):
        failures.append("%s: in KNOWN_FAILURES but not in the corpus" % base)

    print()
    if failures:
        print("FAILED:\n  " + "\n  ".join(failures))
        return 1
    print("every written file parses, but those known to fail")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
