#!/usr/bin/env python3
"""End to end: frames with InDesign's rounded corners, which no sample here has, crafted.

The real documents whose IDML shows rounded corners are not among the samples: there, items that
are RoundedCorner in the IDML hold the corner kind 23061 and, as their corner radius, the IDML's
CornerRadius (2.835 and 11.339 pt, on text frames and on rectangles). A document of such frames is
written with the project's fixture writer (crafted_frames), next to an IDML that describes the
same frames as InDesign exports them; both deliverables convert it with the command-line host,
the saved document follows docs/document.schema.json, and the layout row that compares every
IDML frame with its saved box (kind, shape, place, corners: tests/e2e/checks/layout.py) runs on it."""
import json
import pathlib
import subprocess
import sys
import tempfile
import zipfile

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here))
import crafted  # noqa: E402
from idml import Idml  # noqa: E402
from checks import layout  # noqa: E402

vornhost, modules, source, crafted_frames = sys.argv[1:5]

# (IDML element, the file's corner kind, the IDML's corner option, radius, left, top, right, bottom)
FRAMES = [
    ("Rectangle", 23061, "RoundedCorner", 2.835, 36, 36, 236, 136),
    ("TextFrame", 23061, "RoundedCorner", 11.339, 36, 160, 336, 400),
    ("Rectangle", 23061, "RoundedCorner", 11.339, 300, 36, 500, 136),
    ("Rectangle", 0, "None", 12, 300, 420, 500, 520),
]
PAGE = (612, 792)


def frame_xml(n, element, option, radius, left, top, right, bottom):
    """A frame as InDesign's IDML has it: on the page whose top-left corner stands at (-306, -396)
    in its spread, an outline of four corner points, its corners and their radius."""
    points = "".join(f'<PathPointType Anchor="{x} {y}" LeftDirection="{x} {y}" RightDirection="{x} {y}"/>'
                     for x, y in ((left, top), (left, bottom), (right, bottom), (right, top)))
    corners = " ".join(f'{c}CornerOption="{option}" {c}CornerRadius="{radius}"' for c in layout.CORNERS)
    content = ' ContentType="Unassigned"' if element == "Rectangle" else ""
    return (f'<{element} Self="u{100 + n}" ItemTransform="1 0 0 1 -306 -396"{content} {corners}>'
            f'<Properties><PathGeometry><GeometryPathType PathOpen="false"><PathPointArray>{points}'
            f'</PathPointArray></GeometryPathType></PathGeometry></Properties></{element}>')


def write_idml(path):
    package = 'xmlns:idPkg="http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging"'
    frames = "".join(frame_xml(n, e, option, r, *bounds) for n, (e, _kind, option, r, *bounds) in enumerate(FRAMES))
    spread = (f'<?xml version="1.0" encoding="UTF-8"?><idPkg:Spread {package}>'
              f'<Spread Self="u1" ItemTransform="1 0 0 1 0 0">'
              f'<Page Self="u2" Name="1" GeometricBounds="0 0 {PAGE[1]} {PAGE[0]}" '
              f'ItemTransform="1 0 0 1 -306 -396" AppliedMaster="n"/>{frames}</Spread></idPkg:Spread>')
    # InDesign's export always holds the master A-Master; the host's new layout has it too.
    master = (f'<?xml version="1.0" encoding="UTF-8"?><idPkg:MasterSpread {package}>'
              f'<MasterSpread Self="u3" Name="A-Master" ItemTransform="1 0 0 1 0 0">'
              f'<Page Self="u4" Name="A" GeometricBounds="0 0 {PAGE[1]} {PAGE[0]}" '
              f'ItemTransform="1 0 0 1 -306 -396"/></MasterSpread></idPkg:MasterSpread>')
    design = (f'<?xml version="1.0" encoding="UTF-8"?><Document {package} Self="d">'
              f'<idPkg:MasterSpread src="MasterSpreads/MasterSpread_u3.xml"/>'
              f'<idPkg:Spread src="Spreads/Spread_u1.xml"/></Document>')
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("designmap.xml", design)
        z.writestr("MasterSpreads/MasterSpread_u3.xml", master)
        z.writestr("Spreads/Spread_u1.xml", spread)


class Sample:
    def __init__(self, stem, doc, idml):
        self.stem, self.doc, self.idml = stem, doc, idml


failures = []
schema = json.loads((pathlib.Path(source) / "docs" / "document.schema.json").read_text())
with tempfile.TemporaryDirectory() as t:
    tmp = pathlib.Path(t)
    indd, idml = tmp / "rounded_frames.indd", tmp / "rounded_frames.idml"
    specs = [f"{'text' if e == 'TextFrame' else 'empty'}:{left},{top},{right},{bottom}:{kind}:{r}"
             for e, kind, _option, r, left, top, right, bottom in FRAMES]
    subprocess.run([crafted_frames, str(indd), *specs], check=True)
    write_idml(idml)
    for host in (9, 8):
        run, out = crafted.convert(vornhost, modules, [indd], tmp, host)
        saved = out / "rounded_frames.qxp.json"
        if run.returncode != 0 or not saved.exists():
            failures.append(f"host {host}: not converted (exit status {run.returncode}): {run.stdout}{run.stderr}")
            continue
        doc = json.loads(saved.read_text())
        failures.extend(f"host {host}: {x}" for x in crafted.schema_failures(doc, schema))
        failures.extend(f"host {host}: {f}" for f in layout.idml_boxes_match(Sample("rounded_frames", doc, Idml(idml))))

for f in failures:
    print("FAIL:", f)
if failures:
    sys.exit(1)
print(f"{len(FRAMES)} crafted frames saved with their IDML's shapes, places and corners by both deliverables")
