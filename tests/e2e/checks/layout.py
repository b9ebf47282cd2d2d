"""Layout: the saved document's pages, master pages, sections, layers and boxes are what InDesign's
exports show.

- IDML (designmap.xml, Spreads/*.xml, MasterSpreads/*.xml): the document pages in spread order
  with their size (GeometricBounds), the master applied (AppliedMaster: "n" is none, the host's
  blank master) and the label the page shows (Name); the master pages by name in order; the
  layers (Name, Visible, Locked, Printable) in order, the IDML listing the frontmost first and the
  saved document back to front, the host's own layer "Default" left aside; and every frame of
  every spread as one saved box of its kind and shape, on the same page, with its bounds within
  0.01 pt (before rotation, as the page items row places them), its angle, its layer, the frame
  and fill colours and stroke weight the IDML element states itself, and its corners: a frame
  whose corners are all of one kind other than None (CornerOption, or the four TopLeftCornerOption
  ... BottomRightCornerOption) is saved as the host's shape for that kind with the IDML's corner
  radius, any other frame without a corner effect (corners the element does not state are its
  object style's). Groups and boxes anchored in text are left to the relations row; a table whose
  box could not be pasted into its text may stand on the spread as a table box, as many as the
  IDML's stories hold tables.
- PDF: the page count and every page's size (pdfinfo, poppler-utils); a PDF exported as spreads
  (as many pages as the document has spreads) has each spread's size."""
import re
import shutil
import subprocess

from checks import items
from idml import local_name, numbers

TOLERANCE = 0.01
# Colours whose InDesign names are the host's other names.
HOST_COLOR_NAMES = {"Paper": "White"}
# The saved box kinds of IDML frames, by element and content type.
KINDS = {"TextFrame": "text", "GraphicLine": "line"}
CONTENT_KINDS = {"GraphicType": "picture", "TextType": "text", "Unassigned": "none"}
SHAPES = {"Oval": ("oval",), "GraphicLine": ("line", "bezierLine"), "Polygon": ("bezier", "polygon", "rectangle"),
          "Rectangle": ("rectangle", "roundedRectangle", "bevelledRectangle", "concaveRectangle", "bezier"),
          "TextFrame": ("rectangle", "roundedRectangle", "bevelledRectangle", "concaveRectangle", "bezier")}
ALIGNMENTS = {"CenterAlignment": 0, "InsideAlignment": 1, "OutsideAlignment": 2}
# The host's shape for each of InDesign's corner kinds (docs/layout.md).
CORNER_SHAPES = {"RoundedCorner": "roundedRectangle", "BevelCorner": "bevelledRectangle",
                 "InverseRoundedCorner": "concaveRectangle", "InsetCorner": "concaveRectangle",
                 "FancyCorner": "concaveRectangle"}
CORNERS = ("TopLeft", "TopRight", "BottomLeft", "BottomRight")
HOST_LAYERS = ("Default", "VornRunAroundLayer", "VornIgnRunAroundLayer")


def layout(sample):
    return sample.doc["layouts"][0]


def saved_pages(sample):
    return [p for s in layout(sample)["spreads"] for p in s["pages"]]


def document_spreads(idml):
    return [e for e in items.spread_elements(idml) if local_name(e.tag) == "Spread"]


def master_spreads(idml):
    return [e for e in items.spread_elements(idml) if local_name(e.tag) == "MasterSpread"]


def page_elements(spread):
    return [p for p in spread if local_name(p.tag) == "Page"]


def idml_pages_match(sample):
    """Page count, sizes, masters and labels against the IDML."""
    if sample.idml is None:
        return []
    masters = {m.get("Self"): m.get("Name") for m in master_spreads(sample.idml)}
    expected = [p for s in document_spreads(sample.idml) for p in page_elements(s)]
    saved = saved_pages(sample)
    if len(saved) != len(expected):
        return [f"{len(saved)} pages, the IDML has {len(expected)}"]
    failures = []
    for n, (page, element) in enumerate(zip(saved, expected), 1):
        top, left, bottom, right = numbers(element.get("GeometricBounds"))
        if abs(page["width"] - (right - left)) > TOLERANCE or abs(page["height"] - (bottom - top)) > TOLERANCE:
            failures.append(f"page {n}: {page['width']} x {page['height']}, the IDML {right - left} x {bottom - top}")
        applied = element.get("AppliedMaster")
        wanted = None if applied in (None, "n") else masters.get(applied, applied)
        if page["master"] != wanted:
            failures.append(f"page {n}: master {page['master']!r}, the IDML {wanted!r}")
        if page["label"] != element.get("Name"):
            failures.append(f"page {n}: label {page['label']!r}, the IDML {element.get('Name')!r}")
    return failures


def idml_masters_match(sample):
    if sample.idml is None:
        return []
    wanted = [m.get("Name") for m in master_spreads(sample.idml)]
    got = [m["name"] for m in layout(sample)["masterPages"] if not m["blank"]]
    return [] if got == wanted else [f"master pages {got}, the IDML {wanted}"]


def idml_layers_match(sample):
    if sample.idml is None:
        return []
    wanted = [(e.get("Name"), e.get("Visible") == "true", e.get("Locked") == "true", e.get("Printable") == "true")
              for e in reversed(sample.idml.elements("designmap.xml", "Layer"))]
    got = [(l["name"], l["visible"], l["locked"], l["printable"]) for l in sample.doc["layers"]
           if l["name"] not in HOST_LAYERS]
    return [] if got == wanted else [f"layers {got}, the IDML {wanted}"]


def swatch_name(reference):
    """The saved colour name of an IDML swatch reference ("Color/Black"), None for no colour."""
    if reference is None or reference == "Swatch/None":
        return None
    name = reference.split("/", 1)[1] if "/" in reference else reference
    return HOST_COLOR_NAMES.get(name, name)


def saved_kind(element):
    tag = local_name(element.tag)
    return KINDS.get(tag) or CONTENT_KINDS.get(element.get("ContentType"), "none")


def box_bounds(box, element):
    """The box's left, top, right, bottom without the widening a stroked rectangle or oval got."""
    top, left, bottom, right = box["bounds"]
    width = box["frame"]["width"]
    if width > 0 and box["shape"] in ("rectangle", "oval", "roundedRectangle", "bevelledRectangle",
                                      "concaveRectangle"):
        alignment = ALIGNMENTS.get(element.get("StrokeAlignment", "CenterAlignment"), 0)
        grow = width / 2 if alignment == 0 else width if alignment == 2 else 0
        left, top, right, bottom = left + grow, top + grow, right - grow, bottom - grow
    return left, top, right, bottom


def box_fits(box, element, expected):
    _, kind, page, points, angle, _, _ = expected
    if box["kind"] != saved_kind(element) or box["page"] != page:
        return False
    if box["shape"] not in SHAPES.get(local_name(element.tag), ()):
        return False
    if kind == "line":
        wanted = [*points[0], *points[-1]]
        top, left, bottom, right = box["bounds"]
        got = [left, top, right, bottom]
    else:
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        wanted = [min(xs), min(ys), max(xs), max(ys)]
        got = box_bounds(box, element)
    if any(abs(g - w) > TOLERANCE for g, w in zip(got, wanted)):
        return False
    return abs((box["angle"] - angle + 180) % 360 - 180) <= items.ANGLE_TOLERANCE


def corner_settings(box, element, object_styles):
    """The box's shape and corner radius against the IDML element's corners (its own, else its object
    style's)."""
    value = lambda attribute: object_styles.value(element, attribute)
    if "CornerOption" in element.attrib:
        kinds = {(element.get("CornerOption"), element.get("CornerRadius"))}
    else:
        kinds = {(value(f"{c}CornerOption") or "None", value(f"{c}CornerRadius")) for c in CORNERS}
    if len(kinds) != 1:
        return []  # corners of different kinds: the host has one shape for all four
    kind, radius = kinds.pop()
    shape = CORNER_SHAPES.get(kind)
    if shape is None:
        if "cornerRadius" in box:
            return [f"shape {box['shape']!r} with corners, the IDML {kind!r}"]
        return []
    if box["shape"] != shape:
        return [f"shape {box['shape']!r}, the IDML's {kind} is {shape!r}"]
    if radius is not None and abs(box["cornerRadius"] - float(radius)) > TOLERANCE:
        return [f"corner radius {box['cornerRadius']}, the IDML {radius}"]
    return []


def box_settings(box, element, layers, object_styles):
    """Layer, colours, stroke weight and corners the IDML element states, against the box."""
    failures = corner_settings(box, element, object_styles)
    layer = layers.get(element.get("ItemLayer"))
    if layer is not None and box["layer"] != layer:
        failures.append(f"layer {box['layer']!r}, the IDML {layer!r}")
    if "FillColor" in element.attrib:
        wanted = swatch_name(element.get("FillColor"))
        got = box["fill"]["color"] if box["fill"] else None
        if got != wanted:
            failures.append(f"fill {got!r}, the IDML {wanted!r}")
    if "StrokeColor" in element.attrib and swatch_name(element.get("StrokeColor")) is not None:
        if box["frame"]["color"] != swatch_name(element.get("StrokeColor")):
            failures.append(f"frame colour {box['frame']['color']!r}, the IDML {element.get('StrokeColor')!r}")
        if "StrokeWeight" in element.attrib and abs(box["frame"]["width"] - float(element.get("StrokeWeight"))) > TOLERANCE:
            failures.append(f"frame width {box['frame']['width']}, the IDML {element.get('StrokeWeight')}")
    return failures


def idml_boxes_match(sample):
    """Every frame of every spread is one saved box of its kind, shape, place, layer and colours."""
    if sample.idml is None:
        return []
    saved = [m["spreads"][0] for m in layout(sample)["masterPages"] if not m["blank"]] + layout(sample)["spreads"]
    idml_spreads = items.spread_elements(sample.idml)
    if len(saved) != len(idml_spreads):
        return [f"{len(saved)} spreads and master spreads, the IDML has {len(idml_spreads)}"]
    layers = {e.get("Self"): e.get("Name") for e in sample.idml.elements("designmap.xml", "Layer")}
    skip = items.IDML_ONLY.get(sample.stem, set())
    object_styles = items.ObjectStyles(sample.idml)
    # A table (in the IDML always in a story's text) whose box could not be pasted into its text
    # stands on the spread as a table box; only table boxes stand for tables.
    tables = len(sample.idml.elements("Stories/", "Table"))
    failures = []
    for n, (element, spread) in enumerate(zip(idml_spreads, saved), 1):
        where = f"{'master ' if local_name(element.tag) == 'MasterSpread' else ''}spread {n}"
        found, _ = [], []
        items.frames_of(element, items.transform_of(element), found, _)
        elements = {e.get("Self"): e for e, _m in found}
        expected, _groups = items.expected_frames(element, object_styles)
        pool = list(spread["boxes"])
        for e in (x for x in expected if x[0] not in skip):
            box = next((b for b in pool if box_fits(b, elements[e[0]], e)), None)
            if box is None:
                failures.append(f"{where}: IDML {e[0]} ({saved_kind(elements[e[0]])}, page {e[2]}) has no saved box "
                                f"of its kind and shape within {TOLERANCE} pt")
                continue
            pool.remove(box)
            failures.extend(f"{where}: IDML {e[0]}: {f}" for f in box_settings(box, elements[e[0]], layers, object_styles))
        # Groups and boxes anchored in text (with their members) are compared by the relations rows.
        extra = [b for b in pool if not b["fromMaster"] and b["kind"] != "group" and not in_text(b, spread)]
        table_boxes = [b for b in extra if b["kind"] == "table"]
        failures.extend(f"{where}: saved table box {b['id']} is not one of the IDML's tables"
                        for b in table_boxes[tables:])
        tables = max(0, tables - len(table_boxes))
        extra = [b for b in extra if b["kind"] != "table"]
        failures.extend(f"{where}: saved {b['kind']} box {b['id']} is not in the IDML" for b in extra)
    return failures


def in_text(box, spread):
    """Whether a saved box is anchored in text, itself or as a member of an anchored group."""
    groups = {m: b for b in spread["boxes"] if b["kind"] == "group" for m in b["members"]}
    for _ in range(32):
        if "anchoredIn" in box:
            return True
        if box["id"] not in groups:
            return False
        box = groups[box["id"]]
    return False


def pdf_pages(path):
    """(width, height) of every page of a PDF, from pdfinfo."""
    if shutil.which("pdfinfo") is None:
        raise RuntimeError("pdfinfo (poppler-utils) is not installed")
    count = int(re.search(r"^Pages:\s+(\d+)", subprocess.run(["pdfinfo", str(path)], capture_output=True,
                                                                  text=True, check=True).stdout, re.M).group(1))
    out = subprocess.run(["pdfinfo", "-f", "1", "-l", str(count), str(path)], capture_output=True, text=True,
                         check=True).stdout
    return [(float(w), float(h)) for w, h in re.findall(r"^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", out, re.M)]


def pdf_pages_match(sample):
    """The page count and sizes against the PDF; a PDF exported as spreads has a page per spread, as
    wide as the spread's pages side by side."""
    if sample.pdf is None:
        return []
    wanted = pdf_pages(sample.pdf)
    got = [(p["width"], p["height"]) for p in saved_pages(sample)]
    spreads = [(sum(p["width"] for p in s["pages"]), max(p["height"] for p in s["pages"]))
               for s in layout(sample)["spreads"] if s["pages"]]
    what = "page"
    if len(got) != len(wanted) and len(spreads) == len(wanted):
        got, what = spreads, "spread"
    if len(got) != len(wanted):
        return [f"{len(got)} pages, the PDF has {len(wanted)}"]
    return [f"{what} {n}: {w} x {h}, the PDF {pw} x {ph}" for n, ((w, h), (pw, ph)) in enumerate(zip(got, wanted), 1)
            if abs(w - pw) > 0.01 or abs(h - ph) > 0.01]


CHECKS = [idml_pages_match, idml_masters_match, idml_layers_match, idml_boxes_match, pdf_pages_match]
