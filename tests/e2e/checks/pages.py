"""Page sizes: the saved layout's page size is InDesign's."""

# Page sizes in points, from the samples' companions (PDF MediaBox, IDML, the JPEG render).
PAGE_SIZES = {
    "xmpsdk_BlueSquare": (612.0, 792.0),
    "blerchin_resume": (612.0, 792.0),
    "grefel_4-4_Tabellen": (595.276, 841.89),
    "grefel_7-7_Mustervorlagen": (595.276, 841.89),
    "anitah_business_card": (252.0, 144.0),
}


def page_size(sample):
    expected = PAGE_SIZES.get(sample.stem)
    if expected is None:
        return []
    layout = sample.doc["layouts"][0]
    width, height = expected
    if abs(layout["pageWidth"] - width) > 0.01 or abs(layout["pageHeight"] - height) > 0.01:
        return [f"page {layout['pageWidth']} x {layout['pageHeight']}, expected {width} x {height}"]
    return []


CHECKS = [page_size]
