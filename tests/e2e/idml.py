"""Reading InDesign's own IDML export (a zip of XML parts) for the end-to-end comparison.

Only Python's standard library: zipfile and xml.etree. Each part is parsed once and kept."""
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
            self._parsed[name] = ET.fromstring(self._zip.read(name))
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


def local_name(tag):
    return tag.rsplit("}", 1)[-1]


def numbers(text):
    """A space-separated list of numbers ("0 0 100 0") as floats; empty for None or ""."""
    return [float(v) for v in text.split()] if text else []
