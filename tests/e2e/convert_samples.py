#!/usr/bin/env python3
"""End to end: the command-line host converts the real samples in one batch. Every readable
sample becomes a host document whose saved JSON follows docs/document.schema.json; the
version-8 sample and the damaged stub are reported and the batch goes on. Then every row of the
comparison with InDesign's own exports (tests/e2e/checks/*.py) runs on every saved document.
Skips (exit 77) when the samples are not there. An optional fifth argument names vorndump, whose
JSON view of a sample (what the reader sees) the rows can compare too."""
import functools
import importlib
import json
import os
import pathlib
import subprocess
import sys
import tempfile

import jsonschema

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here))
from idml import Idml  # noqa: E402

vornhost, modules, source, samples = sys.argv[1:5]
vorndump = sys.argv[5] if len(sys.argv) > 5 and sys.argv[5] else None
samples = pathlib.Path(samples)
if not samples.is_dir():
    print("samples not present: skipped")
    sys.exit(77)

# The version-8 file is rejected; the damaged stub becomes an empty document, reported.
REJECTED = {"tika_testINDD": ("not converted", "Unreconized Document Format."),
            "exiftool_InDesign": ("partly converted", "The pages could not be read")}
# Samples that link pictures found nowhere here: reported under their header, converted with previews.
MISSING_PICTURES = {"anitah_portfolio", "tinananzala_trifold_brochure"}


class Sample:
    """One converted sample and its companions beside it."""

    def __init__(self, stem, doc, log):
        self.stem = stem
        self.doc = doc
        self.log = log
        companion = lambda ext: samples / (stem + ext) if (samples / (stem + ext)).exists() else None
        idml = companion(".idml")
        self.idml = Idml(idml) if idml else None
        self.pdf = companion(".pdf")
        self.picture = companion(".jpg") or companion(".png")

    @functools.cached_property
    def dump(self):
        """The reader's view of the sample (vorndump --json), or None without vorndump."""
        if not vorndump:
            return None
        run = subprocess.run([vorndump, "--json", str(samples / (self.stem + ".indd"))], capture_output=True,
                             text=True, timeout=300)
        return json.loads(run.stdout) if run.returncode == 0 else None


def load_checks():
    checks = []
    for path in sorted((here / "checks").glob("*.py")):
        if path.stem.startswith("_"):
            continue
        module = importlib.import_module("checks." + path.stem)
        checks.extend(module.CHECKS)
    return checks


schema = json.loads((pathlib.Path(source) / "docs" / "document.schema.json").read_text())
failures = []
with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    env = dict(os.environ, ALLUSERSPROFILE=str(tmp / "ProgramData"))
    files = sorted(samples.glob("*.indd"))
    run = subprocess.run([vornhost, *map(str, files), "-o", str(tmp / "out"), "--prefs-dir", str(tmp / "prefs"),
                          "--module-dir", modules], env=env, capture_output=True, text=True, timeout=600)
    out = run.stdout
    if run.returncode == 0:
        failures.append("exit status 0 although two samples cannot be converted")
    log_path = tmp / "out" / "Vorn9v6.log"
    if not log_path.exists():
        failures.append("the log was not copied into the output folder")
    log = log_path.read_text(errors="replace") if log_path.exists() else ""
    checks = load_checks()
    for stem in (f.stem for f in files if f.stem not in REJECTED):
        saved = tmp / "out" / (stem + ".qxp.json")
        if not saved.exists():
            failures.append(f"{stem}: no saved document")
            continue
        # Samples whose linked pictures are not on this machine are reported for them (the report
        # shown holds its first entries only: the log has them all).
        verdicts = ["converted", "partly converted"] if stem in MISSING_PICTURES else ["converted"]
        if not any(f"{stem}.indd: {verdict} " in out for verdict in verdicts):
            failures.append(f"{stem}: not reported as converted")
        doc = json.loads(saved.read_text())
        try:
            jsonschema.validate(doc, schema)
        except jsonschema.ValidationError as e:
            failures.append(f"{stem}: {e.message}")
            continue
        sample = Sample(stem, doc, log)
        for check in checks:
            failures.extend(f"{stem}: {check.__module__}.{check.__name__}: {f}" for f in check(sample))
    for stem, (verdict, text) in REJECTED.items():
        if f"{stem}.indd: {verdict}" not in out:
            failures.append(f"{stem}: not reported as {verdict}")
        if text not in out and text not in log:
            failures.append(f"{stem}: neither the report nor the log has {text!r}")

for f in failures:
    print("FAIL:", f)
if failures:
    print(out)
    print(run.stderr[-3000:])
    sys.exit(1)
print(f"all samples converted or reported as expected; {len(load_checks())} comparison rows passed")
