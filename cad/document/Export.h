#pragma once
// Export of the drawing to PNG, SVG and PDF: the page, or only the selection, as the control
// shows it without its editing marks (handles, connection points). Every call leaves the
// control as it was and raises EExportError instead of writing a partial or empty result.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class TMyCAD;

class EExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TExportOptions {
  // Scale of the picture: 1 is the page at the screen's pixels per inch, as the control
  // shows it at zoom 1.
  double Zoom = 1;
  // When positive, the resolution in dots per inch instead of Zoom (Zoom = Dpi / the
  // screen's pixels per inch); it is also stored in the PNG.
  int Dpi = 0;
  // PNG and SVG cover only where the selected shapes paint; PDF keeps the whole page and
  // draws only the selected shapes on it.
  bool SelectionOnly = false;
  // No background colour or bitmap: PNG pixels without a shape stay fully transparent.
  bool TransparentBackground = false;
  // The grid, as the control shows it.
  bool Grid = false;
};

// Pixels of the picture, then the page or the selection, at the options' scale.
std::vector<uint8_t> ExportPngBytes(TMyCAD& CAD, const TExportOptions& Options = {});
// Paths, text as text and embedded images; the image is the page or the selection at the
// options' scale in pixels, and the page's physical size.
std::vector<uint8_t> ExportSvgBytes(TMyCAD& CAD, const TExportOptions& Options = {});
// One page of the document's page size and orientation, drawn as vectors.
std::vector<uint8_t> ExportPdfBytes(TMyCAD& CAD, const TExportOptions& Options = {});

// Writes the export to FileName, replacing an existing file only once the whole export is
// written; the format is taken from the extension (.png, .svg, .pdf, any case).
void ExportToFile(TMyCAD& CAD, const std::string& FileName, const TExportOptions& Options = {});
