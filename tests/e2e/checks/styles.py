"""Style sheets: every paragraph and character style of the IDML beside a sample exists in the saved
document with the same name (group path first: "Chapter:Heading"), based-on and next styles, and the
size, leading, keep options, font and colour it has (its own or inherited through its based-on
styles).

How converted styles are named: "[No paragraph style]" and "[No character style]" make no style sheet
(a style based on them has no based-on style), and "NormalParagraphStyle" becomes the host's normal
paragraph style sheet (the first one), which keeps the host's name.

Colours are compared by name only when the saved document holds its colours ("colors")."""
from idml import local_name

NO_STYLE = {"[No paragraph style]", "[No character style]"}
NORMAL = "NormalParagraphStyle"

# Where the IDML, saved from the same example by a later InDesign, differs from the .indd itself:
# (sample, kind, IDML style name, attribute) -> what the .indd holds.
KNOWN_DIFFERENCES = {
    ("grefel_4-4_Tabellen", "paragraph", NORMAL, "font"):
        "the .indd's NormalParagraphStyle sets no attribute of its own (its font is the document's default);"
        " the later InDesign's sets Alegreya",
    ("grefel_7-7_Mustervorlagen", "paragraph", NORMAL, "font"):
        "the .indd's NormalParagraphStyle sets no attribute of its own (its font is the document's default);"
        " the later InDesign's sets Alegreya",
    ("grefel_7-11_Tabellenformate", "paragraph", NORMAL, "font"):
        "the .indd's NormalParagraphStyle sets no attribute of its own: its font is the document's default,"
        " Minion Pro (font family 0xA5); the .indd's fonts hold no Alegreya, which the later InDesign's"
        " re-save of the second edition sets",
    **{("grefel_14-1_Rezepte", "paragraph", style, "font"):
       "the IDML re-saves the book's second edition, set in Alegreya and Alegreya Sans; the .indd's fonts"
       " (Times New Roman, Myriad Pro, Kozuka Mincho Pro, Times, Papyrus, Liberation Serif, CartoGothic Std,"
       " Bergamo Std) hold neither: its styles set CartoGothic Std (koltitel, titel), Bergamo Std (the"
       " others) and its NormalParagraphStyle none (the default, Times New Roman)"
       for style in (NORMAL, "koltitel", "titel", "schritt", "u-zwischen", "zutat", "bild-container")},
}

# InDesign's keep options (IDML attribute) against the saved paragraph attribute: the flags as
# they are, KeepWithNext (a count of lines) as whether it keeps any.
KEEP_OPTIONS = (
    ("KeepLinesTogether", "keepTogether", lambda v: v == "true"),
    ("KeepAllLinesTogether", "keepAllLines", lambda v: v == "true"),
    ("KeepWithNext", "keepWithNext", lambda v: int(v) > 0),
    ("KeepFirstLines", "keepStartLines", int),
    ("KeepLastLines", "keepEndLines", int),
)

KINDS = (("paragraph", "ParagraphStyle", "paragraphStyles"), ("character", "CharacterStyle", "characterStyles"))


def plain_name(name):
    return name[4:] if name and name.startswith("$ID/") else name


def properties(element):
    """The Properties children of a style by local name (BasedOn, AppliedFont, ...)."""
    found = {}
    for child in element:
        if local_name(child.tag) == "Properties":
            for p in child:
                found[local_name(p.tag)] = (p.text or "").strip()
    return found


def collect(element, tag, path, styles):
    """Every style under a group element, with its group path, by its Self id."""
    for child in element:
        name = local_name(child.tag)
        if name == tag:
            styles[child.get("Self")] = (child, path)
        elif name == tag + "Group":
            collect(child, tag, path + [plain_name(child.get("Name"))], styles)


def reference(value, tag):
    """A style reference as a Self id ("$ID/Name" and "Tag/Name" forms alike)."""
    if not value or value in ("n", "false"):
        return None
    return value if value.startswith(tag + "/") else tag + "/" + value


class IdmlStyles:
    """The styles of one kind in the IDML, their converted names and their resolved values."""

    def __init__(self, idml, tag, saved):
        self.tag = tag
        self.styles = {}
        root = idml.part("Resources/Styles.xml")
        for group in root.iter():
            if local_name(group.tag) == "Root" + tag + "Group":
                collect(group, tag, [], self.styles)
        self.normal_name = saved[0]["name"] if saved and tag == "ParagraphStyle" else None

    def name(self, self_id):
        element, path = self.styles[self_id]
        return plain_name(element.get("Name"))

    def converted(self, self_id):
        """The saved style sheet's name of a style, None when none is made for it."""
        if self_id not in self.styles:
            return None
        name = self.name(self_id)
        if name in NO_STYLE:
            return None
        if name == NORMAL and self.tag == "ParagraphStyle":
            return self.normal_name
        return ":".join(self.styles[self_id][1] + [name])

    def based_on(self, self_id):
        return reference(properties(self.styles[self_id][0]).get("BasedOn"), self.tag)

    def value(self, self_id, attribute):
        """An attribute or property, from the style or the first based-on style that sets it."""
        seen = set()
        while self_id in self.styles and self_id not in seen:
            seen.add(self_id)
            element = self.styles[self_id][0]
            found = element.get(attribute)
            if found is None:
                found = properties(element).get(attribute)
            if found is not None:
                return found
            self_id = self.based_on(self_id)
        return None


def color_names(idml):
    names = {}
    for tag in ("Color", "Swatch", "Tint", "MixedInk"):
        for e in idml.elements("Resources/Graphic.xml", tag):
            names[e.get("Self")] = e.get("Name")
    return names


def compare_values(sample, kind, styles, self_id, sheet, colors):
    failures = []
    name = styles.name(self_id)
    attributes = sheet["attributes"]

    def differs(attribute, expected, actual):
        if (sample.stem, kind, name, attribute) in KNOWN_DIFFERENCES:
            return
        failures.append(f"{kind} style {name!r}: {attribute} {actual!r}, InDesign {expected!r}")

    size = styles.value(self_id, "PointSize")
    if size is not None and abs(float(size) - attributes["size"]) > 0.01:
        differs("size", float(size), attributes["size"])
    if kind == "paragraph":
        leading = styles.value(self_id, "Leading") or "Auto"
        expected = "auto" if leading == "Auto" else float(leading)
        actual = attributes["leading"]
        if (expected == "auto") != (actual == "auto") or (expected != "auto" and abs(expected - actual) > 0.01):
            differs("leading", expected, actual)
    if kind == "paragraph":
        for attribute, saved, read in KEEP_OPTIONS:
            value = styles.value(self_id, attribute)
            if value is not None and read(value) != attributes[saved]:
                differs(saved, read(value), attributes[saved])
    font = styles.value(self_id, "AppliedFont")
    actual_font = attributes["font"]["family"] if attributes["font"] else None
    if font and font != actual_font:
        differs("font", font, actual_font)
    fill = styles.value(self_id, "FillColor")
    if fill and "colors" in sample.doc and colors.get(fill, fill) != attributes["color"]:
        differs("color", colors.get(fill, fill), attributes["color"])
    return failures


def compare_kind(sample, kind, tag, key, colors):
    saved = sample.doc[key]
    by_name = {s["name"]: s for s in saved}
    styles = IdmlStyles(sample.idml, tag, saved)
    failures = []
    for self_id in styles.styles:
        name = styles.name(self_id)
        converted = styles.converted(self_id)
        if converted is None:
            if name in by_name:
                failures.append(f"{kind} style {name!r} has a style sheet, but makes none")
            continue
        sheet = by_name.get(converted)
        if sheet is None:
            failures.append(f"{kind} style {name!r}: no style sheet {converted!r}")
            continue
        based_on = styles.converted(styles.based_on(self_id))
        if sheet["basedOn"] != based_on:
            failures.append(f"{kind} style {name!r}: based on {sheet['basedOn']!r}, InDesign {based_on!r}")
        next_ref = reference(styles.styles[self_id][0].get("NextStyle"), tag)
        if kind == "paragraph" and next_ref is not None:
            expected = styles.converted(next_ref) or converted
            if sheet["next"] != expected:
                failures.append(f"{kind} style {name!r}: next {sheet['next']!r}, InDesign {expected!r}")
        failures.extend(compare_values(sample, kind, styles, self_id, sheet, colors))
    return failures


def styles_match_idml(sample):
    if sample.idml is None:
        return []
    colors = color_names(sample.idml)
    failures = []
    for kind, tag, key in KINDS:
        failures.extend(compare_kind(sample, kind, tag, key, colors))
    return failures


CHECKS = [styles_match_idml]
