"""The saved document as a published interface: every field named by meaning and described in the
schema, the document preferences as InDesign's export has them, and the same bytes for the same
conversion."""
import json
import os
import pathlib
import subprocess
import sys
import tempfile

# The runner's command line: vornhost, the module folder, the project and the samples.
VORNHOST, MODULES, SOURCE, SAMPLES = sys.argv[1:5]
SCHEMA = json.loads((pathlib.Path(SOURCE) / "docs" / "document.schema.json").read_text())

# InDesign's unit names (IDML ViewPreference) by the saved document's.
UNITS = {"Inches": "inches", "InchesDecimal": "decimalInches", "Millimeters": "millimeters",
         "Centimeters": "centimeters", "Points": "points", "Picas": "picas", "Ciceros": "ciceros",
         "Agates": "agates"}


def resolve(node):
    """A schema node with its $ref followed (local references only), and the properties and items
    of its allOf and oneOf branches gathered into it."""
    while "$ref" in node:
        target = SCHEMA
        for part in node["$ref"].lstrip("#/").split("/"):
            target = target[part]
        node = {**target, **{k: v for k, v in node.items() if k != "$ref"}}
    branches = node.get("allOf", []) + node.get("oneOf", [])
    if branches:
        properties = dict(node.get("properties", {}))
        node = dict(node)
        for branch in map(resolve, branches):
            properties.update(branch.get("properties", {}))
            if "items" in branch:
                node.setdefault("items", branch["items"])
        node["properties"] = properties
    return node


def undescribed(value, node, path):
    """The fields of a saved value that the schema does not describe, or whose name carries a
    number (setting35, length63, ...)."""
    node = resolve(node)
    found = []
    if isinstance(value, dict):
        properties = node.get("properties", {})
        for key, item in value.items():
            where = f"{path}/{key}"
            if any(ch.isdigit() for ch in key):
                found.append(f"{where}: a name that carries a number")
            if key not in properties or "description" not in properties[key]:
                found.append(f"{where}: not described in the schema")
                continue
            found.extend(undescribed(item, properties[key], where))
    elif isinstance(value, list) and "items" in node:
        for i, item in enumerate(value):
            found.extend(undescribed(item, node["items"], f"{path}/{i}"))
    return found


def named_by_meaning(sample):
    return undescribed(sample.doc, SCHEMA, "")


def close(a, b):
    return a is not None and abs(a - b) <= 0.01


def preferences_as_exported(sample):
    """Units, baseline grid and the character settings against the IDML's preferences."""
    if sample.idml is None:
        return []
    pref = sample.doc["preferences"]
    view = sample.idml.elements("Resources/Preferences.xml", "ViewPreference")[0].attrib
    grid = sample.idml.elements("Resources/Preferences.xml", "GridPreference")[0].attrib
    text = sample.idml.elements("Resources/Preferences.xml", "TextPreference")[0].attrib
    failures = []
    units = pref.get("measurementUnits", {})
    for saved, exported in (("horizontal", "HorizontalMeasurementUnits"), ("vertical", "VerticalMeasurementUnits")):
        if units.get(saved) != UNITS.get(view[exported]):
            failures.append(f"{saved} unit {units.get(saved)}, exported {view[exported]}")
    expected = {
        ("baselineGridStart",): float(grid["BaselineStart"]),
        ("baselineGridIncrement",): float(grid["BaselineDivision"]),
        ("superscript", "offset"): float(text["SuperscriptPosition"]),
        ("superscript", "verticalScale"): float(text["SuperscriptSize"]),
        ("superscript", "horizontalScale"): float(text["SuperscriptSize"]),
        ("subscript", "offset"): float(text["SubscriptPosition"]),
        ("subscript", "verticalScale"): float(text["SubscriptSize"]),
        ("subscript", "horizontalScale"): float(text["SubscriptSize"]),
        ("smallCaps", "verticalScale"): float(text["SmallCap"]),
        ("smallCaps", "horizontalScale"): float(text["SmallCap"]),
    }
    for path, value in expected.items():
        saved = pref
        for key in path:
            saved = saved.get(key) if isinstance(saved, dict) else None
        if not close(saved, value):
            failures.append(f"{'.'.join(path)} {saved}, exported {value}")
    return failures


_twice = {}  # host version -> saved bytes by file name


def converted_twice(host):
    """Every sample converted twice more in one run of the command-line host with the deliverable
    of the host version (the same files in two folders, so two batches): the saved bytes by file
    name, as (first, second)."""
    if host in _twice:
        return _twice[host]
    twice = _twice[host] = {}
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        files = []
        for folder in ("a", "b"):
            (tmp / folder).mkdir()
            for f in sorted(pathlib.Path(SAMPLES).glob("*.indd")):
                os.symlink(f, tmp / folder / f.name)
                files.append(str(tmp / folder / f.name))
        env = dict(os.environ, ALLUSERSPROFILE=str(tmp / "ProgramData"))
        subprocess.run([VORNHOST, *files, "-o", str(tmp / "out"), "--prefs-dir", str(tmp / "prefs"),
                        "--module-dir", MODULES, "--host", str(host)], env=env, capture_output=True, timeout=1200)
        # The second document of a name in a run is saved as NAME-2.qxp.json.
        for first in (tmp / "out").glob("*.qxp.json"):
            if first.name.endswith("-2.qxp.json"):
                continue
            second = first.with_name(first.name[: -len(".qxp.json")] + "-2.qxp.json")
            twice[first.name] = (first.read_bytes(), second.read_bytes() if second.exists() else None)
    return twice


def same_bytes(sample):
    """The same conversion saves the same bytes, in a later batch of the same run as in another
    run."""
    first, second = converted_twice(sample.host).get(sample.stem + ".qxp.json", (None, None))
    if first is None or second is None:
        return ["not converted twice by the extra run"]
    failures = []
    if first != second:
        failures.append("a second conversion in the same run saved other bytes")
    if json.loads(first) != sample.doc:
        failures.append("another run saved another document")
    return failures


CHECKS = [named_by_meaning, preferences_as_exported, same_bytes]
