"""Colours: every named swatch of InDesign's IDML export (Resources/Graphic.xml) exists among the
saved document's colours with the same name, model, spot flag and values.

What the converter does on purpose, and the comparison follows:
- pure process colours (paper white; 100 % cyan, magenta, yellow or black alone; registration)
  are the host's built-in colours, found by their values (InDesign's "Paper" is the host's
  "White", "C=0 M=0 Y=100 K=0" its "Yellow");
- a tint gets no host colour of its own: its base colour must be there;
- unnamed swatches ("$ID/") have no name to compare and are left out."""
from idml import numbers

# IDML colour spaces and the saved document's models.
MODELS = {"CMYK": "CMYK", "RGB": "RGB", "LAB": "Lab"}
# Values agree within rounding: the saved values are 16-bit components shown in InDesign's units.
TOLERANCE = 0.51


def named(element):
    name = element.get("Name", "")
    return name if name and not name.startswith("$ID/") else None


def close(a, b):
    return len(a) == len(b) and all(abs(x - y) <= TOLERANCE for x, y in zip(a, b))


def saved_color(colors, name, model, values):
    """The saved colour of that name, or the built-in colour with those values."""
    for c in colors:
        if c["name"] == name:
            return c
    for c in colors:
        if c["builtIn"] and c["model"] == model and close(c["values"], values):
            return c
    return None


def compare_color(colors, element):
    name = named(element)
    space = element.get("Space", "")
    model = MODELS.get(space)
    if model is None:
        return [f"{name}: IDML colour space {space!r} is not one the converter knows"]
    values = numbers(element.get("ColorValue"))
    found = saved_color(colors, name, model, values)
    if found is None:
        return [f"colour {name!r} ({model} {values}) is not among the saved colours"]
    failures = []
    if found["model"] != model:
        failures.append(f"colour {name!r}: model {found['model']}, IDML {model}")
    if found["spot"] != (element.get("Model") == "Spot"):
        failures.append(f"colour {name!r}: spot {found['spot']}, IDML model {element.get('Model')}")
    if not close(found["values"], values):
        failures.append(f"colour {name!r}: values {found['values']}, IDML {values}")
    return failures


def compare_mixed_ink(colors, element):
    name = named(element)
    found = next((c for c in colors if c["name"] == name), None)
    if found is None:
        return [f"mixed ink {name!r} is not among the saved colours"]
    return [] if found["model"] == "multiInk" else [f"mixed ink {name!r}: model {found['model']}"]


def compare_tint(colors, element, by_self):
    base = by_self.get(element.get("BaseColor", ""))
    if base is None or named(base) is None:
        return []
    return compare_color(colors, base) if base.tag.endswith("Color") else compare_mixed_ink(colors, base)


def colors(sample):
    if sample.idml is None:
        return []
    saved = sample.doc.get("colors", [])
    graphic = "Resources/Graphic.xml"
    by_self = {e.get("Self"): e for tag in ("Color", "MixedInk") for e in sample.idml.elements(graphic, tag)}
    failures = []
    for element in sample.idml.elements(graphic, "Color"):
        if named(element):
            failures.extend(compare_color(saved, element))
    for element in sample.idml.elements(graphic, "MixedInk"):
        if named(element):
            failures.extend(compare_mixed_ink(saved, element))
    for element in sample.idml.elements(graphic, "Tint"):
        if named(element):
            failures.extend(compare_tint(saved, element, by_self))
    return failures


CHECKS = [colors]
