"""Text composition: the stand-in host sets the text about as InDesign did, so that the text-box
fixes meet what a user of the host would.

- Before the fixes, the text of the samples with InDesign's exports (which show all of their
  text) fits its boxes: of all their stories that have text, at most a tenth overflow.
- With the fixes on, no box of a story that fitted before them changes, and every box that the
  fixes widened holds its story's text afterwards.
- Beside a PDF, every paragraph the PDF shows is set whole, in as many lines as there, give or
  take one (a paragraph that does not fit its box before the fixes counts as the fixes set it). A
  paragraph is found as the run of the PDF's lines, in the order the PDF draws them on a page, that
  holds its words in order (a word hyphenated at a line's end joined again); paragraphs the PDF
  does not show that way (text it leaves out) are passed over, but most must be found.

Where the host's document differs from InDesign's for a reason outside the composition, the story
is named below (by its sample and the start of its text) with the reason, and left out of the
rows on overflow and lines. Stories that overflow for a reason outside the composer are named
below too and left out of the row on overflow only: those InDesign's own export shows overflowing
(their paragraphs it does not show are not counted on lines either), and those a font this machine
lacks sets wider than InDesign set them, measured against the font InDesign's PDF holds."""
import functools
import re
import subprocess

from idml import local_name, parse_xml

OVERFLOW_SHARE = 0.10
TOLERANCE = 0.05  # points
LINE_SLACK = 1
FOUND_SHARE = 0.8  # of the paragraphs of more than one word
LINE_OVERLAP = 0.5  # of the lower word's height that two words of one line share at least
BACKSTEP = 1.0  # points a word of one line may start left of the end of the word before it
PARAGRAPH_ENDS = re.compile("[\r\x0b\x0c]")
WORD_BREAKS = re.compile("[\\s\x07\x1e]+")


# (sample, start of a story's text) -> why its boxes hold less than InDesign's.
KNOWN_DIFFERENCES = {}

# (sample, start of a story's text) -> where InDesign's own export stops setting it.
OVERSET_IN_INDESIGN = {
    ("shazwendy_wabosha_mag", "Marti stelum"):
        "its last line in the PDF is \"Dectus, et, nius, forte lorem avemorius? Paler-\", at character 2143 of 5585",
    ("shazwendy_wabosha_mag", "Cupio peri porum"):
        "its last line in the PDF is \"Do, camdior testra notint. Catra inateaterem inicite qui fau-\", at character "
        "1249 of 2664",
    ("shazwendy_wabosha_mag", "Tum ia?"):
        "its last line in the PDF is \"quere cem este culinatum commo ex sene me meneque co-\", at character 1370 of "
        "1481",
}

# (sample, start of a story's text) -> the font this machine lacks, and how much wider its stand-in
# sets the line that does not fit than the font InDesign's PDF holds.
WIDER_FONTS = {
    ("afdko_CommandLineHowTo", "bc"):
        "the Adobe logo, \"bc\" at 48 pt in Adobe Corporate ID Std: the PDF sets it 35.3 pt wide, Liberation Sans "
        "50.7 pt, the box 44.8 pt",
    ("anitah_business_card", "Anita kimanzi"):
        "Minion Pro at 7 pt, tracking -10: \"WEB DEVELOPER AND GRAPHIC DESIGNER\" is at most 137.4 pt in Minion "
        "Pro's widths (as shazwendy_wabosha_mag's PDF holds them; its W, which it lacks, taken as a whole em), "
        "141.1 pt in Liberation Serif, the box 137.9 pt",
    ("blerchin_resume", "Mission Statement:"):
        "Gill Sans Light at 11 pt: \"speed and impact than ever before,\" is 157.1 pt in the PDF, 162.6 pt in "
        "Carlito with its tracking, the measure 160 pt",
    ("riklomas_handout", "Colours"):
        "Inconsolata at 9 pt, 0.5 em a character (\"-webkit-transition: property duration easing delay;\" is "
        "229.5 pt in the PDF); Liberation Mono's 0.6 em sets it 275.4 pt, wider than the 255.6 pt column, and "
        "five such lines wrap",
    ("shazwendy_wabosha_mag", "New Make-up Trends"):
        "Minion Pro Bold at 18 pt: \"New Make-up Trends\" is 162.4 pt in the PDF's widths, 166.0 pt in "
        "Liberation Serif Bold, the measure 164.6 pt",
    ("shazwendy_wabosha_mag", "\u201cBeauty is being"):
        "Minion Pro Bold at 34 pt, 105 %: five tabs (180 pt) leave 166.1 pt of the measure for \"By  Maxine\", "
        "166.7 pt in the PDF's widths (its two spaces narrowed give that and more), 174.5 pt in Liberation Serif "
        "Bold (they give 3.6 pt)",
}


def named(table, sample, story):
    return any(stem == sample.stem and story["text"].startswith(start) for stem, start in table)


def known_difference(sample, story):
    return named(KNOWN_DIFFERENCES, sample, story)


def has_exports(sample):
    return bool(sample.idml or sample.pdf or sample.picture)


def text_stories(doc):
    return [s for s in doc["stories"] if s["text"].strip()]


def few_stories_overflow(samples):
    stories, over = 0, []
    for sample in samples:
        if not has_exports(sample):
            continue
        judged = [s for s in text_stories(sample.doc) if not any(
            named(table, sample, s) for table in (KNOWN_DIFFERENCES, OVERSET_IN_INDESIGN, WIDER_FONTS))]
        stories += len(judged)
        over += [f"{sample.stem} story {s['id']}" for s in judged if s["overflow"]]
    if len(over) > OVERFLOW_SHARE * stories:
        return [f"{len(over)} of the {stories} stories with text of the samples with exports overflow before the "
                f"fixes: {', '.join(over)}"]
    return []


def boxes_by_id(doc):
    out = {}
    for spread in doc["layouts"][0]["spreads"]:
        for box in spread["boxes"]:
            out[box["id"]] = box
    return out


def same_bounds(a, b):
    return all(abs(x - y) <= TOLERANCE for x, y in zip(a["bounds"], b["bounds"]))


def fitting_boxes_unchanged(sample):
    if sample.fixed is None:
        return ["no saved document with the text-box fixes on"]
    before, after = boxes_by_id(sample.doc), boxes_by_id(sample.fixed)
    failures = []
    for story in sample.doc["stories"]:
        if story["overflow"]:
            continue
        for box in story["boxes"]:
            if box in before and box in after and not same_bounds(before[box], after[box]):
                failures.append(f"box {box} of story {story['id']}, which fitted, changed: "
                                f"{before[box]['bounds']} -> {after[box]['bounds']}")
    return failures


def widened_boxes_hold_their_text(sample):
    if sample.fixed is None:
        return []
    before, after = boxes_by_id(sample.doc), boxes_by_id(sample.fixed)
    stories = {s["id"]: s for s in sample.fixed["stories"]}
    failures = []
    for box_id, box in after.items():
        start = before.get(box_id)
        if box["kind"] != "text" or start is None or box.get("story") not in stories:
            continue
        widened = box["bounds"][3] - box["bounds"][1] > start["bounds"][3] - start["bounds"][1] + TOLERANCE
        if widened and stories[box["story"]]["overflow"]:
            failures.append(f"box {box_id} was widened ({start['bounds']} -> {box['bounds']}) "
                            f"but its story {box['story']} still overflows")
    return failures


def tokens(text):
    """The words of a text as compared: letters and digits, lower case."""
    out = []
    for raw in WORD_BREAKS.split(text):
        word = re.sub(r"[\W_]+", "", raw).lower()
        if word:
            out.append((word, raw))
    return out


class PdfLine:
    """One line of the PDF: its words (compared, as printed) and where it stands."""

    def __init__(self, words):
        self.words = tokens(" ".join(w[4] for w in words))
        self.left, self.right = words[0][0], words[-1][2]
        self.next = None  # the line the PDF draws after it on its page


def one_line(before, word):
    """Whether a word the PDF draws after another stands on its line: it starts to the right of it and
    shares most of its height."""
    shared = min(before[3], word[3]) - max(before[1], word[1])
    return word[0] >= before[2] - BACKSTEP and shared >= LINE_OVERLAP * min(before[3] - before[1], word[3] - word[1])


@functools.lru_cache(maxsize=None)
def pdf_lines(path):
    """The lines of every page of the PDF, in the order it draws them (pdftotext -raw keeps the order of
    the PDF's text, which InDesign writes frame by frame, line by line down each column): a word starts
    a new line where it does not stand on the line of the word before it. Each line is followed by the
    next line of its page. None when pdftotext fails."""
    run = subprocess.run(["pdftotext", "-raw", "-bbox", "-enc", "UTF-8", str(path), "-"], capture_output=True,
                         timeout=120)
    if run.returncode != 0:
        return None
    out = []
    root = parse_xml(run.stdout, f"{path.name}: pdftotext -raw -bbox")
    for page in (e for e in root.iter() if local_name(e.tag) == "page"):
        runs = []
        for element in page.iter():
            if local_name(element.tag) == "word" and element.text:
                word = tuple(float(element.get(k)) for k in ("xMin", "yMin", "xMax", "yMax")) + (element.text,)
                if runs and one_line(runs[-1][-1], word):
                    runs[-1].append(word)
                else:
                    runs.append([word])
        lines = [line for line in (PdfLine(words) for words in runs) if line.words]
        for line, following in zip(lines, lines[1:]):
            line.next = following
        out.extend(lines)
    return out


def paragraph_lines(words, first):
    """The lines from `first` on that hold exactly the words (ending with the last line's end), or None."""
    line, k, held = first, 0, [first]
    at = 0
    while at < len(words):
        if k == len(line.words):
            line, k = line.next, 0
            if line is None:
                return None
            held.append(line)
        word, raw = line.words[k]
        ending = k == len(line.words) - 1
        if word == words[at]:
            k, at = k + 1, at + 1
        elif ending and raw.endswith("-") and line.next and line.next.words and word + line.next.words[0][0] == words[at]:
            line, k = line.next, 1  # hyphenated at the line's end
            held.append(line)
            at += 1
        else:
            return None
    return held if k == len(line.words) else None


def find_paragraph(words, lines, count=None):
    """The PDF's lines that hold a paragraph's words (see paragraph_lines), or None. Where several runs
    of lines hold them (a running footer that repeats the title), the one whose number of lines is
    nearest `count` (the lines the saved document sets), the first of those."""
    runs = [held for held in (paragraph_lines(words, first) for first in lines if first.words[0][0] == words[0])
            if held is not None]
    if not runs:
        return None
    return runs[0] if count is None else min(runs, key=lambda held: abs(len(held) - count))


def paragraph_line_counts(story):
    """(words, lines set) of each paragraph of a saved story; lines None for a paragraph that is
    not set whole."""
    text = story["text"]
    bounds, start = [], 0
    for match in PARAGRAPH_ENDS.finditer(text):
        bounds.append((start, match.end()))
        start = match.end()
    if start < len(text):
        bounds.append((start, len(text)))
    set_to = max((line["start"] + line["length"] for line in story["lines"]), default=0)
    out = []
    for begin, end in bounds:
        count = sum(1 for line in story["lines"] if begin <= line["start"] < end and line["length"] > 0)
        out.append(([w for w, _ in tokens(text[begin:end])], count if set_to >= end else None))
    return out


def lines_match_the_pdf(sample):
    if not sample.pdf:
        return []
    lines = pdf_lines(sample.pdf)
    if lines is None:
        return ["pdftotext failed"]
    failures, judged, found = [], 0, 0
    fixed = {s["id"]: s for s in sample.fixed["stories"]} if sample.fixed else {}
    for story in sample.doc["stories"]:
        if known_difference(sample, story):
            continue
        counts = paragraph_line_counts(story)
        if story["id"] in fixed and story["text"] == fixed[story["id"]]["text"]:
            grown = paragraph_line_counts(fixed[story["id"]])
            counts = [(words, count if count is not None else grown[k][1]) for k, (words, count) in enumerate(counts)]
        overset = named(OVERSET_IN_INDESIGN, sample, story)  # what the PDF leaves out of it is not counted
        for words, count in counts:
            if len(words) < 2:
                continue
            held = find_paragraph(words, lines, count)
            if held is None:
                judged += not overset
                continue
            judged, found = judged + 1, found + 1
            if count is None:
                failures.append(f"story {story['id']}: \"{' '.join(words[:6])} ...\" is not set whole, the PDF "
                                f"shows it in {len(held)} lines")
            elif abs(len(held) - count) > LINE_SLACK:
                failures.append(f"story {story['id']}: \"{' '.join(words[:6])} ...\" sets in {count} lines, "
                                f"the PDF in {len(held)}")
    if judged and found < FOUND_SHARE * judged:
        failures.append(f"only {found} of {judged} paragraphs found in the PDF")
    return failures


CHECKS = [fitting_boxes_unchanged, widened_boxes_hold_their_text, lines_match_the_pdf]
BATCH_CHECKS = [few_stories_overflow]
