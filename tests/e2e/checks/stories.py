"""Stories: every story of the IDML beside a sample is in the saved document, character for
character, with the paragraph and character style of each range; every word of the PDF beside a
sample is in the saved text (a word pdftotext joined across a line's end, dropping the hyphen it broke
at, with that hyphen).

How InDesign's text becomes the host's (the characters the saved text holds):
- a paragraph end (<Br/>) is 13; the return that ends every story is not kept (IDML shows none);
- a forced line break (U+2028) is 7, "indent to here" (<?ACE 7?>) is 30, a right-indent tab
  (<?ACE 8?>) a tab, a no-break space and a no-break hyphen a space and a hyphen (with the no-break
  style);
- a page number (<?ACE 18?>) is a special character, U+FFFC; an item anchored in the text is its
  marker, U+FFFC, where the anchored box goes;
- a text variable is its text; a footnote's text follows the story's text as paragraphs, its
  number in front of it and at its reference;
- U+FEFF (XML element markers) and <?ACE 3?> (end of a nested style) leave nothing.
- a table is the anchored table's marker, U+FFFC, once the table box is pasted into the text; a
  table that stands beside its text (not pasted) leaves nothing there. Its cells' text is in the
  cells' own stories (tests/e2e/checks/tables.py), never in the story."""
import re
import subprocess
import zipfile
import xml.etree.ElementTree as ET

from idml import local_name, parse_xml
from checks.styles import IdmlStyles

# Where the IDML, saved from the same example by a later InDesign, differs from the .indd itself:
# (sample, story part) -> (the text the .indd holds, why).
KNOWN_DIFFERENCES = {
    ("grefel_7-7_Mustervorlagen", "Stories/Story_u105.xml"):
        ("Textrahmen auf der Mustervorlage mit Skriptetikett tfMusterseite",
         "the later export's text names the frame's script label by its new name (\"Name tf\")"),
}

ANCHORED = {"Rectangle", "TextFrame", "Oval", "Polygon", "GraphicLine", "Group", "Button", "EPSText"}
CONTENT_MAP = {"\u2028": "\x07", "\u00a0": " ", "\u2011": "-", "\ufeff": ""}
INSTRUCTIONS = {"7": "\x1e", "8": "\t", "18": "\ufffc", "3": ""}
FOOTNOTE_NUMBER = "4"


def story_parts(idml):
    """Every story part of the IDML, parsed with its processing instructions."""
    with zipfile.ZipFile(idml.path) as z:
        for name in idml.names("Stories/"):
            parser = ET.XMLParser(target=ET.TreeBuilder(insert_pis=True))
            yield name, parse_xml(z.read(name), f"{idml.path.name}: {name}", parser)


class StoryText:
    """The characters a story of the IDML becomes, with the styles of each range."""

    def __init__(self, first_footnote=1):
        self.number = first_footnote - 1  # the footnote being numbered
        self.text = ""
        self.ranges = []  # (start, end, paragraph style id, character style id)
        self.footnotes = []
        self.has_table = False
        self.tables = []  # positions of the tables' markers

    def without_tables(self):
        """The text with no table pasted into it."""
        return "".join(c for i, c in enumerate(self.text) if i not in self.tables)

    def add(self, chars, paragraph, character):
        if chars:
            self.ranges.append((len(self.text), len(self.text) + len(chars), paragraph, character))
            self.text += chars

    def walk(self, element, paragraph=None, character=None):
        for child in element:
            if child.tag is ET.ProcessingInstruction:
                match = re.match(r"ACE (\d+)", child.text or "")
                code = match.group(1) if match else ""
                number = str(self.number) if code == FOOTNOTE_NUMBER else ""
                self.add(INSTRUCTIONS.get(code, number), paragraph, character)
                self.add_tail(child, paragraph, character)
                continue
            tag = local_name(child.tag)
            if tag == "ParagraphStyleRange":
                self.walk(child, child.get("AppliedParagraphStyle"), character)
            elif tag == "CharacterStyleRange":
                self.walk(child, paragraph, child.get("AppliedCharacterStyle"))
            elif tag == "Content":
                self.add("".join(CONTENT_MAP.get(c, c) for c in (child.text or "")), paragraph, character)
                self.walk(child, paragraph, character)
            elif tag == "Br":
                self.add("\r", paragraph, character)
            elif tag == "TextVariableInstance":
                self.add(child.get("ResultText", ""), paragraph, character)
            elif tag in ANCHORED:
                self.add("\ufffc", paragraph, character)
            elif tag == "Footnote":
                self.number += 1
                self.add(str(self.number), paragraph, character)
                self.footnotes.append(child)
            elif tag == "Table":
                self.has_table = True
                self.tables.append(len(self.text))
                self.add("\ufffc", paragraph, character)
            else:
                continue

    def walk_story(self, story):
        """The story's text, then each footnote's as paragraphs after it."""
        first = self.number
        self.walk(story)
        for k, footnote in enumerate(self.footnotes, start=first + 1):
            self.number = k
            self.add("\r", None, None)
            self.walk(footnote)

    def add_tail(self, node, paragraph, character):
        self.add("".join(CONTENT_MAP.get(c, c) for c in (node.tail or "").strip("\n\t")), paragraph, character)


def expected_stories(idml):
    footnotes = 1
    for name, root in story_parts(idml):
        for story in (e for e in root.iter() if local_name(e.tag) == "Story" and e is not root):
            text = StoryText(footnotes)
            text.walk_story(story)
            footnotes = text.number + 1
            yield name, text


def saved_ranges(runs):
    return [(r["start"], r["start"] + r["length"], r["style"]) for r in runs]


def style_at(ranges, position):
    for start, end, style in ranges:
        if start <= position < end:
            return style
    return None


def compare_styles(stem, name, expected, story, paragraph_styles, character_styles):
    """The saved style of each IDML range, at its first character."""
    failures = []
    paragraphs = saved_ranges(story["paragraphs"])
    characters = saved_ranges(story["characterRuns"])
    for start, end, paragraph, character in expected.ranges:
        if start >= len(story["text"]):
            continue
        for kind, ranges, wanted in (("paragraph", paragraphs, paragraph_styles.converted(paragraph)),
                                     ("character", characters, character_styles.converted(character))):
            got = style_at(ranges, start)
            if got != wanted:
                failures.append(f"{name}: the {kind} style at {start} is {got!r}, the IDML's {wanted!r}")
                break
    return failures


def has_boxes(doc):
    """Whether the host document holds boxes: stories reach the host in the boxes of their frames."""
    for layout in doc.get("layouts", []):
        spreads = layout.get("spreads", []) + [s for m in layout.get("masterPages", []) for s in m.get("spreads", [])]
        if any(spread.get("boxes") for spread in spreads):
            return True
    return False


def stories_as_exported(sample):
    if sample.idml is None or not has_boxes(sample.doc):
        return []
    saved = sample.doc.get("stories", [])
    texts = [s["text"] for s in saved]
    paragraph_styles = IdmlStyles(sample.idml, "ParagraphStyle", sample.doc.get("paragraphStyles", []))
    character_styles = IdmlStyles(sample.idml, "CharacterStyle", sample.doc.get("characterStyles", []))
    failures = []
    used = set()
    for name, expected in expected_stories(sample.idml):
        known = KNOWN_DIFFERENCES.get((sample.stem, name))
        if known is not None:
            expected.text = known[0]
        matches = [i for i, t in enumerate(texts) if i not in used and
                   (t == expected.text or (expected.has_table and t == expected.without_tables()))]
        if not matches:
            failures.append(f"{name}: no saved story holds {expected.text[:60]!r}")
            continue
        used.add(matches[0])
        failures.extend(compare_styles(sample.stem, name, expected, saved[matches[0]], paragraph_styles,
                                       character_styles))
    return failures


def words(text):
    """The words of a text: runs without blanks, their leading and trailing punctuation left out,
    those holding a letter or a digit."""
    found = []
    for token in text.split():
        word = re.sub(r"^\W+|\W+$", "", token)
        if re.search(r"\w", word):
            found.append(word)
    return found


def pdf_words_in_text(sample):
    if sample.pdf is None or not has_boxes(sample.doc):
        return []
    run = subprocess.run(["pdftotext", "-enc", "UTF-8", str(sample.pdf), "-"], capture_output=True, text=True,
                         timeout=120)
    if run.returncode != 0:
        return [f"pdftotext failed: {run.stderr.strip()}"]
    saved = " ".join(s["text"] for s in sample.doc.get("stories", []))
    saved = re.sub(r"[\r\x07\t\ufffc]", " ", saved)
    return [f"the PDF's word {w!r} is not in the saved text" for w in words(run.stdout) if not in_text(w, saved)]


def in_text(word, saved):
    """Whether a word of pdftotext's output is in the saved text. pdftotext joins a word broken after a
    hyphen at a line's end and drops the hyphen ("search-" and "and-replace" give "searchand-replace"):
    such a word is in the text with its hyphen back."""
    return word in saved or any(word[:k] + "-" + word[k:] in saved for k in range(1, len(word)))


CHECKS = [stories_as_exported, pdf_words_in_text]
