#!/usr/bin/env python3
"""End to end: the command-line host converts the real samples in one batch, once with each
deliverable (Vorn9v6 in a host 9, Vorn8v6 in a host 8). Every readable sample becomes a host
document whose saved JSON follows docs/document.schema.json; the version-8 sample and the damaged
stub are reported and the batch goes on. Then every row of the comparison with InDesign's own
exports (tests/e2e/checks/*.py) runs on every saved document, and each sample's host-8 document
may differ from its host-9 document only as tests/e2e/deliverables.py lists.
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
import traceback
import zipfile

import jsonschema

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here))
from idml import Idml, Unreadable  # noqa: E402
import deliverables  # noqa: E402

vornhost, modules, source, samples = sys.argv[1:5]
vorndump = sys.argv[5] if len(sys.argv) > 5 and sys.argv[5] else None
samples = pathlib.Path(samples)
if not samples.is_dir():
    print("samples not present: skipped")
    sys.exit(77)

# The version-8 file is rejected; the damaged stub becomes an empty document, reported.
REJECTED = {"tika_testINDD": ("not converted", "Unreconized Document Format."),
            "exiftool_InDesign": ("partly converted", "The pages could not be read")}
# Samples that link pictures found nowhere here: a warning under their header; converted with previews.
MISSING_PICTURES = {"anitah_portfolio": 11, "tinananzala_trifold_brochure": 4}


class Sample:
    """One converted sample and its companions beside it."""

    def __init__(self, stem, doc, log, host, fixed=None, fixed_log=""):
        self.stem = stem
        self.host = host  # the deliverable's host version: 9 or 8 (no bullets and numbering)
        self.doc = doc
        self.log = log
        # The same sample converted with the text-box fixes on (Fix TextBoxes, Fix LinkedBoxes).
        self.fixed = fixed
        self.fixed_log = fixed_log
        companion = lambda ext: samples / (stem + ext) if (samples / (stem + ext)).exists() else None
        idml = companion(".idml")
        try:
            self.idml = Idml(idml) if idml else None
        except (OSError, zipfile.BadZipFile) as e:
            skipped(f"{stem}: the IDML cannot be read ({e}): the rows that need it are skipped")
            self.idml = None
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


def skipped(text):
    """A companion the comparison cannot read: said, never a failure."""
    print("SKIPPED:", text, flush=True)


def run_check(check, subject, where):
    """The failure texts of one row. A companion it cannot read skips the row with a message; a row
    that breaks is a failure of its own, and the other rows go on."""
    name = f"{where}{check.__module__}.{check.__name__}"
    try:
        return [f"{name}: {f}" for f in check(subject)]
    except Unreadable as e:
        skipped(f"{name}: {e}")
        return []
    except Exception:  # noqa: BLE001 - a broken row must not hide the others
        return [f"{name}: the row broke:\n{traceback.format_exc()}"]


def load_checks():
    """The rows per sample (CHECKS), and the rows over all the samples of one deliverable's batch
    (BATCH_CHECKS: check(samples) answers failure texts)."""
    checks, batch_checks = [], []
    for path in sorted((here / "checks").glob("*.py")):
        if path.stem.startswith("_"):
            continue
        module = importlib.import_module("checks." + path.stem)
        checks.extend(module.CHECKS)
        batch_checks.extend(getattr(module, "BATCH_CHECKS", []))
    return checks, batch_checks


schema = json.loads((pathlib.Path(source) / "docs" / "document.schema.json").read_text())
failures = deliverables.self_test()
checks, batch_checks = load_checks()
files = sorted(samples.glob("*.indd"))
converted = {}  # (host version, fixes on) -> {stem: saved document}
with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    for host, module in ((9, "Vorn9v6"), (8, "Vorn8v6")):
        env = dict(os.environ, ALLUSERSPROFILE=str(tmp / f"ProgramData{host}"))
        out_dir = tmp / f"out{host}"
        run = subprocess.run([vornhost, *map(str, files), "-o", str(out_dir), "--prefs-dir", str(tmp / f"prefs{host}"),
                              "--module-dir", modules, "--host", str(host)], env=env, capture_output=True, text=True,
                             timeout=600)
        out = run.stdout
        fail = lambda text: failures.append(f"host {host}: {text}")
        if run.returncode != 3:
            fail(f"exit status {run.returncode}, not 3, although two samples cannot be converted")
        for line in out.splitlines():
            if not any(line.startswith(f"{f}: ") for f in files):
                fail(f"standard output holds more than the lines of the files: {line!r}")
        log_path = out_dir / f"{module}.log"
        if not log_path.exists():
            fail("the log was not copied into the output folder")
        log = log_path.read_text(errors="replace") if log_path.exists() else ""
        # A second batch with the text-box fixes on, for the rows about growing text boxes.
        fixed_dir = tmp / f"fixed{host}"
        subprocess.run([vornhost, *map(str, files), "-o", str(fixed_dir), "--prefs-dir", str(tmp / f"prefs-fixed{host}"),
                        "--module-dir", modules, "--host", str(host), "--fix-textboxes", "on", "--fix-linked", "on"],
                       env=env, capture_output=True, text=True, timeout=600)
        fixed_log_path = fixed_dir / f"{module}.log"
        fixed_log = fixed_log_path.read_text(errors="replace") if fixed_log_path.exists() else ""
        converted[host, False], converted[host, True] = {}, {}
        batch = []
        for stem in (f.stem for f in files if f.stem not in REJECTED):
            saved = out_dir / (stem + ".qxp.json")
            if not saved.exists():
                fail(f"{stem}: no saved document")
                continue
            # Samples whose linked pictures are not on this machine convert with a warning that names
            # them (the report shown holds its first entries only: the command line reads the log).
            line = next((l for l in out.splitlines() if l.startswith(f"{samples / stem}.indd: ")), "")
            missing = MISSING_PICTURES.get(stem)
            if not line.split(": ", 1)[-1].startswith("converted"):
                fail(f"{stem}: not reported as converted: {line!r}")
            elif missing and f"converted, {missing} linked pictures missing (previews used)" not in line:
                fail(f"{stem}: the missing linked pictures are not named: {line!r}")
            doc = json.loads(saved.read_text())
            try:
                jsonschema.validate(doc, schema)
            except jsonschema.ValidationError as e:
                fail(f"{stem}: {e.message}")
                continue
            fixed_path = fixed_dir / (stem + ".qxp.json")
            fixed = json.loads(fixed_path.read_text()) if fixed_path.exists() else None
            converted[host, False][stem] = doc
            if fixed is not None:
                converted[host, True][stem] = fixed
            sample = Sample(stem, doc, log, host, fixed, fixed_log)
            batch.append(sample)
            for check in checks:
                failures.extend(run_check(check, sample, f"host {host}: {stem}: "))
        for check in batch_checks:
            failures.extend(run_check(check, batch, f"host {host}: "))
        for stem, (verdict, text) in REJECTED.items():
            if f"{stem}.indd: {verdict}" not in out:
                fail(f"{stem}: not reported as {verdict}")
            if text not in out and text not in log:
                fail(f"{stem}: neither the report nor the log has {text!r}")
for fixes in (False, True):
    host9, host8 = converted[9, fixes], converted[8, fixes]
    for stem in sorted(set(host9) | set(host8)):
        if stem not in host9 or stem not in host8:
            failures.append(f"{stem}: converted by one deliverable only (fixes {'on' if fixes else 'off'})")
            continue
        failures.extend(f"{stem}: host-8 document differs (fixes {'on' if fixes else 'off'}) at {d}"
                        for d in deliverables.unexpected_differences(host9[stem], host8[stem]))

for f in failures:
    print("FAIL:", f)
if failures:
    print(out)
    print(run.stderr[-3000:])
    sys.exit(1)
print(f"all samples converted or reported as expected with both deliverables; {len(checks) + len(batch_checks)} "
      f"comparison rows "
      f"passed; host-8 documents differ only where expected ({len(deliverables.HOST8_DIFFERENCES)} rows)")
