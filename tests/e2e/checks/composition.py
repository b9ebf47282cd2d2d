"""Text composition: the stand-in host sets the text about as InDesign did, so that the text-box
fixes meet what a user of the host would.

- Before the fixes, the text of the samples with InDesign's exports (which show all of their
  text) fits its boxes: of all their stories that have text, at most a tenth overflow.
- With the fixes on, no box of a story that fitted before them changes, and every box that the
  fixes widened holds its story's text afterwards.
- Beside a PDF, every paragraph the PDF shows is set whole, in as many lines as there, give or
  take one (a paragraph that does not fit its box before the fixes counts as the fixes set it). A paragraph is found in the PDF's first page as the run of lines down a column that
  holds its words in order (a word hyphenated at a line's end joined again); paragraphs the PDF
  does not show that way (text it leaves out) are passed over, but most must be found.

Where the host's document differs from InDesign's for a reason outside the composition, the story
is named below (by its sample and the start of its text) with the reason, and left out of the
rows on overflow and lines."""
import re
import subprocess

from idml import local_name, parse_xml

OVERFLOW_SHARE = 0.10
TOLERANCE = 0.05  # points
LINE_SLACK = 1
FOUND_SHARE = 0.8  # of the paragraphs of more than one word
COLUMN_GAP = 6.0  # points between two words of one line at most
NEXT_LINE_DEPTH = 40.0  # points from a baseline to the next line's at most
PARAGRAPH_ENDS = re.compile("[\r\x0b\x0c]")
WORD_BREAKS = re.compile("[\\s\x07\x1e]+")


# (sample, start of a story's text) -> why its boxes hold less than InDesign's.
KNOWN_DIFFERENCES = {}


def known_difference(sample, story):
    return any(stem == sample.stem and story["text"].startswith(start) for stem, start in KNOWN_DIFFERENCES)


def has_exports(sample):
    return bool(sample.idml or sample.pdf or sample.picture)


def text_stories(doc):
    return [s for s in doc["stories"] if s["text"].strip()]


def few_stories_overflow(samples):
    stories, over = 0, []
    for sample in samples:
        if not has_exports(sample):
            continue
        judged = [s for s in text_stories(sample.doc) if not known_difference(sample, s)]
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
    """One line of one column of the PDF: its words (compared, as printed) and where it stands."""

    def __init__(self, words):
        self.words = tokens(" ".join(w[4] for w in words))
        self.left, self.right = words[0][0], words[-1][2]
        self.baseline = max(w[3] for w in words)
        self.next = None  # the line below it in its column


def pdf_lines(path):
    """The lines of the PDF's first page rebuilt from its words: the words of one baseline, split where
    a gap wider than a word space parts two columns; each line followed by the nearest line below it
    that it overlaps."""
    run = subprocess.run(["pdftotext", "-bbox", "-enc", "UTF-8", "-l", "1", str(path), "-"], capture_output=True,
                         timeout=120)
    if run.returncode != 0:
        return None
    words = []
    for element in parse_xml(run.stdout, f"{path.name}: pdftotext -bbox").iter():
        if local_name(element.tag) == "word" and element.text:
            words.append(tuple(float(element.get(k)) for k in ("xMin", "yMin", "xMax", "yMax")) + (element.text,))
    rows = {}
    for w in words:
        rows.setdefault(round(w[3] * 2) / 2, []).append(w)
    lines = []
    for _, row in sorted(rows.items()):
        row.sort()
        start = 0
        for k in range(1, len(row) + 1):
            if k == len(row) or row[k][0] - row[k - 1][2] > COLUMN_GAP:
                line = PdfLine(row[start:k])
                if line.words:
                    lines.append(line)
                start = k
    for line in lines:
        below = [o for o in lines if line.baseline < o.baseline <= line.baseline + NEXT_LINE_DEPTH and
                 o.left < line.right and o.right > line.left]
        line.next = min(below, key=lambda o: o.baseline) if below else None
    return lines


def paragraph_lines(words, first):
    """The lines from `first` down its column that hold exactly the words (ending with the last line's
    end), or None."""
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


def lines_holding(words, first):
    """How many lines from `first` down its column hold exactly the words, or None."""
    held = paragraph_lines(words, first)
    return len(held) if held is not None else None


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
        for words, count in counts:
            if len(words) < 2:
                continue
            judged += 1
            for first in lines:
                if first.words[0][0] != words[0]:
                    continue
                pdf = lines_holding(words, first)
                if pdf is None:
                    continue
                found += 1
                if count is None:
                    failures.append(f"story {story['id']}: \"{' '.join(words[:6])} ...\" is not set whole, the PDF "
                                    f"shows it in {pdf} lines")
                elif abs(pdf - count) > LINE_SLACK:
                    failures.append(f"story {story['id']}: \"{' '.join(words[:6])} ...\" sets in {count} lines, "
                                    f"the PDF in {pdf}")
                break
    if judged and found < FOUND_SHARE * judged:
        failures.append(f"only {found} of {judged} paragraphs found in the PDF")
    return failures


CHECKS = [fitting_boxes_unchanged, widened_boxes_hold_their_text, lines_match_the_pdf]
BATCH_CHECKS = [few_stories_overflow]
