"""Pictures: every picture frame has a picture with the right link and placement.

With an IDML beside the sample, each `Rectangle` holding an `Image`, `EPS` or `PDF` is compared
with the picture boxes of the saved document: the link's file name (the `Link`'s
`LinkResourceURI`; a picture without a `Link` is embedded) and the placement of the image in its
frame (the image's `ItemTransform`: scale and the offset of its top-left corner), frames anchored
in text included.

Without an IDML, the file names of the links that InDesign stored in the document are listed
below; every picture box must carry one of them and each of them must be there. Every picture
with a link must show something (the linked file, the copy the document holds, its preview or
the grey placeholder); an empty graphic frame holds no picture."""
import math
import urllib.parse

from idml import local_name, numbers

# The leaf names of the links InDesign stored in the documents (read from the .indd files; the
# linked files themselves are not on this machine).
LINKS = {
    "tinananzala_trifold_brochure": {"attachment.pdf", "IMG-20190813-WA0007.jpg", "12b.jpg", "9b.jpg"},
    "anitah_portfolio": {"Kimanzi-splashing_sneaker.pdf", "curtain.psd", "Joweb graphic designers.ai",
                         "my design work.ai", "Dicas logo.psd", "basket.psd", "mesh flower.ai",
                         "Forbes magazine.indd", "masonic temple.ai", "advert.indd", "black denimco.ai"},
}

PICTURE_TAGS = {"Image", "EPS", "PDF", "ImportedPage"}
OFFSET_TOLERANCE = 0.5   # points
SCALE_TOLERANCE = 0.5    # percent


def picture_boxes(doc):
    """Every picture box of the saved document, on master and document spreads."""
    boxes = []
    for layout in doc.get("layouts", []):
        spreads = list(layout.get("spreads", []))
        for master in layout.get("masterPages", []):
            spreads.extend(master.get("spreads", []))
        for spread in spreads:
            boxes.extend(b for b in spread.get("boxes", []) if b.get("kind") == "picture")
    return boxes


def leaf(path):
    """The file name of a saved link path or of an IDML link URI."""
    if path is None:
        return None
    path = urllib.parse.unquote(path)
    for separator in "/\\:":
        path = path.rsplit(separator, 1)[-1]
    return path


def idml_pictures(idml):
    """(frame, image, link leaf or None, in a story) for every picture frame of the IDML."""
    found = []
    for prefix in ("Spreads/", "Stories/", "MasterSpreads/"):
        for frame in idml.elements(prefix, "Rectangle"):
            for image in frame:
                if local_name(image.tag) not in PICTURE_TAGS:
                    continue
                link = next((e for e in image if local_name(e.tag) == "Link"), None)
                uri = link.get("LinkResourceURI") if link is not None else None
                found.append((frame, image, leaf(uri), prefix == "Stories/"))
    return found


def placement(frame, image):
    """The image's scale (percent) and the offset of its origin from the frame's top-left."""
    a, b, c, d, tx, ty = numbers(image.get("ItemTransform")) or [1, 0, 0, 1, 0, 0]
    anchors = [numbers(p.get("Anchor")) for p in frame.iter() if local_name(p.tag) == "PathPointType"]
    left = min(p[0] for p in anchors) if anchors else 0
    top = min(p[1] for p in anchors) if anchors else 0
    return (math.hypot(a, b) * 100, math.hypot(c, d) * 100), (tx - left, ty - top)


def compare_with_idml(sample):
    if sample.idml is None:
        return []
    failures = []
    boxes = picture_boxes(sample.doc)
    for frame, image, link, _in_story in idml_pictures(sample.idml):
        name = frame.get("Self")
        scale, offset = placement(frame, image)
        matches = [b for b in boxes if b.get("picture") and (link is None or leaf(b["picture"].get("file")) == link)]
        if not matches:
            failures.append(f"picture frame {name} ({link or 'embedded'}) has no picture box")
            continue
        good = [b for b in matches if b["picture"].get("scale") and
                all(abs(s - e) <= SCALE_TOLERANCE for s, e in zip(b["picture"]["scale"], scale)) and
                all(abs(o - e) <= OFFSET_TOLERANCE for o, e in zip(b["picture"]["offset"], offset))]
        if not good:
            got = [(b["picture"].get("scale"), b["picture"].get("offset")) for b in matches]
            failures.append(f"picture frame {name}: scale {scale} and offset {offset} expected, saved {got}")
    return failures


def every_picture_box_has_a_picture(sample):
    failures = []
    boxes = picture_boxes(sample.doc)
    for box in boxes:
        picture = box.get("picture")
        if picture is None:
            failures.append(f"picture box {box['id']} has no picture")
        elif picture.get("file") is not None and picture.get("content") is None:
            failures.append(f"picture box {box['id']} ({picture.get('file')}) shows nothing")
    expected = LINKS.get(sample.stem)
    if expected is not None:
        saved = {leaf(b["picture"]["file"]) for b in boxes if b.get("picture") and b["picture"].get("file")}
        if saved - expected:
            failures.append(f"links InDesign does not name: {sorted(saved - expected)}")
        if expected - saved:
            failures.append(f"links without a picture box: {sorted(expected - saved)}")
    return failures


CHECKS = [compare_with_idml, every_picture_box_has_a_picture]
