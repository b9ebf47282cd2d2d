"""Tables: what the reader makes of every table (vorndump's view) is what InDesign's IDML export
holds.

Each Table of the IDML's stories (Stories/*.xml) is compared, in order, with the reader's tables:
rows (BodyRowCount with HeaderRowCount and FooterRowCount), ColumnCount, the header and footer
rows, every Row's SingleRowHeight and Column's SingleColumnWidth (within 0.01 pt), and every Cell
("column:row" by its Name) with its RowSpan and ColumnSpan, its text range in the story and its edge weights
(LeftEdgeStrokeWeight, TopEdgeStrokeWeight, RightEdgeStrokeWeight, BottomEdgeStrokeWeight; 1 pt
where the cell does not state one). A cell that another's span covers is not in the IDML and must
be covered in the reader's table. Samples without an IDML must at least have every table the file
anchors read.

The same comparison runs on the saved document's tables (the host's tables the builder made):
rows, columns, header and footer rows, row heights and column widths, the cells no span covers
with their spans, the grid line on each side of a cell (the host draws whole lines, so a line's
weight must be the IDML's weight of one of the cells along it; no line: 0) and each cell's text
(the Content and Br of the IDML's Cell, against the cell's story; a cell without a story has no
text). Without an IDML, every table the reader read with its cells must have been made, and a
cell has text exactly when the file's range of its text holds more than its closing return.

With or without an IDML, every saved grid line is drawn as the file's cells along it have their
edges (vorndump): its weight is the weight of an edge a cell has on that line (none where they
have no weight or no colour), and an outer line may take the table's own edge only on a side the
table's own list sets. A table whose list sets no border is drawn with its cells' edges, as
InDesign draws it: the reader's default border (1 pt) is not a weight of the file's.

With or without an IDML, every saved cell holds the text the reader finds for that cell: the text
of the story's run range that names the cell's id (vorndump), as the host keeps it."""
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


def paired_cells(table, converted):
    """The converted cells by (column, row), and each IDML cell of the table with its column, row
    and the converted cell at that place (None when there is none)."""
    cells = {(c["column"], c["row"]): c for c in converted}
    pairs = []
    for cell in children(table, "Cell"):
        column, row = (int(v) for v in cell.get("Name").split(":"))
        pairs.append((column, row, cell, cells.get((column, row))))
    return cells, pairs


def compare_cells(n, table, got):
    failures = []
    cells, pairs = paired_cells(table, got["cells"])
    listed = {(column, row) for column, row, _, _ in pairs}
    for column, row, cell, mine in pairs:
        if mine is None or mine["covered"]:
            failures.append(f"table {n} cell {column}:{row}: missing or covered in the reader's table")
            continue
        if mine.get("text") is None:
            failures.append(f"table {n} cell {column}:{row}: no text range in the story")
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


def cell_text(cell):
    """The text of an IDML cell as the host keeps it: Br is 13, U+FEFF leaves nothing, no closing
    return."""
    text = ""
    for e in cell.iter():
        tag = local_name(e.tag)
        if tag == "Content":
            text += (e.text or "").replace("\ufeff", "")
        elif tag == "Br":
            text += "\r"
    return text


def line_weights(table, rows, columns):
    """For each grid line of the IDML table, the edge weights its cells give it: horizontal lines
    top to bottom, then vertical lines left to right."""
    horizontal = [set() for _ in range(rows + 1)]
    vertical = [set() for _ in range(columns + 1)]
    for cell in children(table, "Cell"):
        column, row = (int(v) for v in cell.get("Name").split(":"))
        row_span, column_span = int(cell.get("RowSpan", "1")), int(cell.get("ColumnSpan", "1"))
        left, top, right, bottom = (float(cell.get(a, DEFAULT_EDGE)) for a in EDGES)
        for line, weight in ((horizontal, (row, top)), (horizontal, (row + row_span, bottom)),
                             (vertical, (column, left)), (vertical, (column + column_span, right))):
            if 0 <= weight[0] < len(line):
                line[weight[0]].add(weight[1])
    return horizontal, vertical


def compare_saved_lines(n, table, saved, rows, columns):
    return compare_line_weights(n, line_weights(table, rows, columns), saved,
                                "the IDML's table needs", "the IDML's cells")


def compare_line_weights(n, wanted_lines, saved, count_text, weights_text):
    """Each saved grid line (horizontal, then vertical) against the weights allowed for it; a line
    without allowed weights is not judged."""
    failures = []
    for kind, wanted, got in zip(("horizontal", "vertical"), wanted_lines,
                                 (saved["gridLines"]["horizontal"], saved["gridLines"]["vertical"])):
        if len(got) != len(wanted):
            failures.append(f"saved table {n}: {len(got)} {kind} lines, {count_text} {len(wanted)}")
            continue
        for i, (weights, line) in enumerate(zip(wanted, got)):
            weight = line["weight"] or 0.0
            if weights and not any(abs(weight - w) <= TOLERANCE for w in weights):
                failures.append(f"saved table {n}: {kind} line {i} weighs {weight} pt, {weights_text} "
                                f"{sorted(weights)}")
    return failures


def compare_saved_cells(n, table, saved, stories):
    failures = []
    cells, pairs = paired_cells(table, saved["cells"])
    listed = {(column, row) for column, row, _, _ in pairs}
    for column, row, cell, mine in pairs:
        if mine is None:
            failures.append(f"saved table {n} cell {column}:{row}: missing (covered)")
            continue
        spans = (int(cell.get("RowSpan", "1")), int(cell.get("ColumnSpan", "1")))
        if spans != (mine["rowSpan"], mine["columnSpan"]):
            failures.append(f"saved table {n} cell {column}:{row}: spans {mine['rowSpan']}x{mine['columnSpan']}, "
                            f"the IDML {spans[0]}x{spans[1]}")
        text = stories[mine["story"]]["text"] if mine["story"] is not None else ""
        if text != cell_text(cell):
            failures.append(f"saved table {n} cell {column}:{row}: text {text[:40]!r}, the IDML "
                            f"{cell_text(cell)[:40]!r}")
    extra = sorted(k for k in cells if k not in listed)
    if extra:
        failures.append(f"saved table {n}: cells {extra} are not in the IDML (covered there)")
    return failures


def compare_saved_table(n, table, saved, stories):
    header, footer = int(table.get("HeaderRowCount", "0")), int(table.get("FooterRowCount", "0"))
    rows = int(table.get("BodyRowCount", "0")) + header + footer
    columns = int(table.get("ColumnCount", "0"))
    got = (saved["rows"], saved["columns"], saved["headerRows"], saved["footerRows"])
    if got != (rows, columns, header, footer):
        return [f"saved table {n}: {got[0]} x {got[1]} (header {got[2]}, footer {got[3]}), the IDML {rows} x "
                f"{columns} (header {header}, footer {footer})"]
    failures = compare_sizes(f"saved table {n} row", [float(r.get("SingleRowHeight")) for r in children(table, "Row")],
                             saved["rowHeights"])
    failures += compare_sizes(f"saved table {n} column",
                              [float(c.get("SingleColumnWidth")) for c in children(table, "Column")],
                              saved["columnWidths"])
    failures += compare_saved_lines(n, table, saved, rows, columns)
    return failures + compare_saved_cells(n, table, saved, stories)


def saved_cells_hold_the_read_text(made, saved):
    """Without an IDML: a cell whose text range holds more than its closing return has text in the
    saved table, the others none."""
    failures = []
    for n, (read, table) in enumerate(zip(made, saved), 1):
        ranges = {(c["column"], c["row"]): c.get("text") for c in read["cells"]}
        for cell in table["cells"]:
            text = ranges.get((cell["column"], cell["row"]))
            wanted = text is not None and text["length"] > 1
            if (cell["story"] is not None) != wanted:
                failures.append(f"saved table {n} cell {cell['column']}:{cell['row']}: "
                                f"{'no text' if wanted else 'text'}, the file's range {text}")
    return failures


def saved_tables_match_the_idml(sample):
    saved = sample.doc.get("tables", [])
    if sample.idml is None:
        read = reader_tables(sample)
        if read is None:
            return []
        made = [t for t in read if t["read"] and t["withCells"]]
        if len(made) != len(saved):
            return [f"{len(saved)} saved tables, the reader read {len(made)} with their cells"]
        return saved_cells_hold_the_read_text(made, saved)
    stories = {s["id"]: s for s in sample.doc.get("stories", [])}
    expected = idml_tables(sample.idml)
    if len(expected) != len(saved):
        return [f"{len(saved)} saved tables, the IDML has {len(expected)}"]
    failures = []
    for n, (table, mine) in enumerate(zip(expected, saved), 1):
        failures += compare_saved_table(n, table, mine, stories)
    return failures


def read_line_weights(table):
    """For each grid line of the reader's table, the weights its cells' edges give it (0 for an
    edge without weight or colour): horizontal lines top to bottom, then vertical lines left to
    right; and the weight of the table's own edge for the outer lines of the sides it sets."""
    rows, columns = table["rows"], table["columns"]
    horizontal = [set() for _ in range(rows + 1)]
    vertical = [set() for _ in range(columns + 1)]
    for cell in table["cells"]:
        if cell["covered"]:
            continue
        row, column = cell["row"], cell["column"]
        weight = [e["weight"] if e["colour"] != -3 else 0.0 for e in cell["edges"]]
        for line, index, side in ((vertical, column, 0), (horizontal, row, 1),
                                  (vertical, column + cell["columnSpan"], 2), (horizontal, row + cell["rowSpan"], 3)):
            if 0 <= index < len(line):
                line[index].add(weight[side])
    for side, (line, index) in enumerate(((vertical, 0), (horizontal, 0), (vertical, columns), (horizontal, rows))):
        if table["bordersGiven"][side]:
            line[index].add(table["edges"][side]["weight"])
    return horizontal, vertical


def read_and_saved(sample):
    """The reader's tables read with their cells paired with the saved tables, and the failure of
    a different count ([] and no failure without the reader's view)."""
    read = reader_tables(sample)
    if read is None:
        return [], []
    made = [t for t in read if t["read"] and t["withCells"]]
    saved = sample.doc.get("tables", [])
    if len(made) != len(saved):
        return [], [f"{len(saved)} saved tables, the reader read {len(made)} with their cells"]
    return list(zip(made, saved)), []


def saved_lines_follow_the_read_edges(sample):
    pairs, failures = read_and_saved(sample)
    for n, (table, mine) in enumerate(pairs, 1):
        failures += compare_line_weights(n, read_line_weights(table), mine, "the reader's table",
                                         "the file's edges along it")
    return failures


def kept_text(text):
    """A text without the units that stand for what the converter replaces or leaves out (units
    below 32 other than returns and tabs, U+FEFF); an anchored item keeps its U+FFFC."""
    return "".join(c for c in text if (ord(c) >= 32 or c in "\r\t") and c != "\ufeff")


def reader_cell_text(text):
    """A cell's text as the file holds it, as the host keeps it: without its closing return."""
    return kept_text(text[:-1] if text.endswith("\r") else text)


def saved_cells_hold_the_reader_text(sample):
    """Each saved cell's text against the text of the run range that names its cell (by the id the
    table's row data gives it); a cell without a range has none."""
    pairs, failures = read_and_saved(sample)
    stories = {s["id"]: s for s in sample.doc.get("stories", [])}
    for n, (table, mine) in enumerate(pairs, 1):
        texts = {(c["column"], c["row"]): c.get("text") for c in table["cells"] if not c["covered"]}
        for cell in mine["cells"]:
            where = (cell["column"], cell["row"])
            if where not in texts:
                failures.append(f"saved table {n} cell {where[0]}:{where[1]}: covered in the reader's table")
                continue
            wanted = reader_cell_text(texts[where]["content"]) if texts[where] else ""
            got = kept_text(stories[cell["story"]]["text"]) if cell["story"] in stories else ""
            if got != wanted:
                failures.append(f"saved table {n} cell {where[0]}:{where[1]}: text {got[:40]!r}, the reader's "
                                f"{wanted[:40]!r}")
    return failures


CHECKS = [tables_match_the_idml, saved_tables_match_the_idml, saved_lines_follow_the_read_edges,
          saved_cells_hold_the_reader_text]
