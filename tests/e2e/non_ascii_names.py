#!/usr/bin/env python3
"""End to end: documents whose file names are not ASCII, through the command-line host.

Copies of a sample named Café.indd and 日本語.indd convert to Café.qxp and 日本語.qxp; a copy of
the version-8 sample named 古い版.indd is reported under a header that shows its name as it is,
on the terminal and in the log. Names that are not UTF-8 leave the other files of their batch
alone: a Latin-1 copy of the version-8 sample is reported under a header that shows its byte as
U+FFFD, and a Shift-JIS name whose second byte is the backslash's, which the plug-in's paths
cannot reach, is not converted and says why. The plug-in's debug lines stay off the terminal
unless --verbose asks for them. Skips (exit 77) when the samples are not there."""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

vornhost, modules, source, samples = sys.argv[1:5]
samples = pathlib.Path(samples)
GOOD, REJECTED = samples / "xmpsdk_BlueSquare.indd", samples / "tika_testINDD.indd"
if not GOOD.exists() or not REJECTED.exists():
    print("samples not present: skipped")
    sys.exit(77)

DEBUG_LINES = ("BEGIN_ACTIVATE_XT...", "END_ACTIVATE_XT...", "END_SETUP_XT...")
failures = []


def windows_path(path):
    """The path as the plug-in shows it: the stand-in system's Windows form."""
    return "C:" + str(path).replace("/", "\\")


def run(tmp, files, *options):
    env = dict(os.environ, ALLUSERSPROFILE=str(tmp / "ProgramData"))
    return subprocess.run([vornhost, *map(str, files), "-o", str(tmp / "out"), "--prefs-dir", str(tmp / "prefs"),
                           "--module-dir", modules, *options],
                          env=env, capture_output=True, encoding="utf-8", errors="replace", timeout=600)


def expect(condition, what):
    if not condition:
        failures.append(what)


with tempfile.TemporaryDirectory() as t:
    tmp = pathlib.Path(t)
    docs = tmp / "docs"
    docs.mkdir()
    names = {"Café": GOOD, "日本語": GOOD, "古い版": REJECTED}
    for stem, sample in names.items():
        shutil.copyfile(sample, docs / (stem + ".indd"))
    files = [docs / (stem + ".indd") for stem in names]
    latin, shift_jis = docs / os.fsdecode(b"Alt\xe9.indd"), docs / os.fsdecode(b"\x95\x5c.indd")
    shutil.copyfile(REJECTED, latin)
    shutil.copyfile(GOOD, shift_jis)
    files += [latin, shift_jis]

    quiet = run(tmp, files)
    terminal = quiet.stdout + quiet.stderr
    expect(quiet.returncode == 3, f"exit status {quiet.returncode}, not 3 (one file is not converted)")
    for stem in ("Café", "日本語"):
        expect(f"{stem}.indd: converted, 1 font missing -> " in quiet.stdout, f"{stem}.indd is not reported as converted")
        saved = tmp / "out" / f"{stem}.qxp.json"
        expect(saved.exists() and json.loads(saved.read_text(encoding="utf-8"))["name"] == f"{stem}.qxp",
               f"no saved document named {stem}.qxp")
    header = f"Document: {windows_path(docs / '古い版')}\n-- Error --\nUnreconized Document Format."
    expect(header in quiet.stderr, "the error report does not name 古い版 as it is:\n" + quiet.stderr)
    expect("古い版.indd: not converted (see the error report)" in quiet.stdout,
           "古い版.indd is not tied to the error report")
    latin_header = f"Document: {windows_path(docs / 'Alt')}\ufffd\n-- Error --\nUnreconized Document Format."
    expect(latin_header in quiet.stderr, "the error report does not name the Latin-1 file with U+FFFD:\n" + quiet.stderr)
    expect("Alt\ufffd.indd: not converted (see the error report)\n" in quiet.stdout,
           "the Latin-1 file is not tied to the error report")
    expect("\ufffd\\.indd: not converted (the file's name is not UTF-8)\n" in quiet.stdout,
           "the Shift-JIS name that the plug-in's paths cannot reach does not say why")
    log_path = tmp / "out" / "Vorn9v6.log"
    log = log_path.read_text(encoding="utf-8", errors="replace") if log_path.exists() else ""
    for stem in names:
        expect(f"Document Name:{windows_path(docs / stem)}.indd\n" in log, f"the log does not name {stem}.indd")
    expect(f"Document: {windows_path(docs / '古い版')}\n" in log, "the log's error entry does not name 古い版")
    for line in DEBUG_LINES:
        expect(line not in terminal, f"{line} reached the terminal without --verbose")

    shutil.rmtree(tmp / "out")
    verbose = run(tmp, files[:1], "--verbose")
    expect(verbose.returncode == 0, f"--verbose run: exit status {verbose.returncode}\n{verbose.stderr}")
    for line in DEBUG_LINES:
        expect(line in verbose.stderr, f"--verbose does not show {line}")
        expect(line not in verbose.stdout, f"{line} went to standard output")
    help_text = run(tmp, [], "--help").stdout
    expect("--verbose" in help_text, "--help does not describe --verbose")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("non-ASCII names converted and reported as they are; debug lines only with --verbose")
