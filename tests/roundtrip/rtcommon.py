"""What the round-trip runners share (tests/roundtrip/run, scripts/random-roundtrip): where
the tools are, whether they can run here, the verdict lines of roundtrip-swf, the key of a
compiled SWF, and the lists of known failures."""

import hashlib
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TOOLS = os.path.normpath(os.path.join(ROOT, "..", "shared", "tools", "roundtrip"))
SKIPPED = 77
VERDICT = re.compile(r"^(PASS|DIFF|COMPILE-FAIL|EXPORT-FAIL|RUN-FAIL) (.*?): (.*)$")


def missing_tools():
    """Why round trips cannot run on this machine, or None."""
    if not os.path.isfile(os.path.join(TOOLS, "roundtrip-swf")):
        return "no round-trip tools at %s" % TOOLS
    home = os.environ.get("ROUNDTRIP_HOME", "/tmp/roundtrip")
    if not os.path.isdir(os.path.join(home, "node", "node_modules", "@ruffle-rs", "ruffle")):
        return "the player is not installed: run %s/setup" % TOOLS
    return None


def source_hash(folder, flags):
    """Identifies a compiled SWF: the program's files, the compiler and its flags."""
    digest = hashlib.sha256(" ".join(flags + [os.environ.get("ASC_FLAGS", "")]).encode())
    for lib in ("asc.jar", "playerglobal.abc"):
        digest.update(str(os.path.getsize(os.path.join(TOOLS, "lib", lib))).encode())
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(top, name)
            digest.update(os.path.relpath(path, folder).encode() + b"\0")
            with open(path, "rb") as f:
                digest.update(f.read())
    return digest.hexdigest()


def read_known(path, expand):
    """A list of known failures: `KEY REASON` per line, `#` comments. expand(KEY) gives the
    keys a line stands for (a program without a variant: every variant). A reason names the
    faults of the decompiled source, first the one that stops the program, separated by `;`."""
    known = {}
    if not os.path.isfile(path):
        return known
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            key, _, reason = line.partition(" ")
            if not reason.strip():
                sys.exit("%s:%d: a reason must follow the name" % (path, number))
            for k in expand(key):
                known[k] = reason.strip()
    return known


def roundtrip_swf(swfs, keep, jobs, cli, on_line=None):
    """Runs roundtrip-swf over swfs, files kept in keep/<name>/; calls on_line(swf, verdict,
    detail) as each verdict comes. Returns {swf: (verdict, detail)} and the other lines."""
    env = dict(os.environ, TOLVASK_CLI=os.path.abspath(cli))
    proc = subprocess.Popen([os.path.join(TOOLS, "roundtrip-swf"), "--keep", keep, "--jobs", str(jobs)]
                            + list(swfs), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                            text=True, errors="replace", bufsize=1)
    verdicts, other = {}, []
    for line in proc.stdout:
        line = line.rstrip("\n")
        m = VERDICT.match(line)
        if not m:
            other.append(line)
            continue
        verdicts[m.group(2)] = (m.group(1), m.group(3))
        if on_line:
            on_line(m.group(2), m.group(1), m.group(3))
    proc.wait()
    return verdicts, other
