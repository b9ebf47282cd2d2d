#!/usr/bin/env python3
"""End to end: the command-line host converts the real samples in one batch. Every readable
sample becomes a host document whose saved JSON follows docs/document.schema.json and has the
InDesign page size; the version-8 sample and the damaged stub are reported and the batch goes on.
Skips (exit 77) when the samples are not there."""
import json
import os
import pathlib
import subprocess
import sys
import tempfile

import jsonschema

vornhost, modules, source, samples = sys.argv[1:5]
samples = pathlib.Path(samples)
if not samples.is_dir():
    print("samples not present: skipped")
    sys.exit(77)

# Page sizes in points, from the samples' companions (PDF MediaBox, IDML, the JPEG render).
EXPECTED = {
    "xmpsdk_BlueSquare": (612.0, 792.0),
    "blerchin_resume": (612.0, 792.0),
    "grefel_4-4_Tabellen": (595.276, 841.89),
    "grefel_7-7_Mustervorlagen": (595.276, 841.89),
    "anitah_business_card": (252.0, 144.0),
}
# The version-8 file is rejected; the damaged stub becomes an empty document, reported.
REJECTED = {"tika_testINDD": ("not converted", "Unreconized Document Format."),
            "exiftool_InDesign": ("partly converted", "The pages could not be read")}

schema = json.loads((pathlib.Path(source) / "docs" / "document.schema.json").read_text())
failures = []
with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    env = dict(os.environ, ALLUSERSPROFILE=str(tmp / "ProgramData"))
    files = sorted(str(p) for p in samples.glob("*.indd"))
    run = subprocess.run([vornhost, *files, "-o", str(tmp / "out"), "--prefs-dir", str(tmp / "prefs"),
                          "--module-dir", modules], env=env, capture_output=True, text=True, timeout=600)
    out = run.stdout
    if run.returncode == 0:
        failures.append("exit status 0 although two samples cannot be converted")
    for stem, (width, height) in EXPECTED.items():
        saved = tmp / "out" / (stem + ".qxp.json")
        if not saved.exists():
            failures.append(f"{stem}: no saved document")
            continue
        doc = json.loads(saved.read_text())
        try:
            jsonschema.validate(doc, schema)
        except jsonschema.ValidationError as e:
            failures.append(f"{stem}: {e.message}")
            continue
        layout = doc["layouts"][0]
        if abs(layout["pageWidth"] - width) > 0.01 or abs(layout["pageHeight"] - height) > 0.01:
            failures.append(f"{stem}: page {layout['pageWidth']} x {layout['pageHeight']}, expected {width} x {height}")
        if f"{stem}.indd: converted" not in out:
            failures.append(f"{stem}: not reported as converted")
    for stem, (verdict, text) in REJECTED.items():
        if f"{stem}.indd: {verdict}" not in out:
            failures.append(f"{stem}: not reported as {verdict}")
        if text not in out:
            failures.append(f"{stem}: the report lacks {text!r}")
    if not (tmp / "out" / "Vorn9v6.log").exists():
        failures.append("the log was not copied into the output folder")

for f in failures:
    print("FAIL:", f)
if failures:
    print(out)
    print(run.stderr[-3000:])
    sys.exit(1)
print("all samples converted or reported as expected")
