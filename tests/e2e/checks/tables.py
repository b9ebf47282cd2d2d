"""Tables: what the reader makes of every table (vorndump's view) is what InDesign's IDML export
holds.

Each Table of the IDML's stories (Stories/*.xml) is compared, in order, with the reader's tables:
rows (BodyRowCount with HeaderRowCount and FooterRowCount), ColumnCount, the header and footer
rows, every Row's SingleRowHeight and Column's SingleColumnWidth (within 0.01 pt), and every Cell
("column:row" by its Name) with its RowSpan and ColumnSpan and its edge weights
(LeftEdgeStrokeWeight, TopEdgeStrokeWeight, RightEdgeStrokeWeight, BottomEdgeStrokeWeight; 1 pt
where the cell does not state one). A cell that another's span covers is not in the IDML and must
be covered in the reader's table. Samples without an IDML must at least have every table the file
anchors read."""
from idml import local_name

TOLERANCE = 0.01  # points
EDGES = ("LeftEdgeStrokeWeight", "TopEdgeStrokeWeight", "RightEdgeStrokeWeight", "BottomEdgeStrokeWeight")
DEFAULT_EDGE = 1.0


def idml_tables(idml):
    return idml.elements("Stories/", "Table")


def children(element, tag):
    return [e for e in element if local_name(e.tag) == tag]


def reader_tables(sample):
    dump = sample.dump
    return None if dump is None else dump.get("tables", [])


def compare_sizes(what, expected, got):
    if len(expected) != len(got):
        return [f"{what}: {len(got)} sizes, the IDML has {len(expected)}"]
    return [f"{what} {i}: {g:.3f} pt, the IDML {e:.3f} pt" for i, (e, g) in enumerate(zip(expected, got))
            if abs(e - g) > TOLERANCE]


def compare_cells(n, table, got):
    failures = []
    cells = {(c["column"], c["row"]): c for c in got["cells"]}
    listed = set()
    for cell in children(table, "Cell"):
        column, row = (int(v) for v in cell.get("Name").split(":"))
        listed.add((column, row))
        mine = cells.get((column, row))
        if mine is None or mine["covered"]:
            failures.append(f"table {n} cell {column}:{row}: missing or covered in the reader's table")
            continue
        spans = (int(cell.get("RowSpan", "1")), int(cell.get("ColumnSpan", "1")))
        if spans != (mine["rowSpan"], mine["columnSpan"]):
            failures.append(f"table {n} cell {column}:{row}: spans {mine['rowSpan']}x{mine['columnSpan']}, "
                            f"the IDML {spans[0]}x{spans[1]}")
        for side, attribute in enumerate(EDGES):
            expected = float(cell.get(attribute, DEFAULT_EDGE))
            if abs(mine["edges"][side]["weight"] - expected) > TOLERANCE:
                failures.append(f"table {n} cell {column}:{row}: {attribute} {mine['edges'][side]['weight']}, "
                                f"the IDML {expected}")
    extra = [k for k, c in cells.items() if not c["covered"] and k not in listed]
    if extra:
        failures.append(f"table {n}: cells {sorted(extra)} are not in the IDML (covered there)")
    return failures


def compare_table(n, table, got):
    if not got["read"] or not got["withCells"]:
        return [f"table {n}: the reader made no table of it"]
    header, footer = int(table.get("HeaderRowCount", "0")), int(table.get("FooterRowCount", "0"))
    rows = int(table.get("BodyRowCount", "0")) + header + footer
    columns = int(table.get("ColumnCount", "0"))
    if (got["rows"], got["columns"], got["headerRows"], got["footerRows"]) != (rows, columns, header, footer):
        return [f"table {n}: {got['rows']} x {got['columns']} (header {got['headerRows']}, footer "
                f"{got['footerRows']}), the IDML {rows} x {columns} (header {header}, footer {footer})"]
    failures = compare_sizes(f"table {n} row", [float(r.get("SingleRowHeight")) for r in children(table, "Row")],
                             got["rowHeights"])
    failures += compare_sizes(f"table {n} column",
                              [float(c.get("SingleColumnWidth")) for c in children(table, "Column")],
                              got["columnWidths"])
    return failures + compare_cells(n, table, got)


def tables_match_the_idml(sample):
    got = reader_tables(sample)
    if got is None:
        return []
    if sample.idml is None:
        return [f"table anchored by {t['anchor']}: not read" for t in got if not t["read"] or not t["withCells"]]
    expected = idml_tables(sample.idml)
    if len(expected) != len(got):
        return [f"{len(got)} tables, the IDML has {len(expected)}"]
    failures = []
    for n, (table, mine) in enumerate(zip(expected, got), 1):
        failures += compare_table(n, table, mine)
    return failures


CHECKS = [tables_match_the_idml]
