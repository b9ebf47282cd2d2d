// Writes a one-page document of frames with InDesign's corner effects, for the end-to-end row of
// crafted frames (crafted_frames.py), with the fixture writer:
//   crafted_frames OUT.indd FRAME...
// where a FRAME is text|empty:LEFT,TOP,RIGHT,BOTTOM:KIND:RADIUS (points on the page; KIND the
// file's corner code, 0 for none).
#include <cstdio>
#include <fstream>
#include <string>

#include "items/CornerFrames.h"

namespace {

bool ParseFrame(const std::string& text, vorn::test::CornerFrameDef* f) {
  char content[8] = {};
  int kind = 0;
  const int n = std::sscanf(text.c_str(), "%7[a-z]:%lf,%lf,%lf,%lf:%d:%lf", content, &f->left, &f->top,
                            &f->right, &f->bottom, &kind, &f->radius);
  f->text = std::string(content) == "text";
  f->kind = kind;
  return n == 7 && (f->text || std::string(content) == "empty");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: crafted_frames OUT.indd text|empty:LEFT,TOP,RIGHT,BOTTOM:KIND:RADIUS...\n");
    return 2;
  }
  std::vector<vorn::test::CornerFrameDef> frames;
  for (int i = 2; i < argc; ++i) {
    vorn::test::CornerFrameDef f;
    if (!ParseFrame(argv[i], &f)) {
      std::fprintf(stderr, "crafted_frames: not a frame: %s\n", argv[i]);
      return 2;
    }
    frames.push_back(f);
  }
  const std::vector<uint8_t> bytes = vorn::test::CornerFramesDocument(frames);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return out.good() ? 0 : 1;
}
