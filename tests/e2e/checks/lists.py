"""Bullets and numbering: the lists of the saved document against InDesign's exports.

IDML: every paragraph style (its own value or its based-on styles') with a BulletsAndNumberingListType
other than NoList has a paragraph style sheet in a list of the saved document, and no other style
sheet has one; a bullet list's bullet starts with the IDML's BulletChar, a numbered list writes its
numbers as the NumberingFormat says with the texts of the NumberingExpression around them. The
paragraphs of Stories/*.xml in a list (their style's list type or the range's own) are as many as
the saved paragraphs in a list, and every saved list is used by a style sheet or a paragraph.

PDF: each bullet of a saved bullet list is drawn once per paragraph of that list.

The host-8 deliverable has no bullets and numbering: its documents have no lists, and no style
sheet or paragraph is in one."""
import re
import subprocess

from idml import local_name
from checks.styles import IdmlStyles

# BulletsAndNumberingListType -> what the saved list gives.
LIST_TYPES = {"NoList": None, "BulletList": "bullet", "NumberedList": "number"}

# NumberingFormat -> (numberStyle, the zeros standing before the number).
NUMBER_FORMATS = {
    "1, 2, 3, 4...": ("arabic", ""),
    "01, 02, 03...": ("arabic", "0"),
    "001, 002, 003...": ("arabic", "00"),
    "0001, 0002, 0003...": ("arabic", "000"),
    "I, II, III, IV...": ("upperRoman", ""),
    "i, ii, iii, iv...": ("lowerRoman", ""),
    "A, B, C, D...": ("upperLetters", ""),
    "a, b, c, d...": ("lowerLetters", ""),
}

# Bullet character types whose BulletCharacterValue is a character (a glyph id otherwise).
CHARACTER_BULLETS = {"UnicodeOnly", "UnicodeWithFont"}


def bullet_char(styles, self_id):
    """(type, value) of the style's BulletChar element, from it or its based-on styles."""
    seen = set()
    while self_id in styles.styles and self_id not in seen:
        seen.add(self_id)
        for e in styles.styles[self_id][0].iter():
            if local_name(e.tag) == "BulletChar":
                return e.get("BulletCharacterType"), e.get("BulletCharacterValue")
        self_id = styles.based_on(self_id)
    return None, None


def expression_texts(expression):
    """The texts before and after "^#" of a numbering expression (the tab "^t" leaves none)."""
    before, _, after = (expression or "^#").partition("^#")
    return before.replace("^t", ""), after.replace("^t", "")


def lists_by_name(doc):
    return {entry["name"]: entry for entry in doc.get("lists", [])}


def style_failures(styles, self_id, sheet, lists):
    name = styles.name(self_id)
    expected = LIST_TYPES.get(styles.value(self_id, "BulletsAndNumberingListType") or "NoList")
    numbering = sheet["attributes"].get("numbering")
    if expected is None:
        return [f"paragraph style {name!r} is in no list in InDesign, saved in {numbering['list']!r}"] if numbering else []
    if numbering is None:
        return [f"paragraph style {name!r} is a {expected} list in InDesign and in no list in the saved document"]
    entry = lists.get(numbering["list"])
    if entry is None or entry["kind"] != "numbering" and expected == "bullet":
        return [f"paragraph style {name!r}: its list {numbering['list']!r} is not a numbering style"]
    if numbering["kind"] == "outline":
        return []
    failures = []
    if expected == "bullet":
        kind, value = bullet_char(styles, self_id)
        if entry["bullet"] is None:
            failures.append(f"paragraph style {name!r}: a number where InDesign has a bullet")
        elif kind in CHARACTER_BULLETS and value and not entry["bullet"].startswith(chr(int(value))):
            failures.append(f"paragraph style {name!r}: bullet {entry['bullet']!r}, InDesign U+{int(value):04X}")
        return failures
    number_style, zeros = NUMBER_FORMATS.get(styles.value(self_id, "NumberingFormat"), (None, ""))
    before, after = expression_texts(styles.value(self_id, "NumberingExpression"))
    if number_style is not None and entry["numberStyle"] != number_style:
        failures.append(f"paragraph style {name!r}: numbers {entry['numberStyle']!r}, InDesign {number_style!r}")
    if (entry["textBefore"], entry["textAfter"]) != (before + zeros, after):
        failures.append(f"paragraph style {name!r}: texts {entry['textBefore']!r}/{entry['textAfter']!r} around the "
                        f"number, InDesign {before + zeros!r}/{after!r}")
    return failures


def paragraph_styles_in_lists(sample):
    """Each IDML paragraph style's list against its saved style sheet's."""
    if sample.idml is None or sample.host == 8:
        return []
    saved = {s["name"]: s for s in sample.doc["paragraphStyles"]}
    styles = IdmlStyles(sample.idml, "ParagraphStyle", sample.doc["paragraphStyles"])
    lists = lists_by_name(sample.doc)
    failures = []
    for self_id in styles.styles:
        converted = styles.converted(self_id)
        if converted is not None and converted in saved:
            failures += style_failures(styles, self_id, saved[converted], lists)
    return failures


def listed_paragraphs(idml, styles):
    """The paragraphs of the IDML's stories that are in a list: their style's or their range's own."""
    count = 0
    for root in idml.parts("Stories/"):
        for r in (e for e in root.iter() if local_name(e.tag) == "ParagraphStyleRange"):
            own = r.get("BulletsAndNumberingListType")
            kind = own or styles.value(r.get("AppliedParagraphStyle"), "BulletsAndNumberingListType") or "NoList"
            if LIST_TYPES.get(kind) is None:
                continue
            children = [c for c in r if local_name(c.tag) not in ("Properties",)]
            breaks = sum(1 for e in r.iter() if local_name(e.tag) == "Br")
            ends_with_break = bool(children) and any(local_name(e.tag) == "Br" for e in children[-1].iter())
            count += breaks + (0 if ends_with_break else 1)
    return count


def saved_listed_paragraphs(doc):
    return [(s["id"], p) for s in doc.get("stories", []) for p in s["paragraphs"]
            if "numbering" in p["attributes"]]


def paragraphs_in_lists(sample):
    """As many paragraphs in lists as the IDML's stories have, and no saved list unused."""
    if sample.idml is None or sample.host == 8:
        return []
    styles = IdmlStyles(sample.idml, "ParagraphStyle", sample.doc["paragraphStyles"])
    expected = listed_paragraphs(sample.idml, styles)
    saved = saved_listed_paragraphs(sample.doc)
    failures = []
    if len(saved) != expected:
        failures.append(f"{len(saved)} paragraphs in lists, InDesign {expected}")
    used = {p["attributes"]["numbering"]["list"] for _, p in saved}
    used |= {s["attributes"]["numbering"]["list"] for s in sample.doc["paragraphStyles"]
             if "numbering" in s["attributes"]}
    for entry in sample.doc.get("lists", []):
        if entry["kind"] == "numbering" and entry["name"] not in used:
            failures.append(f"list {entry['name']!r} is used by no style sheet and no paragraph")
    return failures


def bullets_in_pdf(sample):
    """Each saved bullet list's bullet (a character that is not a letter, digit or space) is drawn
    in the PDF once per paragraph of the list (a bullet drawn as a run of its character counts once)."""
    if sample.pdf is None or not sample.doc.get("lists"):
        return []
    run = subprocess.run(["pdftotext", "-enc", "UTF-8", str(sample.pdf), "-"], capture_output=True, text=True,
                         timeout=120)
    if run.returncode != 0:
        return [f"pdftotext failed: {run.stderr.strip()}"]
    failures = []
    for entry in sample.doc["lists"]:
        bullet = (entry.get("bullet") or "").strip()
        if entry["kind"] != "numbering" or not bullet or bullet[0].isalnum():
            continue
        paragraphs = sum(1 for _, p in saved_listed_paragraphs(sample.doc)
                         if p["attributes"]["numbering"]["list"] == entry["name"])
        drawn = len(re.findall(re.escape(bullet[0]) + "+", run.stdout))
        if drawn != paragraphs:
            failures.append(f"list {entry['name']!r}: {paragraphs} paragraphs, the PDF draws its bullet {drawn} times")
    return failures


def no_lists_on_host_8(sample):
    """A host-8 document has no lists and nothing in one."""
    if sample.host != 8:
        return []
    listed = saved_listed_paragraphs(sample.doc)
    styles = [s["name"] for s in sample.doc["paragraphStyles"] if "numbering" in s["attributes"]]
    return ([f"{len(sample.doc['lists'])} lists"] if sample.doc.get("lists") else []) + \
        ([f"{len(listed)} paragraphs in lists"] if listed else []) + [f"style sheet {n!r} in a list" for n in styles]


CHECKS = [paragraph_styles_in_lists, paragraphs_in_lists, bullets_in_pdf, no_lists_on_host_8]
