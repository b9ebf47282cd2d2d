"""Page items: what the reader makes of every spread's items (vorndump's view) is what InDesign's IDML
export holds.

For each master spread and spread of the IDML (in the order designmap.xml lists them) the frames
(TextFrame, Rectangle, Oval, Polygon, GraphicLine, inside Groups too) are placed with their
ItemTransform (and their groups') and PathPointArray, the pages with theirs, both inside the spread's
own ItemTransform (a later InDesign stacks the spreads down the pasteboard by it): the box the host
gets is the frame turned upright about the centre of its outline, with its rotation as an angle and
a flip as a flag, on the page that holds its centre. The reader's box of the same kind must lie
within 0.01 pt of it, with the same angle and flip, and the counts of text frames, lines, other
frames and groups must agree.
The reader widens a stroked rectangle or oval by its stroke (and moves a stroked line by half of
it); that is undone with the reader's own stroke before comparing, and a stroke weight the IDML
element states itself must be the reader's where the stroke has a colour (the element's StrokeColor,
else its object style's: a weight with no colour draws nothing, and the reader keeps none)."""
import math

from checks.styles import properties, reference
from idml import local_name, numbers

TOLERANCE = 0.01  # points
ANGLE_TOLERANCE = 0.01  # degrees
FRAMES = ("TextFrame", "Rectangle", "Oval", "Polygon", "GraphicLine")
RECTANGLES = ("rectangle", "bevel rectangle", "concave rectangle", "rounded rectangle", "oval")

# The IDML beside the grefel files was saved from the same example by a later InDesign: items it
# holds that the .indd does not list (by IDML id) are not looked for.
IDML_ONLY = {
    # A rectangle on the master that the .indd lacks: its master spread layer lists three items
    # (the green rectangle and two text frames); the only other frame object in the file is an
    # unlisted old copy of the tall text frame.
    "grefel_7-7_Mustervorlagen": {"u11a"},
}


def compose(inner, outer):
    """The transform that applies inner, then outer (IDML order a b c d tx ty)."""
    a, b, c, d, tx, ty = inner
    A, B, C, D, TX, TY = outer
    return [a * A + b * C, a * B + b * D, c * A + d * C, c * B + d * D, tx * A + ty * C + TX, tx * B + ty * D + TY]


def apply(m, x, y):
    a, b, c, d, tx, ty = m
    return a * x + c * y + tx, b * x + d * y + ty


def transform_of(element):
    return numbers(element.get("ItemTransform")) or [1, 0, 0, 1, 0, 0]


def anchors(element):
    """The anchors of the frame's own outline (not of what it holds)."""
    points = []
    for props in element:
        if local_name(props.tag) != "Properties":
            continue
        for p in props.iter():
            if local_name(p.tag) == "PathPointType":
                points.append(numbers(p.get("Anchor")))
    return points


def upright(points, m):
    """The frame as the host gets it: its outline turned back about its centre by the transform's
    angle and straightened by its skew. Answers the points, the angle in degrees as InDesign shows
    it, and whether the transform flips."""
    placed = [apply(m, x, y) for x, y in points]
    xs, ys = [p[0] for p in placed], [p[1] for p in placed]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    a, b, c, d = m[:4]
    turn = math.atan2(b, a)
    det = a * d - b * c
    skew = math.atan((a * c + b * d) / det) if abs(det) > 1e-9 else 0
    out = []
    for x, y in placed:
        dx, dy = x - cx, y - cy
        ux = dx * math.cos(turn) + dy * math.sin(turn)
        uy = -dx * math.sin(turn) + dy * math.cos(turn)
        out.append((cx + ux - uy * math.tan(skew), cy + uy))
    return out, -math.degrees(turn), det < 0


def kind_of(tag):
    return {"TextFrame": "text", "GraphicLine": "line"}.get(tag, "frame")


def reader_kind(item):
    if item["content"] == "text":
        return "text"
    return "line" if item["shape"] == "line" else "frame"


def frames_of(element, m, found, groups):
    """The frames under a spread or group element, with their transforms to spread coordinates."""
    for child in element:
        tag = local_name(child.tag)
        if tag == "Group":
            groups.append(child.get("Self"))
            frames_of(child, compose(transform_of(child), m), found, groups)
        elif tag in FRAMES:
            found.append((child, compose(transform_of(child), m)))


def pages_of(spread):
    pages = []
    for p in spread:
        if local_name(p.tag) == "Page":
            top, left, bottom, right = numbers(p.get("GeometricBounds"))
            m = compose(transform_of(p), transform_of(spread))
            (x0, y0), (x1, y1) = apply(m, left, top), apply(m, right, bottom)
            pages.append((min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)))
    return pages


class ObjectStyles:
    """The IDML's object styles: a frame's setting its element does not state is its applied object
    style's, or that of the first style it is based on that states it."""

    def __init__(self, idml):
        self.styles = {e.get("Self"): e for name in idml.names("Resources/Styles.xml")
                       for e in idml.elements(name, "ObjectStyle")}  # none without a Styles part

    def value(self, element, attribute):
        if attribute in element.attrib:
            return element.get(attribute)
        self_id, seen = element.get("AppliedObjectStyle"), set()
        while self_id in self.styles and self_id not in seen:
            seen.add(self_id)
            style = self.styles[self_id]
            if attribute in style.attrib:
                return style.get(attribute)
            self_id = reference(properties(style).get("BasedOn"), "ObjectStyle")
        return None


def expected_frames(spread, object_styles):
    """(id, kind, page index or None, points in page coordinates, angle, flipped, IDML stroke weight:
    the element's own, None when it states none or its stroke has no colour)."""
    found, groups = [], []
    frames_of(spread, transform_of(spread), found, groups)
    pages = pages_of(spread)
    out = []
    for element, m in found:
        points, angle, flipped = upright(anchors(element), m)
        if not points:
            continue
        cx = (min(p[0] for p in points) + max(p[0] for p in points)) / 2
        cy = (min(p[1] for p in points) + max(p[1] for p in points)) / 2
        page = next((i for i, (l, t, r, b) in enumerate(pages) if l <= cx <= r and t <= cy <= b), None)
        ox, oy = (pages[page][0], pages[page][1]) if page is not None else (pages[0][0], pages[0][1])
        local = [(x - ox, y - oy) for x, y in points]
        weight = element.get("StrokeWeight")
        stroked = object_styles.value(element, "StrokeColor") != "Swatch/None"
        out.append((element.get("Self"), kind_of(local_name(element.tag)), page, local, angle, flipped,
                    float(weight) if weight and stroked else None))
    return out, groups


def geometric_bounds(item):
    """The reader's box without the widening its stroke gave it: left, top, right, bottom."""
    left, top, right, bottom = item["bounds"]
    width, alignment = item["stroke"]["width"], item["stroke"]["alignment"]
    if width > 0 and item["shape"] in RECTANGLES:
        grow = width / 2 if alignment == 0 else width if alignment == 2 else 0
        left, top, right, bottom = left + grow, top + grow, right - grow, bottom - grow
    if width > 0 and item["shape"] == "line":
        shift = width / 2 if alignment == 1 else -width / 2 if alignment == 2 else 0
        top, bottom = top - shift, bottom - shift
    return left, top, right, bottom


def matches(expected, item, page_number):
    ident, kind, page, points, angle, flipped, weight = expected
    if reader_kind(item) != kind or item["page"] != page_number:
        return False
    left, top, right, bottom = geometric_bounds(item)
    if kind == "line":
        wanted = [*points[0], *points[-1]]
    else:
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        wanted = [min(xs), min(ys), max(xs), max(ys)]
    if any(abs(g - w) > TOLERANCE for g, w in zip((left, top, right, bottom), wanted)):
        return False
    turned = abs((item["rotation"] - angle + 180) % 360 - 180)
    return turned <= ANGLE_TOLERANCE and item["flipped"] == flipped


def spread_elements(idml):
    """Master spreads, then spreads, each in the order designmap.xml lists them."""
    design = idml.part("designmap.xml")
    masters, spreads = [], []
    for e in design:
        src = e.get("src", "")
        if local_name(e.tag) in ("MasterSpread", "Spread") and src:
            root = idml.part(src)
            element = next((c for c in root if local_name(c.tag) == local_name(e.tag)), None)
            if element is not None:
                (masters if local_name(e.tag) == "MasterSpread" else spreads).append(element)
    return masters + spreads


def items_match_idml(sample):
    if sample.idml is None or sample.dump is None:
        return []
    failures = []
    idml_spreads = spread_elements(sample.idml)
    reader_spreads = sample.dump["spreadItems"]
    if len(idml_spreads) != len(reader_spreads):
        return [f"{len(reader_spreads)} spreads read, the IDML has {len(idml_spreads)}"]
    skip = IDML_ONLY.get(sample.stem, set())
    object_styles = ObjectStyles(sample.idml)
    for n, (element, read) in enumerate(zip(idml_spreads, reader_spreads)):
        where = f"{'master ' if read['master'] else ''}spread {n + 1}"
        expected, groups = expected_frames(element, object_styles)
        expected = [e for e in expected if e[0] not in skip]
        pool = list(read["items"])
        for e in expected:
            number = read["pages"][e[2]]["number"] if e[2] is not None else 0
            hit = next((i for i in pool if matches(e, i, number)), None)
            if hit is None:
                failures.append(f"{where}: IDML {e[0]} ({e[1]}, page {number}, "
                                f"{[tuple(round(v, 3) for v in p) for p in e[3]][:4]}, angle {e[4]:.2f}"
                                f"{', flipped' if e[5] else ''}) has no reader item within {TOLERANCE} pt")
                continue
            pool.remove(hit)
            if e[6] is not None and abs(hit["stroke"]["width"] - e[6]) > TOLERANCE:
                failures.append(f"{where}: IDML {e[0]} has a {e[6]} pt stroke, the reader {hit['stroke']['width']}")
        for item in pool:
            failures.append(f"{where}: the reader's {reader_kind(item)} item {item['uid']} is not in the IDML")
        if len(groups) != len(read["groups"]):
            failures.append(f"{where}: {len(read['groups'])} groups read, the IDML has {len(groups)}")
    return failures


def items_read_without_damage(sample):
    if sample.dump is None:
        return []
    facts = sample.dump["document"]
    return [f"{facts['itemProblems']} damaged items"] if facts["itemProblems"] else []


CHECKS = [items_match_idml, items_read_without_damage]
