// The bytes of a picture box's picture that the document holds, handed to the preview import:
// the picture file itself when the document stores it, else its embedded preview.
#include "Common/ReadInDesign/PictureTypes.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "Common/Vorn_ImagePreview/ImagePreview.h"
#include "framework/MemHandle.h"

namespace vorn {

void LoadEmbeddedPicture(ConversionContext* ctx, BoxRecord* box, int32_t grey) {
  if (ctx == nullptr || box == nullptr || box->hostBoxId == 0) return;
  PictureSettings& p = box->picture;
  if (p.storedDataUid != 0) {
    void* stored = ReadEmbeddedStream(*ctx, p.storedDataUid);
    if (stored != nullptr) {
      const uint32_t kind = TypeOfData({static_cast<const uint8_t*>(stored), size_t(SizedBlockSize(stored))});
      PreviewTarget target = PreviewTargetOf(box, kind != 0 ? kind : uint32_t(p.fileType));
      ImportPictureBytes(ctx, target, stored);
      FreeSizedBlock(stored);
      return;
    }
  }
  if (p.previewUid == 0) return;
  void* preview = grey != 0 ? nullptr : ReadEmbeddedStream(*ctx, p.previewUid);
  ImportPreviewImage(ctx, box, preview);
  FreeSizedBlock(preview);
}

}  // namespace vorn
