"""Relations between boxes: groups, text chains and boxes anchored in text are what InDesign's
exports and the reader show.

- Groups: every group of a spread (IDML Group elements, nesting included; the reader's groups
  where no IDML is beside the sample) is one saved group box of that spread with as many members
  and the same groups nested in it. A group is compared by its shape: its members' count and its
  nested groups' shapes. A group anchored in text is an item of its story, not of the spread (the
  IDML keeps it in its story, the reader's spread items do not list it): the anchored row counts
  it.
- Chains: every story laid through two or more frames (IDML TextFrames of one ParentStory, or the
  reader's frames of a story) is one saved story whose `boxes` has that many boxes, and the IDML's
  NextTextFrame / PreviousTextFrame links agree with ParentStory.
- Anchored items: as many boxes are anchored in the saved stories' text as the IDML's stories
  hold page items (the reader's anchored inline objects without an IDML), each at a character
  U+FFFC of its story's text that no other box takes.
Master copies on document pages are left aside (the host copies master text boxes one by one)."""
from collections import Counter

from checks import items
from idml import local_name

GROUP_ITEMS = {"Rectangle", "TextFrame", "Oval", "Polygon", "GraphicLine", "Group", "Button", "EPSText"}
ANCHORED_KIND = 610  # the reader's inline kind of an anchored page item


def saved_spreads(sample):
    """Master spreads first, then document spreads: the IDML's and the reader's order."""
    layout = sample.doc["layouts"][0]
    return [s for m in layout["masterPages"] if not m["blank"] for s in m["spreads"]] + layout["spreads"]


def saved_boxes(sample):
    return {b["id"]: b for s in saved_spreads(sample) for b in s["boxes"]}


def saved_shape(box, boxes, depth=0):
    """("group", member count, nested shapes) of a saved group box."""
    nested = [saved_shape(boxes[m], boxes, depth + 1) for m in box["members"]
              if m in boxes and boxes[m]["kind"] == "group" and depth < 32]
    return ("group", len(box["members"]), tuple(sorted(nested)))


def saved_group_shapes(spread, boxes):
    """The shapes of a saved spread's outermost groups that are not anchored in text."""
    nested = {m for b in spread["boxes"] if b["kind"] == "group" for m in b["members"]}
    return Counter(saved_shape(b, boxes) for b in spread["boxes"]
                   if b["kind"] == "group" and b["id"] not in nested and "anchoredIn" not in b)


def idml_shape(group):
    members = [c for c in group if local_name(c.tag) in GROUP_ITEMS]
    nested = [idml_shape(c) for c in members if local_name(c.tag) == "Group"]
    return ("group", len(members), tuple(sorted(nested)))


def idml_group_shapes(spread):
    return Counter(idml_shape(c) for c in spread if local_name(c.tag) == "Group")


def reader_group_shapes(read):
    """The reader's groups of a spread: members that are items or groups count."""
    groups = {g["uid"]: g for g in read["groups"]}
    item_uids = {i["uid"] for i in read["items"]}

    def shape(g, depth=0):
        members = [m for m in g["members"] if m in item_uids or m in groups]
        nested = [shape(groups[m], depth + 1) for m in members if m in groups and depth < 32]
        return ("group", len(members), tuple(sorted(nested)))

    return Counter(shape(g) for g in read["groups"] if g["group"] == 0)


def groups_match(sample):
    """Each spread's groups, nesting included, against the IDML (or the reader)."""
    if sample.idml is not None:
        expected = [idml_group_shapes(e) for e in items.spread_elements(sample.idml)]
    elif sample.dump is not None:
        expected = [reader_group_shapes(r) for r in sample.dump["spreadItems"]]
    else:
        return []
    spreads = saved_spreads(sample)
    if len(expected) != len(spreads):
        return [f"{len(spreads)} saved spreads, {len(expected)} to compare with"]
    boxes = saved_boxes(sample)
    failures = []
    for n, (want, spread) in enumerate(zip(expected, spreads), 1):
        got = saved_group_shapes(spread, boxes)
        if got != want:
            failures.append(f"spread {n}: groups {sorted(got.elements())}, expected {sorted(want.elements())}")
    return failures


def idml_chains(idml):
    """The frame count of every story laid through two or more frames; and link faults."""
    frames = [e for e in idml.parts("Spreads/") + idml.parts("MasterSpreads/") for e in e.iter()
              if local_name(e.tag) == "TextFrame"]
    by_id = {f.get("Self"): f for f in frames}
    per_story = Counter(f.get("ParentStory") for f in frames)
    faults = []
    for f in frames:
        nxt = f.get("NextTextFrame")
        if nxt not in (None, "n") and (nxt not in by_id or by_id[nxt].get("ParentStory") != f.get("ParentStory")):
            faults.append(f"IDML frame {f.get('Self')} links to {nxt} of another story")
    return Counter(n for n in per_story.values() if n > 1), faults


def saved_chains(sample):
    boxes = saved_boxes(sample)
    own = lambda s: [b for b in s["boxes"] if b in boxes and not boxes[b]["fromMaster"]]
    return Counter(len(own(s)) for s in sample.doc["stories"] if len(own(s)) > 1)


def chains_match(sample):
    """Linked text frames: the same chains in the saved stories."""
    if sample.idml is not None:
        want, failures = idml_chains(sample.idml)
    elif sample.dump is not None:
        want, failures = Counter(len(s["frames"]) for s in sample.dump["stories"] if len(s["frames"]) > 1), []
    else:
        return []
    got = saved_chains(sample)
    if got != want:
        failures.append(f"chains of {sorted(got.elements())} boxes, expected {sorted(want.elements())}")
    return failures


def idml_anchored_count(idml):
    count = 0
    for root in idml.parts("Stories/"):
        for e in root.iter():
            if local_name(e.tag) == "CharacterStyleRange":
                count += sum(1 for child in e if local_name(child.tag) in GROUP_ITEMS)
    return count


def anchored_match(sample):
    """Anchored boxes: as many as the IDML (or the reader) has, each at its own U+FFFC. Tables,
    anchored in text like them, are counted by the tables row; here only their U+FFFC is checked."""
    if sample.idml is not None:
        want = idml_anchored_count(sample.idml)
    elif sample.dump is not None:
        want = sum(1 for s in sample.dump["stories"] for i in s["inlines"] if i["kind"] == ANCHORED_KIND)
    else:
        return []
    stories = {s["id"]: s for s in sample.doc["stories"]}
    anchored = [b for b in saved_boxes(sample).values() if "anchoredIn" in b and not b["fromMaster"]]
    failures = []
    items = [b for b in anchored if b["kind"] != "table"]
    if len(items) != want:
        failures.append(f"{len(items)} boxes anchored in text, expected {want}")
    places = Counter((b["anchoredIn"]["story"], b["anchoredIn"]["position"]) for b in anchored)
    for (story, position), n in places.items():
        units = stories[story]["text"].encode("utf-16-le") if story in stories else b""
        unit = units[2 * position:2 * position + 2].decode("utf-16-le") if len(units) >= 2 * position + 2 else None
        if unit != "\ufffc":
            failures.append(f"story {story} has no U+FFFC at {position} for its anchored box")
        if n > 1:
            failures.append(f"{n} boxes anchored at {position} of story {story}")
    return failures


CHECKS = [groups_match, chains_match, anchored_match]
