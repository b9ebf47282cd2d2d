"""Relations between boxes: groups, text chains and boxes anchored in text are what InDesign's
exports and the reader show.

- Groups: every group of a spread (IDML Group elements, nesting included, where an IDML is beside
  the sample; and on every sample the reader's groups) is one saved group box of that spread with
  as many members and the same groups nested in it. A group is compared by its shape: its members'
  count and its nested groups' shapes. A master spread also holds the groups of the masters its
  pages are based on (the builder converts their items onto it), less those it overrides; groups
  anchored in text are the anchored boxes' row's.
- Chains: every story laid through two or more frames (IDML TextFrames of one ParentStory; and the
  reader's frames of a story, a master's stories counted again on each master based on it) is one
  saved story whose `boxes` has that many boxes, and the IDML's NextTextFrame / PreviousTextFrame
  links agree with ParentStory.
- Anchored items: as many boxes are anchored in the saved stories' text as the IDML's stories
  hold page items (the reader's anchored inline objects without an IDML), each at a character
  U+FFFC of its story's text that no other box takes.
Where an IDML is beside the sample, what differs from the reader is said with "the reader:" first.
Master copies on document pages are left aside: they are the master's groups and chains."""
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
    """The shapes of a saved spread's outermost groups of its own (no master copy, none in text)."""
    nested = {m for b in spread["boxes"] if b["kind"] == "group" for m in b["members"]}
    return Counter(saved_shape(b, boxes) for b in spread["boxes"]
                   if b["kind"] == "group" and b["id"] not in nested and not b["fromMaster"] and "anchoredIn" not in b)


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

    return {g["uid"]: shape(g) for g in read["groups"] if g["group"] == 0}


def based_on(dump, spread):
    """The master spreads whose items the builder converts onto a master spread: the masters its
    pages show, and theirs, each once."""
    masters = {s["uid"]: s for s in dump["spreadItems"] if s["master"]}
    found, todo = [], [spread]
    while todo:
        for page in todo.pop()["pages"]:
            m = masters.get(page.get("appliedMaster", 0))
            if m is not None and m is not spread and m not in found:
                found.append(m)
                todo.append(m)
    return found


def reader_spread_groups(dump):
    """Per spread, the shapes of the groups the reader finds on it (a master's with those of the
    masters it is based on that it does not override)."""
    out = []
    for read in dump["spreadItems"]:
        shapes = Counter(reader_group_shapes(read).values())
        if read["master"]:
            overridden = set(read["overridden"])
            for m in based_on(dump, read):
                shapes.update(v for uid, v in reader_group_shapes(m).items() if uid not in overridden)
        out.append(shapes)
    return out


def compare_groups(sample, expected, prefix=""):
    spreads = saved_spreads(sample)
    if len(expected) != len(spreads):
        return [f"{prefix}{len(spreads)} saved spreads, {len(expected)} to compare with"]
    boxes = saved_boxes(sample)
    failures = []
    for n, (want, spread) in enumerate(zip(expected, spreads), 1):
        got = saved_group_shapes(spread, boxes)
        if got != want:
            failures.append(f"{prefix}spread {n}: groups {sorted(got.elements())}, expected {sorted(want.elements())}")
    return failures


def groups_match(sample):
    """Each spread's groups, nesting included, against the IDML and the reader."""
    failures = []
    if sample.idml is not None:
        failures += compare_groups(sample, [idml_group_shapes(e) for e in items.spread_elements(sample.idml)])
    if sample.dump is not None:
        prefix = "the reader: " if sample.idml is not None else ""
        failures += compare_groups(sample, reader_spread_groups(sample.dump), prefix)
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


def reader_chains(dump):
    """The frame count of every story the reader lays through two or more frames; a master's
    stories again on each master based on it."""
    frames = Counter(len(s["frames"]) for s in dump["stories"] if len(s["frames"]) > 1)
    spread_of = {i["uid"]: sp["uid"] for sp in dump["spreadItems"] for i in sp["items"]}
    per_master = {}
    for s in dump["stories"]:
        if len(s["frames"]) > 1 and s["frames"][0] in spread_of:
            per_master.setdefault(spread_of[s["frames"][0]], []).append(len(s["frames"]))
    for read in dump["spreadItems"]:
        if read["master"]:
            for m in based_on(dump, read):
                frames.update(per_master.get(m["uid"], []))
    return frames


def chains_match(sample):
    """Linked text frames: the same chains in the saved stories as in the IDML and the reader."""
    got = saved_chains(sample)
    failures = []
    if sample.idml is not None:
        want, faults = idml_chains(sample.idml)
        failures += faults
        if got != want:
            failures.append(f"chains of {sorted(got.elements())} boxes, expected {sorted(want.elements())}")
    if sample.dump is not None:
        want = reader_chains(sample.dump)
        prefix = "the reader: " if sample.idml is not None else ""
        if got != want:
            failures.append(f"{prefix}chains of {sorted(got.elements())} boxes, expected {sorted(want.elements())}")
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
