#!/usr/bin/env python3
"""Exports every undamaged SWF file of the corpus and checks, with abcrecall, that the
share of each file's bytecode constants found in the printed source does not fall below
the figures in MINIMUMS. Exits 77 (skipped) when the corpus or abcrecall is absent.

    corpus_recall_test.py TOLVASK_CLI WORK_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fidelity  # noqa: E402

SKIPPED = 77

# File -> lowest set recall of string constants, occurrence recall of names and set recall
# of script-level strings (None where the file has none) (percent) its export may reach. These are the figures the engine reaches now; raise a row when a
# change raises its file, never lower one. None: the file has no ActionScript 3 code.
# (jplayer, soundmanager2_flash9 and videojs went down by 0.1 to 0.2 once, when the
# copies of && and || operands stopped printing as statements of their own, such as
# "this.debug;": those lines had counted as uses of names the bytecode reads elsewhere.)
MINIMUMS = {
    "jplayer-2.9.2-jquery.jplayer.swf": (100.0, 100.0),
    "plupload-2.3.9-Moxie.swf": (100.0, 100.0),
    "soundmanager2-2.97-soundmanager2.swf": None,
    "soundmanager2-2.97-soundmanager2_debug.swf": None,
    "soundmanager2-2.97-soundmanager2_flash9.swf": (100.0, 100.0),
    "soundmanager2-2.97-soundmanager2_flash9_debug.swf": (100.0, 100.0),
    "swfobject-2.2.1-expressInstall.swf": None,
    "videojs-swf-5.4.2-video-js.swf": (100.0, 100.0),
    "zeroclipboard-2.3.0-ZeroClipboard.swf": (100.0, 100.0),
    "basics-doabc72.swf": (100.0, 100.0, 100.0),
    "basics-zws.swf": (100.0, 100.0, 100.0),
    "basics-fws.swf": (100.0, 100.0, 100.0),
    "basics.swf": (100.0, 100.0, 100.0),
    "control.swf": (100.0, 100.0, 100.0),
    "nested.swf": (100.0, 100.0, 100.0),
    "obfuscated.swf": (100.0, 100.0, 100.0),
}

# Figures are printed with one decimal: a minimum holds when the figure rounds to it.
TOLERANCE = 0.05


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip())
        return 2
    cli, work = argv[1], argv[2]
    why = fidelity.missing_tools(cli)
    if why:
        print("skipped: " + why)
        return SKIPPED
    results = fidelity.measure(cli, work)
    print("Recall of the bytecode's strings, names and numbers in the exported source "
          "(set %, occurrences %), marker lines, empty if blocks:")
    print("\n".join(fidelity.table(results)))
    print()

    failures = []
    seen = set()
    for r in results:
        name = os.path.basename(r["name"])
        seen.add(name)
        if name not in MINIMUMS:
            failures.append("%s: a corpus file without a row in MINIMUMS" % name)
            continue
        floor = MINIMUMS[name]
        strings, names = fidelity.set_pct(r, "strings"), fidelity.occ_pct(r, "names")
        script_strings = fidelity.set_pct(r, "script strings")
        if floor is None:
            if strings is not None or names is not None:
                failures.append("%s: has code now, give it a row of figures" % name)
            continue
        checks = [("string set recall", strings, floor[0]), ("name occurrence recall", names, floor[1])]
        if len(floor) > 2:
            checks.append(("script string set recall", script_strings, floor[2]))
        elif script_strings is not None:
            failures.append("%s: has script-level strings now, give its row a third figure" % name)
        for what, value, least in checks:
            value = 0.0 if value is None else value
            verdict = "ok" if value + TOLERANCE >= least else "BELOW"
            print("%-50s %-24s %6.1f  minimum %6.1f  %s" % (name, what, value, least, verdict))
            if verdict != "ok":
                failures.append("%s: %s %.1f%% fell below %.1f%%" % (name, what, value, least))
    for name in sorted(set(MINIMUMS) - seen):
        failures.append("%s: in MINIMUMS but not in the corpus" % name)
    for r in results:
        if r["export"] != 0:
            failures.append("%s: export exited %s: %s" % (r["name"], r["export"], r["export_last"]))

    print()
    if failures:
        print("FAILED:\n  " + "\n  ".join(failures))
        return 1
    print("every file holds its minimum figures")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
