"""Paragraph alignment: every paragraph of the saved stories is aligned as InDesign's exports show it.

- Beside an IDML: each paragraph of a story the IDML holds (found as tests/e2e/checks/stories.py finds
  it) has the alignment of its Justification: its own, else its paragraph style's (through the based-on
  styles).
- Beside a PDF: each paragraph the PDF shows in two or more lines (found as tests/e2e/checks/
  composition.py finds it) has an alignment its lines allow: left when the lines start at one place (the
  first line moved by its first-line indent), right when they end at one place, centred when their
  middles stand at one place (the first line's moved by half its indent), justified when they start at
  one place and all but the last end at one place, and forced when all of them do; the ends of justified
  lines that end in a punctuation mark or a hyphen are left out, as InDesign's optical margin alignment (a
  story setting) hangs those into the margin (by up to 3 pt in afdko_CommandLineHowTo's justified story,
  whose other line ends stand within 0.2 pt). A paragraph whose lines allow every alignment, or none, is
  passed over; so is one with a drop cap and the one after it (their lines may start beside the cap), and
  the first line's start and middle of one that starts with a tab (it starts at a tab stop). A PDF whose
  paragraphs are all one line, or all forced, judges none, but some paragraph must be found in it.
- By the page (spine_aligned_by_their_pages): ToBindingSide and AwayFromBindingSide, which the files keep
  as 8 and 9 of attribute 7038 (an export of InDesign's names them so; no sample's export holds them, the
  reader's view does): each paragraph of a paragraph style that holds one (its own or through the styles
  it is based on) is aligned toward or away from the spine on the page of the box its first line stands
  in (its story's first box when no line of it is set): away from the spine right on a right-hand page,
  left on a left-hand one, toward the spine the other way round; single-sided pages are right-hand pages.
  The style sheet takes the right-hand page's reading. Styles that some paragraph of the reader's view
  overrides with an alignment of its own are passed over (its saved paragraphs cannot be told apart).

How InDesign's alignments become the host's: LeftAlign left, CenterAlign centred, RightAlign right,
FullyJustified forced (the last line spread too), LeftJustified, CenterJustified and RightJustified
justified (the host sets a justified paragraph's last line at the left), ToBindingSide and
AwayFromBindingSide by the page as above."""
from checks import composition
from checks.stories import StoryText, has_boxes, story_parts
from checks.styles import IdmlStyles
from idml import local_name

SAVED_ALIGNMENT = {"LeftAlign": "left", "CenterAlign": "center", "RightAlign": "right", "FullyJustified": "forced",
                   "LeftJustified": "justified", "CenterJustified": "justified", "RightJustified": "justified"}
BINDING_SIDE = {"ToBindingSide": 8, "AwayFromBindingSide": 9}  # the values of attribute 7038
HOST_ALIGNMENTS = set(SAVED_ALIGNMENT.values())
TOLERANCE = 0.5  # points between two line edges that stand at one place
# The ends of a justified paragraph's lines: the PDF's box of a word set in another font may pass the
# measure (a monospaced "prompt" at 9 pt ends 0.8 pt past its justified paragraph's other line ends,
# which stand within 0.2 pt, in afdko_CommandLineHowTo); ragged lines end points apart.
JUSTIFIED_TOLERANCE = 1.0


class AlignedStoryText(StoryText):
    """A story's text as stories.py makes it, with the Justification of each range's paragraph."""

    def __init__(self, styles, first_footnote=1):
        super().__init__(first_footnote)
        self.styles = styles
        self.justification = None
        self.aligned = []  # (start, end, Justification or None)

    def add(self, chars, paragraph, character):
        start = len(self.text)
        super().add(chars, paragraph, character)
        if chars:
            self.aligned.append((start, len(self.text), self.justification))

    def walk(self, element, paragraph=None, character=None):
        if local_name(element.tag) != "ParagraphStyleRange":
            return super().walk(element, paragraph, character)
        outer = self.justification
        self.justification = element.get("Justification") or self.styles.value(paragraph, "Justification")
        super().walk(element, paragraph, character)
        self.justification = outer


def paragraph_runs(story):
    """(start, end, saved paragraph run) of each paragraph of a saved story."""
    text, runs = story["text"], story["paragraphs"]
    bounds, start = [], 0
    for match in composition.PARAGRAPH_ENDS.finditer(text):
        bounds.append((start, match.end()))
        start = match.end()
    if start < len(text):
        bounds.append((start, len(text)))
    out = []
    for begin, end in bounds:
        run = next((r for r in runs if r["start"] <= begin < r["start"] + r["length"]), None)
        if run is not None:
            out.append((begin, end, run))
    return out


def paragraphs(story):
    """(start, end, saved attributes) of each paragraph of a saved story."""
    return [(begin, end, run["attributes"]) for begin, end, run in paragraph_runs(story)]


def side_of_paragraph(story, begin, sides):
    """The side of the page of the box where the paragraph's first line stands (of its story's first
    box when no line of it is set), None when the box stands on no page."""
    line = next((l for l in story["lines"] if l["start"] <= begin < l["start"] + max(l["length"], 1)), None)
    box = line["box"] if line is not None else (story["boxes"] or [None])[0]
    return sides.get(box)


def justification_at(aligned, position):
    return next((j for start, end, j in aligned if start <= position < end), None)


def aligned_as_the_idml(sample):
    if sample.idml is None or not has_boxes(sample.doc):
        return []
    styles = IdmlStyles(sample.idml, "ParagraphStyle", sample.doc.get("paragraphStyles", []))
    saved = sample.doc.get("stories", [])
    sides = box_sides(sample.doc["layouts"][0])
    failures, used, judged = [], set(), 0
    footnotes = 1
    for name, root in story_parts(sample.idml):
        for element in (e for e in root.iter() if local_name(e.tag) == "Story" and e is not root):
            expected = AlignedStoryText(styles, footnotes)
            expected.walk_story(element)
            footnotes = expected.number + 1
            match = next((i for i, s in enumerate(saved) if i not in used and s["text"] in (
                expected.text, expected.without_tables())), None)
            if match is None:
                continue  # stories.py names the stories the saved document lacks
            used.add(match)
            for begin, _, attributes in paragraphs(saved[match]):
                justification = justification_at(expected.aligned, begin)
                wanted = SAVED_ALIGNMENT.get(justification)
                side = side_of_paragraph(saved[match], begin, sides) if justification in BINDING_SIDE else None
                if side is not None:
                    wanted = spine_reading(BINDING_SIDE[justification], side)
                if wanted is None:
                    continue
                judged += 1
                if attributes["alignment"] != wanted:
                    failures.append(f"{name}: the paragraph at {begin} ({saved[match]['text'][begin:begin + 30]!r}) is "
                                    f"{attributes['alignment']}, InDesign's {justification_at(expected.aligned, begin)}")
    if not judged and any(s["text"].strip() for s in saved):
        failures.append("no paragraph of the IDML's stories was judged")
    return failures


def one_place(values, tolerance=TOLERANCE):
    """Whether the edges stand at one place; edges that say nothing (None) are left out."""
    told = [v for v in values if v is not None]
    return not told or max(told) - min(told) <= tolerance


def alignments_the_lines_allow(lines, first_indent, first_starts=True):
    """The host's alignments that the PDF's lines of one paragraph allow. first_starts is False when the
    first line starts at a tab stop: its start and middle tell nothing."""
    starts = [lines[0].left - first_indent] + [line.left for line in lines[1:]]
    middles = [(lines[0].left + lines[0].right - first_indent) / 2] + [(l.left + l.right) / 2 for l in lines[1:]]
    if not first_starts:
        starts, middles = starts[1:], middles[1:]
    ends = [line.right for line in lines]
    # Where a justified line ends in a punctuation mark or a hyphen, optical margin alignment hangs it.
    justified_ends = [None if not line.words[-1][1][-1].isalnum() else line.right for line in lines]
    allowed = set()
    if one_place(starts):
        allowed.add("left")
        if one_place(justified_ends[:-1], JUSTIFIED_TOLERANCE):
            allowed.add("justified")
            if one_place(justified_ends, JUSTIFIED_TOLERANCE):
                allowed.add("forced")
    if one_place(ends):
        allowed.add("right")
    if one_place(middles):
        allowed.add("center")
    return allowed


def aligned_as_the_pdf(sample):
    if sample.pdf is None or not has_boxes(sample.doc):
        return []
    lines = composition.pdf_lines(sample.pdf)
    if lines is None:
        return ["pdftotext failed"]
    failures, candidates, found = [], 0, 0
    for story in sample.doc["stories"]:
        after_cap = False
        for begin, end, attributes in paragraphs(story):
            # Lines beside a drop cap (of the paragraph or of a short one before it) start where it leaves room.
            beside_cap, after_cap = after_cap or attributes["dropCaps"], attributes["dropCaps"]
            words = [w for w, _ in composition.tokens(story["text"][begin:end])]
            if len(words) < 2:
                continue
            candidates += 1
            count = sum(1 for line in story["lines"] if begin <= line["start"] < end and line["length"] > 0)
            held = composition.find_paragraph(words, lines, count)
            found += held is not None
            if held is None or len(held) < 2 or beside_cap:
                continue
            allowed = alignments_the_lines_allow(held, attributes["firstLineIndent"],
                                                 not story["text"][begin:end].startswith("\t"))
            if not allowed or allowed == HOST_ALIGNMENTS:
                continue  # no alignment, or every one
            if attributes["alignment"] not in allowed:
                failures.append(f"story {story['id']}: \"{' '.join(words[:6])} ...\" is {attributes['alignment']}, "
                                f"the PDF's lines allow {sorted(allowed)}")
    if candidates and not found:
        failures.append(f"none of {candidates} paragraphs of more than one word was found in the PDF")
    return failures


TOWARD_SPINE, AWAY_FROM_SPINE = 8, 9


def spine_reading(alignment, side):
    """The saved alignment of 7038 = 8 or 9 on a page of that side ("left", "right" or "single")."""
    return "right" if (alignment == AWAY_FROM_SPINE) != (side == "left") else "left"


def own_alignment(attributes):
    return next((a["value"] for a in attributes if a["id"] == 7038), None)


def spine_styles(dump):
    """The display names of the reader's paragraph styles whose alignment is 8 or 9, with it; and the
    display names of styles some paragraph overrides with an alignment of its own."""
    styles = {s["uid"]: s for s in dump["styles"]["paragraphStyles"] if not s.get("group")}

    def name(style):
        return f"{style['groupPath']}:{style['name']}" if style.get("groupPath") else style["name"]

    def alignment(style):
        seen = set()
        while style is not None and style["uid"] not in seen:
            seen.add(style["uid"])
            own = own_alignment(style.get("attributes", []))
            if own is not None:
                return own
            style = styles.get(style.get("basedOn"))
        return None

    spine = {name(s): alignment(s) for s in styles.values() if alignment(s) in (TOWARD_SPINE, AWAY_FROM_SPINE)}
    overridden = {name(styles[p["style"]]) for story in dump["stories"] for p in story["paragraphs"]
                  if p["style"] in styles and own_alignment(p["attributes"]) is not None}
    return spine, overridden


def box_sides(layout):
    """The side of the page of every saved box, by its number."""
    sides = {}
    for spreads in [m["spreads"] for m in layout["masterPages"]] + [layout["spreads"]]:
        for spread in spreads:
            for box in spread["boxes"]:
                page = box.get("page")
                if isinstance(page, int) and 0 <= page < len(spread["pages"]):
                    sides[box["id"]] = spread["pages"][page]["side"]
    return sides


def spine_aligned_by_their_pages(sample):
    if sample.dump is None or not has_boxes(sample.doc):
        return []
    spine, overridden = spine_styles(sample.dump)
    failures = []
    for sheet in sample.doc.get("paragraphStyles", []):
        if sheet["name"] in spine and sheet["attributes"]["alignment"] != spine_reading(spine[sheet["name"]], "right"):
            failures.append(f"paragraph style {sheet['name']!r} ({spine[sheet['name']]}) is "
                            f"{sheet['attributes']['alignment']}, as on a right-hand page "
                            f"{spine_reading(spine[sheet['name']], 'right')}")
    sides = box_sides(sample.doc["layouts"][0])
    for story in sample.doc["stories"]:
        for begin, _, run in paragraph_runs(story):
            if run["style"] not in spine or run["style"] in overridden:
                continue
            side = side_of_paragraph(story, begin, sides)
            if side is None:
                continue
            wanted = spine_reading(spine[run["style"]], side)
            if run["attributes"]["alignment"] != wanted:
                failures.append(f"story {story['id']}: the paragraph at {begin} "
                                f"({story['text'][begin:begin + 30]!r}, {run['style']}) on a {side} page is "
                                f"{run['attributes']['alignment']}, not {wanted}")
    return failures


CHECKS = [aligned_as_the_idml, aligned_as_the_pdf, spine_aligned_by_their_pages]
