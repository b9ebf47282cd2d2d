"""The host-8 deliverable's document of a sample against the host-9 deliverable's: the two may
differ only where the host-8 build is meant to behave differently (the rows below); any other
difference fails. A row names the saved fields it covers (a pattern over the field's path,
e.g. "stories/3/paragraphs/0/attributes/numbering") and, where the difference is allowed only
for some objects, a test of the object in the host-9 document."""
import re


class Difference:
    def __init__(self, name, pattern, why, applies=None):
        self.name = name
        self.pattern = re.compile(pattern)
        self.why = why
        self.applies = applies or (lambda doc9, path: True)

    def covers(self, doc9, path):
        return self.pattern.search(path) is not None and self.applies(doc9, path)


def at(doc, parts):
    """The value at a path's leading parts, or None."""
    for p in parts:
        if isinstance(doc, list):
            i = int(p)
            doc = doc[i] if i < len(doc) else None
        elif isinstance(doc, dict):
            doc = doc.get(p)
        else:
            return None
    return doc


def has_numbering(value):
    if isinstance(value, dict):
        return any(k == "numbering" and isinstance(v, dict) or has_numbering(v) for k, v in value.items())
    if isinstance(value, list):
        return any(has_numbering(v) for v in value)
    return False


def numbered_story(doc9, path):
    """The path lies in a story that has a numbered or bulleted paragraph in the host-9 document."""
    return has_numbering(at(doc9, path.split("/")[:2]))


def text_box(doc9, path):
    """The path lies in a text box of the host-9 document."""
    m = re.match(r"(.*/boxes/\d+)/", path)
    box = at(doc9, m.group(1).split("/")) if m else None
    return isinstance(box, dict) and box.get("kind") == "text"


BOX = r"^layouts/\d+/(masterPages/\d+/)?spreads/\d+/boxes/\d+/"

HOST8_DIFFERENCES = [
    Difference("numbering assets", r"^lists(/|$)",
               "host 8 has no bullets and numbering: no numbering, outline or bullet assets"),
    Difference("numbered paragraph styles", r"^paragraphStyles/\d+/attributes/numbering(/|$)",
               "host 8 applies no numbering to paragraph style sheets"),
    Difference("numbered paragraphs", r"^stories/\d+/paragraphs/\d+/attributes/numbering(/|$)",
               "host 8 sets no list attributes on text"),
    Difference("text around numbers",
               r"^stories/\d+/(text|paragraphs|characterRuns|specialCharacters|markers|anchors|lines)(/|$)",
               "host 9 puts a tab after the number of a numbered paragraph and drops the story's trailing "
               "returns and tabs; host 8 keeps the text as the reader gives it", numbered_story),
    Difference("growing step", BOX + r"(bounds|outline)(/|$)",
               "a text box grows in 72 pt steps with one more measure on host 8 (14.4 pt on host 9)", text_box),
    Difference("overflow after growing", r"^stories/\d+/(overflow$|lines(/|$))",
               "whether the text still overflows, and where its lines break, follows the grown boxes"),
]


def walk(a, b, path, out):
    """Appends the path of every difference between a and b (whole values where the shape differs)."""
    if isinstance(a, dict) and isinstance(b, dict):
        for k in sorted(set(a) | set(b)):
            p = f"{path}/{k}" if path else k
            if k not in a or k not in b:
                out.append(p)
            else:
                walk(a[k], b[k], p, out)
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for i, (x, y) in enumerate(zip(a, b)):
            walk(x, y, f"{path}/{i}", out)
    elif a != b:
        out.append(path)


def unexpected_differences(doc9, doc8, rows=HOST8_DIFFERENCES):
    """The differences between the two documents that no row covers, as "path: value9 / value8"."""
    paths = []
    walk(doc9, doc8, "", paths)
    failures = []
    for p in paths:
        if not any(r.covers(doc9, p) for r in rows):
            parts = p.split("/")
            failures.append(f"{p}: {str(at(doc9, parts))[:80]} (host 9) / {str(at(doc8, parts))[:80]} (host 8)")
    return failures


def self_test():
    """The comparison on made-up documents: allowed differences pass, others are reported."""
    numbered = {"paragraphs": [{"attributes": {"numbering": {"asset": 1}}}], "text": "1\tA"}
    doc9 = {"stories": [numbered, {"paragraphs": [{"attributes": {}}], "text": "B"}],
            "layouts": [{"spreads": [{"boxes": [{"kind": "text", "bounds": [0, 0, 10, 10]},
                                                {"kind": "picture", "bounds": [0, 0, 5, 5]}]}]}]}
    doc8 = {"stories": [{"paragraphs": [{"attributes": {}}], "text": "A"}, {"paragraphs": [{"attributes": {}}],
                                                                          "text": "C"}],
            "layouts": [{"spreads": [{"boxes": [{"kind": "text", "bounds": [0, 0, 72, 10]},
                                                {"kind": "picture", "bounds": [0, 0, 6, 5]}]}]}]}
    got = [f.split(":")[0] for f in unexpected_differences(doc9, doc8)]
    want = ["layouts/0/spreads/0/boxes/1/bounds/2", "stories/1/text"]
    return [] if got == want else [f"comparison self-test: expected {want}, got {got}"]
