#pragma once
// The Qt side of a canvas, shared by the canvas's .cpp files.

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "cad/platform/GlyphMasks.h"
#include "cad/platform/Graphics.h"

enum class TArcKind : uint8_t { Arc, Chord, Pie };

// A path the way GDI records it: points with their kinds, with ptCloseFigure or'ed into
// the kind of the last point of a closed figure.
class TRecordedPath {
 public:
  void Clear();
  bool Empty() const { return FPoints.empty(); }
  // The next LineTo starts a new figure at the pen position instead of continuing.
  void BreakFigure() { FFigureOpen = false; }
  void LineTo(QPointF From, QPointF To);
  // Appends the figures of Path (lines and cubic curves); Closed marks each as closed.
  void AddFigures(const QPainterPath& Path, bool Closed);
  QPainterPath ToPainterPath() const;
  // The box of every point, curves' control points included.
  QRectF Box() const;
  // Whether every figure is made of lines between whole pixels.
  bool Straight() const;
  // Replaces every curve by the line segments that approximate it.
  void Flatten();

  const std::vector<QPointF>& Points() const { return FPoints; }
  const std::vector<uint8_t>& Types() const { return FTypes; }

 private:
  void Add(QPointF P, TPathPointType Type);
  void CloseLast();
  std::vector<QPointF> FPoints;
  std::vector<uint8_t> FTypes;
  bool FFigureOpen = false;
};

// Text drawn last, whose advance moves the pen; measured only when the pen position is
// asked for, since hardly any caller does and measuring shapes the text again.
struct TPendingAdvance {
  QFont Font;
  QString Text;
};

// The Qt pen made for a pen handle in a pen mode, kept while they stay the same: painters
// compare a pen they already hold cheaply, and no pen is built per figure.
struct TQtPen {
  TPenHandle Handle;
  TPenMode Mode = TPenMode::pmCopy;
  QPen Pen;
  bool Matches(const TPenHandle& H, TPenMode M) const {
    return Handle.Valid && H.Valid == Handle.Valid && H.Geometric == Handle.Geometric && H.Style == Handle.Style &&
           H.Width == Handle.Width && H.Color == Handle.Color && M == Mode;
  }
};

// The same for the Qt brush of a plain (patternless) brush in a pen mode.
struct TQtBrush {
  bool Valid = false;
  TColor Color = clNone;
  TBrushStyle Style = TBrushStyle::bsSolid;
  TPenMode Mode = TPenMode::pmCopy;
  QBrush Brush;
  bool Matches(const TBrush& B, TPenMode M) const {
    return Valid && !B.Bitmap() && B.Color() == Color && B.Style() == Style && M == Mode;
  }
};

// The clip as rectangles of device pixels, the device's bounds included, for fills written
// straight into an image; made again when the clip, the origin or the image size changes.
struct TDeviceClip {
  TPoint Origin;
  QSize Size;
  std::vector<QRect> Rects;
  std::vector<QRect> Needed;  // within Rects, the part inside the needed area
};

// The rows of a 32-bit image, for pixels written straight into it while its painter is
// active.
struct TImageRows {
  uchar* Bits;
  qsizetype BytesPerLine;
  QRgb* Row(int Y) const { return reinterpret_cast<QRgb*>(Bits + BytesPerLine * Y); }
};

// A solid one-pixel pen in copy mode writing an outline straight into an image, in drawing
// coordinates (Origin is the image's pixel (0, 0)); the outline lies inside the clip, or,
// when Cut is set, inside the picture the image is part of, and only the pixels in Bounds
// (device pixels) are written.
struct TThinStroke {
  TImageRows Rows;
  QRgb Color;
  // A square-ended pen lights the far end of a line (see ThinLines.h).
  bool SquareEnds;
  TPoint Origin;
  bool Cut = false;
  QRect Bounds;
  void Set(int X, int Y) const {
    X -= Origin.X;
    Y -= Origin.Y;
    if (!Cut || Bounds.contains(X, Y)) Rows.Row(Y)[X] = Color;
  }
  // Lights every pixel of the horizontal or vertical edge from A to B, both ends included.
  void Edge(TPoint A, TPoint B) const;
};

// A solid smoothed pen one pixel wide in copy mode writing lines straight into a 32-bit
// image (see SmoothLines.h), in drawing coordinates; only the pixels in Clip (device pixels)
// are written.
struct TSmoothStroke {
  TImageRows Rows;
  QRgb Color;
  TPoint Origin;
  const std::vector<QRect>* Clip;
  TRect Box;  // the clip's bounds in drawing coordinates, both edges included
  void Line(TPoint A, TPoint B) const;
  // The closed outline through Points, each corner blended once.
  void Outline(const TPoint* Points, size_t Count) const;
};

struct TCanvas::State {
  std::optional<QRegion> Clip;
  std::optional<QRect> Picture;
  std::optional<QRegion> Needed;
  QRect NeededBounds;  // Needed's bounding rectangle, for quick tests
  std::optional<TDeviceClip> DeviceClip;
  TRecordedPath Path;
  std::optional<TPendingAdvance> Advance;
  // The Qt fonts of the last logical fonts asked for (rotation aside), most recent first:
  // a label is measured in one font and drawn in its antialiased twin, label after label.
  // Handing out the same QFont again also keeps the caches keyed by it cheap, since equal
  // fonts sharing their data compare at once.
  struct TKeptFont {
    TLogFont Key;
    QFont Font;
  };
  static constexpr size_t MaxFonts = 4;
  std::vector<TKeptFont> Fonts;
  const QPaintDevice* FontDevice = nullptr;
  TQtPen Pen;
  TQtBrush Brush;
  // The corners of the last smoothed polygon (see SmoothCorners).
  std::vector<QPointF> Corners;
  // Measured texts: labels are measured on every paint, and measuring shapes the text.
  // Emptied when full, so it never grows past its limit. The text comes first in the key,
  // as it is the cheaper to compare.
  static constexpr qsizetype MaxExtents = 4096;
  QHash<std::pair<QString, QFont>, TSize> Extents;
  TGlyphMasks GlyphMasks;
};

// The pixels our own writers may set, in device pixels of a device of Size: inside its
// bounds and the clip.
const std::vector<QRect>& DeviceClip(TCanvas::State& S, TPoint Origin, QSize Size);
// Those of them inside the needed area: all that fills and text have to set.
const std::vector<QRect>& NeededClip(TCanvas::State& S, TPoint Origin, QSize Size);
