// The bytes of a picture box's picture that the document holds, handed to the preview import:
// the picture file itself when the document stores it, else its embedded preview.
#include "Common/ReadInDesign/PictureTypes.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "Common/Vorn_ImagePreview/ImagePreview.h"
#include "framework/MemHandle.h"

namespace vorn {
namespace {

PictureStandIn StandInOf(PictureImport import, PictureStandIn bytes) {
  switch (import) {
    case PictureImport::kBytes:
      return bytes;
    case PictureImport::kPlaceholder:
      return PictureStandIn::kPlaceholder;
    default:
      return PictureStandIn::kNothing;
  }
}

// Imports the stored copy of the picture file; a copy the host refuses gives way to the preview
// when the document has one (kRefused), else to the placeholder.
PictureImport ImportStoredCopy(ConversionContext* ctx, BoxRecord* box, const void* stored) {
  PictureSettings& p = box->picture;
  const uint32_t kind = TypeOfData({static_cast<const uint8_t*>(stored), size_t(SizedBlockSize(stored))});
  PreviewTarget target = PreviewTargetOf(box, kind != 0 ? kind : uint32_t(p.fileType));
  return ImportPictureBytes(ctx, target, stored, p.previewUid == 0);
}

// What the document holds of the picture, imported; answers what stands in the box.
PictureStandIn ImportHeldPicture(ConversionContext* ctx, BoxRecord* box, int32_t grey) {
  PictureSettings& p = box->picture;
  if (p.storedDataUid != 0) {
    void* stored = ReadEmbeddedStream(*ctx, p.storedDataUid);
    if (stored != nullptr) {
      const PictureImport import = ImportStoredCopy(ctx, box, stored);
      FreeSizedBlock(stored);
      if (import != PictureImport::kRefused) return StandInOf(import, PictureStandIn::kStoredCopy);
    }
  }
  if (p.previewUid == 0) return PictureStandIn::kNothing;
  void* preview = grey != 0 ? nullptr : ReadEmbeddedStream(*ctx, p.previewUid);
  const PictureImport import = ImportPreviewImage(ctx, box, preview);
  FreeSizedBlock(preview);
  return StandInOf(import, PictureStandIn::kPreview);
}

}  // namespace

void LoadEmbeddedPicture(ConversionContext* ctx, BoxRecord* box, int32_t grey) {
  if (ctx == nullptr || box == nullptr || box->hostBoxId == 0) return;
  NotePictureStandIn(ctx, &box->picture.file, ImportHeldPicture(ctx, box, grey));
}

}  // namespace vorn
