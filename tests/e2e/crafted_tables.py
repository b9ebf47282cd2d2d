#!/usr/bin/env python3
"""End to end: tables as InDesign leaves them after edits, which only one sample shows, crafted.

The fixture writer's table documents (crafted_tables: an edited table whose row data lists its
cells' ids out of order, with an item anchored in a cell; a table whose first two rows hold only a
cell spanning every column; a one-column table whose cells hold rounded rectangles anchored in
their text), each in both data orders, are converted by both deliverables with the command-line
host. Each saved document follows docs/document.schema.json, and the table rows that compare the
saved tables with the reader's view (vorndump: every cell's text by its id, the grid lines) and
the row of anchored boxes (tests/e2e/checks) run on it."""
import json
import pathlib
import subprocess
import sys
import tempfile

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here))
import crafted  # noqa: E402
from checks import relations, tables  # noqa: E402

vornhost, modules, source, crafted_tables, vorndump = sys.argv[1:6]
ROWS = [tables.saved_tables_match_the_idml, tables.saved_lines_follow_the_read_edges,
        tables.saved_cells_hold_the_reader_text, relations.anchored_match]


class Sample:
    def __init__(self, stem, doc, dump):
        self.stem, self.doc, self.dump, self.idml = stem, doc, dump, None


failures = []
schema = json.loads((pathlib.Path(source) / "docs" / "document.schema.json").read_text())
with tempfile.TemporaryDirectory() as t:
    tmp = pathlib.Path(t)
    subprocess.run([crafted_tables, str(tmp)], check=True)
    files = sorted(tmp.glob("*.indd"))
    dumps = {f.stem: json.loads(subprocess.run([vorndump, "--json", str(f)], capture_output=True, text=True,
                                               check=True, timeout=300).stdout) for f in files}
    for host in (9, 8):
        run, out = crafted.convert(vornhost, modules, files, tmp, host)
        if run.returncode != 0:
            failures.append(f"host {host}: exit status {run.returncode}: {run.stdout}{run.stderr}")
        for f in files:
            saved = out / (f.stem + ".qxp.json")
            if not saved.exists():
                failures.append(f"host {host}: {f.stem}: not converted")
                continue
            doc = json.loads(saved.read_text())
            failures.extend(f"host {host}: {f.stem}: {x}" for x in crafted.schema_failures(doc, schema))
            if not doc.get("tables"):
                failures.append(f"host {host}: {f.stem}: no saved table")
            for row in ROWS:
                failures.extend(f"host {host}: {f.stem}: {row.__module__}.{row.__name__}: {x}"
                                for x in row(Sample(f.stem, doc, dumps[f.stem])))

for f in failures:
    print("FAIL:", f)
if failures:
    sys.exit(1)
print(f"{len(files)} crafted table documents saved by both deliverables with every cell's text, line and "
      f"anchored item as the reader finds them")
