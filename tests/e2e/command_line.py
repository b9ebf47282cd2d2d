#!/usr/bin/env python3
"""End to end: the command line's streams and exit status.

Standard output holds only one line per file and the error report goes to standard error; a
document whose only problem is linked pictures not on this machine converts with exit status 0
and its line names them; a damaged or unreadable file gives 3. A batch whose error report the
plug-in cuts short ("See log to view all") is judged on the whole report, which the command line
reads from the log. `vornhost --help` loads none of the picture readers' libraries (they are
loaded the first time a picture of their kind is read). Skips (exit 77) when the samples are not
there."""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

vornhost, modules, source, samples = sys.argv[1:5]
samples = pathlib.Path(samples)
PICTURES, DAMAGED, OLD = (samples / n for n in ("anitah_portfolio.indd", "exiftool_InDesign.indd",
                                                  "tika_testINDD.indd"))
if not all(p.exists() for p in (PICTURES, DAMAGED, OLD)):
    print("samples not present: skipped")
    sys.exit(77)

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def run(tmp, files, *options, env=None):
    env = dict(os.environ, ALLUSERSPROFILE=str(tmp / "ProgramData"), **(env or {}))
    return subprocess.run([vornhost, *map(str, files), "-o", str(tmp / "out"), "--prefs-dir", str(tmp / "prefs"),
                           "--module-dir", modules, *options],
                          env=env, capture_output=True, encoding="utf-8", errors="replace", timeout=600)


def only_file_lines(result, files):
    for line in result.stdout.splitlines():
        expect(any(line.startswith(f"{f}: ") for f in files), f"standard output holds {line!r}")


with tempfile.TemporaryDirectory() as t:
    tmp = pathlib.Path(t)
    # Linked pictures not found are a warning: converted, status 0, the report on standard error.
    alone = run(tmp, [PICTURES])
    expect(alone.returncode == 0, f"linked pictures missing: exit status {alone.returncode}, not 0")
    only_file_lines(alone, [PICTURES])
    expect(re.search(r"anitah_portfolio\.indd: converted, 11 linked pictures missing \(previews used\)(, \d+ fonts? "
                     r"missing)? -> ", alone.stdout), f"the line does not name the warning: {alone.stdout!r}")
    expect("-- Warning --\nLinked pictures not found:" in alone.stderr, "the warning is not on standard error")

    # Damage and a file that is not converted give 3; the error report stays off standard output.
    mixed = run(tmp, [PICTURES, DAMAGED, OLD])
    expect(mixed.returncode == 3, f"damaged and old files: exit status {mixed.returncode}, not 3")
    only_file_lines(mixed, [PICTURES, DAMAGED, OLD])
    expect(f"{DAMAGED}: partly converted -> " in mixed.stdout, "the damaged file is not partly converted")
    expect(f"{OLD}: not converted (see the error report)" in mixed.stdout, "the old file is not 'not converted'")
    expect("[Vorn Conversion Error]" in mixed.stderr and "[Vorn Conversion Error]" not in mixed.stdout,
           "the error report is not on standard error alone")

    # Doc.indd beside a damaged Doc.indt: the report names both by the path without the extension;
    # each line tells its own file (the template's damage was charged to the document as well).
    stems = tmp / "stems"
    stems.mkdir()
    document, template = stems / "Doc.indd", stems / "Doc.indt"
    shutil.copyfile(samples / "xmpsdk_BlueSquare.indd", document)
    shutil.copyfile(DAMAGED, template)
    pair = run(tmp, [document, template])
    expect(pair.returncode == 3, f"Doc.indd and a damaged Doc.indt: exit status {pair.returncode}, not 3")
    expect(re.search(rf"^{re.escape(str(document))}: converted(, 1 font missing)? -> ", pair.stdout, re.M),
           f"Doc.indd is not converted: {pair.stdout!r}")
    expect(f"{template}: partly converted -> " in pair.stdout, f"Doc.indt is not partly converted: {pair.stdout!r}")

    # Seven copies of the old file and a converted one: the alert shows the first entries only;
    # every copy is still judged "not converted", the good one "converted".
    batch = tmp / "batch"
    batch.mkdir()
    copies = []
    for i in range(7):
        copies.append(batch / f"old copy {i}.indd")
        shutil.copyfile(OLD, copies[-1])
    good = batch / "zz good.indd"
    shutil.copyfile(samples / "xmpsdk_BlueSquare.indd", good)
    cut = run(tmp, [*copies, good])
    expect("See log to view all." in cut.stderr, "the report was not cut short")
    for c in copies:
        expect(f"{c}: not converted (see the error report)" in cut.stdout, f"{c.name} is not 'not converted'")
    expect(f"{good}: converted" in cut.stdout, "the good file is not converted")
    expect(cut.returncode == 3, f"exit status {cut.returncode}, not 3")

    # --help loads no picture reader library and none of the text libraries; a conversion that
    # sets text loads the text libraries (fontconfig, FreeType, HarfBuzz, libhyphen).
    def loaded_libraries(args):
        done = subprocess.run([vornhost, *args], env=dict(os.environ, LD_DEBUG="libs"), capture_output=True,
                              text=True, timeout=120)
        return done, re.findall(r"calling init: (\S+)", done.stderr)

    text_libraries = ("libfontconfig", "libfreetype", "libharfbuzz", "libhyphen")
    help_run, loaded = loaded_libraries(["--help"])
    for library in ("libjpeg", "libtiff", "libpoppler", "libGraphicsMagick", "libpng", *text_libraries):
        expect(not any(library in path for path in loaded), f"--help loads {library}")
    expect(help_run.returncode == 0 and "Exit status" in help_run.stdout, "--help does not tell the exit status")
    text_run, loaded = loaded_libraries([str(samples / "anitah_business_card.indd"), "-o", str(tmp / "text"),
                                         "--prefs-dir", str(tmp / "text-prefs"), "--module-dir", modules])
    expect(text_run.returncode == 0, f"anitah_business_card: exit status {text_run.returncode}")
    for library in text_libraries:
        expect(any(library in path for path in loaded), f"a conversion that sets text does not load {library}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
