#pragma once
// The system clipboard. The control puts its own fragment there, with renderings of the same
// shapes that other programs can paste; it takes back its fragments and pictures that other
// programs put there (image data, or an image file copied in a file manager).
//
// Without a running Qt application (command-line tools) there is no system clipboard; the
// clipboard then lives in this process only, so copy and paste still work inside it.

#include <cstdint>
#include <vector>

class TBitmap;

inline constexpr const char* kFragmentMimeType = "application/x-mycad-fragment";
inline constexpr const char* kPngMimeType = "image/png";
inline constexpr const char* kSvgMimeType = "image/svg+xml";

// One copy. Each non-empty part is offered under its own MIME type; an empty one is left off.
struct TClipboardContent {
  std::vector<uint8_t> Fragment;  // kFragmentMimeType: the shapes, for pasting into a drawing
  std::vector<uint8_t> Png;       // kPngMimeType: a picture of the shapes
  std::vector<uint8_t> Svg;       // kSvgMimeType: the shapes as SVG
};

// Replaces whatever the clipboard held.
void SetClipboardContent(const TClipboardContent& Content);
// The fragment bytes on the clipboard; empty when it holds none.
std::vector<uint8_t> ClipboardFragment();
// True when the clipboard holds a picture: image data, or a local file URL of a file whose
// header names an image format Qt reads.
bool ClipboardHasPicture();
// Bitmap := the clipboard's picture in 24 bits per pixel (transparent parts white); False,
// with Bitmap untouched, when there is none or no listed file can be read as an image.
bool ClipboardPicture(TBitmap& Bitmap);
