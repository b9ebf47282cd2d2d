"""Reading InDesign's own IDML export (a zip of XML parts) for the end-to-end comparison.

Only Python's standard library: zipfile and xml.etree. Each part is parsed once and kept."""
import re
import zipfile
import xml.etree.ElementTree as ET


class Idml:
    def __init__(self, path):
        self.path = path
        self._zip = zipfile.ZipFile(path)
        self._parsed = {}

    def names(self, prefix=""):
        """The part names under a prefix, sorted (e.g. "Spreads/", "Stories/")."""
        return sorted(n for n in self._zip.namelist() if n.startswith(prefix) and n.endswith(".xml"))

    def part(self, name):
        """The root element of one part ("designmap.xml", "Resources/Graphic.xml", ...)."""
        if name not in self._parsed:
            try:
                data = self._zip.read(name)
            except (KeyError, zipfile.BadZipFile) as e:
                raise Unreadable(f"{self.path.name}: {name}: {e}") from None
            self._parsed[name] = parse_xml(data, f"{self.path.name}: {name}")
        return self._parsed[name]

    def parts(self, prefix):
        """The root elements of every part under a prefix, in name order."""
        return [self.part(n) for n in self.names(prefix)]

    def elements(self, prefix_or_name, tag):
        """Every element with that tag (namespace-free local name) in one part or under a prefix."""
        roots = [self.part(prefix_or_name)] if prefix_or_name.endswith(".xml") else self.parts(prefix_or_name)
        found = []
        for root in roots:
            found.extend(e for e in root.iter() if local_name(e.tag) == tag)
        return found


class Unreadable(Exception):
    """A companion (IDML part, PDF text layer) that the comparison cannot read: the rows that need it
    are skipped with a message, the others go on."""


def parse_xml(data, what, parser=None):
    """An XML text (bytes) parsed; characters XML 1.0 does not allow (control characters that
    pdftotext copies from a PDF's text layer) are dropped first. Unreadable when it still fails."""
    data = INVALID_XML.sub(b"", data)
    try:
        if parser is None:
            return ET.fromstring(data)
        parser.feed(data)
        return parser.close()
    except ET.ParseError as e:
        raise Unreadable(f"{what}: {e}") from None


INVALID_XML = re.compile(b"[\x00-\x08\x0b\x0c\x0e-\x1f]")


def local_name(tag):
    """An element's tag without its namespace; "" for comments and processing instructions, whose
    tag is a function."""
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


def numbers(text):
    """A space-separated list of numbers ("0 0 100 0") as floats; empty for None or ""."""
    return [float(v) for v in text.split()] if text else []
