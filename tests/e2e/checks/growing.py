"""Growing text boxes: with Fix TextBoxes and Fix LinkedBoxes on, no text box ends with text that
does not fit unless its growth limits stopped it, and the log holds the fixes' summary line with
the document's own counts.

A box's limits: the page that holds it, less 1 pt at its bottom and right; an unlinked box of more
than 3 lines widens at most 18 pt; the first box of a chain grows at most 14.4 pt down and right,
the other boxes of a chain do not grow but take the width of the box before them. A search that
never fits leaves the bottom where it started, and a widening that does not end the overflow (of
an unlinked box, or of a whole chain) is undone, so an overflowing box has its starting width and
its bottom at its start or at a limit."""
import re

TOLERANCE = 0.05  # points
CHAIN_HEAD_ROOM = 14.4
# Shapes the growing leaves alone.
NOT_GROWN = {"line", "oval", "orthogonalLine"}


def boxes_by_id(doc):
    """Every box of the document spreads: id -> (box, spread)."""
    out = {}
    for spread in doc["layouts"][0]["spreads"]:
        for box in spread["boxes"]:
            out[box["id"]] = (box, spread)
    return out


def page_limits(layout, spread, box):
    """The bottom and right limits of a box: its page's bottom and right edges less 1 pt."""
    pages = spread["pages"]
    index = box.get("page")
    if index is None or index < 0 or index >= len(pages):
        return None
    left_pages = sum(1 for p in pages if p.get("side") == "left") if layout["facingPages"] else 0
    x = (index - left_pages) * layout["pageWidth"]
    return layout["pageHeight"] - 1, x + layout["pageWidth"] - 1


def near(a, b):
    return abs(a - b) <= TOLERANCE


def stopped_by_limits(layout, spread, box, start, chain_head):
    top, left, bottom, right = box["bounds"]
    start_bottom = start["bounds"][2]
    limits = page_limits(layout, spread, box)
    bottoms = [start_bottom + CHAIN_HEAD_ROOM] if chain_head else []
    if limits:
        bottoms.append(limits[0])
    # Its widening, which did not end the overflow, was undone.
    same_width = near(right - left, start["bounds"][3] - start["bounds"][1])
    at_bottom = near(bottom, start_bottom) or any(near(bottom, b) for b in bottoms)
    return same_width and at_bottom


def overflow_within_limits(sample):
    if sample.fixed is None:
        return ["no saved document with the text-box fixes on"]
    failures = []
    layout = sample.fixed["layouts"][0]
    fixed_boxes, plain_boxes = boxes_by_id(sample.fixed), boxes_by_id(sample.doc)
    for story in sample.fixed["stories"]:
        if not story["overflow"] or not story["boxes"]:
            continue
        head = story["boxes"][0]
        if head not in fixed_boxes or head not in plain_boxes:
            continue  # a master page's box: not grown
        box, spread = fixed_boxes[head]
        if box["shape"] in NOT_GROWN:
            continue
        if not stopped_by_limits(layout, spread, box, plain_boxes[head][0], len(story["boxes"]) > 1):
            failures.append(f"story {story['id']} overflows in box {head} ({box['bounds']}) before its limits")
    return failures


SUMMARY = re.compile(r"TextBoxes: Unlinked=(\d+), Chains=(\d+), Linked=(\d+) - Spreads:(\d+), Tables:(\d+)")


def conversion_log(sample):
    """The part of the fixes' log about this sample: from its start to its conversion time."""
    log = sample.fixed_log
    name = sample.stem + ".indd"
    start = log.find("--Conversion Start--")
    while start != -1 and name not in log[start:log.find("\n", log.find("Document Name:", start))]:
        start = log.find("--Conversion Start--", start + 1)
    if start == -1:
        return None
    end = log.find("--Conversion Time:", start)
    return log[start:end if end != -1 else len(log)]


def summary_line(sample):
    if sample.fixed is None:
        return []
    part = conversion_log(sample)
    if part is None:
        return ["the log with the fixes on has no conversion of the sample"]
    found = SUMMARY.findall(part)
    if len(found) != 1:
        return [f"{len(found)} summary lines of the text-box fixes, expected 1"]
    unlinked, chains, linked, spreads, _tables = map(int, found[0])
    doc = sample.fixed
    text_boxes = [b for b, _ in boxes_by_id(doc).values() if b["kind"] == "text"]
    stories = {s["id"]: s for s in doc["stories"]}
    chained = [b for b in text_boxes if b.get("story") in stories and len(stories[b["story"]]["boxes"]) > 1]
    heads = {stories[b["story"]]["boxes"][0] for b in chained}
    expected = (len(text_boxes) - len(chained), len(heads), len(chained), len(doc["layouts"][0]["spreads"]))
    if (unlinked, chains, linked, spreads) != expected:
        return [f"summary {(unlinked, chains, linked, spreads)}, the document has {expected}"]
    return []


CHECKS = [overflow_within_limits, summary_line]
