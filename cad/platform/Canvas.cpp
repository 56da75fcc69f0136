#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <optional>

#include "cad/platform/CanvasState.h"
#include "cad/platform/CoverageFill.h"
#include "cad/platform/Graphics.h"
#include "cad/platform/PolygonSpans.h"
#include "cad/platform/QtBridge.h"
#include "cad/platform/SmoothLines.h"
#include "cad/platform/ThinLines.h"

using qtbridge::ToQColor;

namespace {

// How each pen mode combines the pen with the pixels; a set Override replaces the pen's
// colour (the modes that paint black or white whatever the pen says).
struct TModeOp {
  QPainter::CompositionMode Composition;
  std::optional<Qt::GlobalColor> Override = std::nullopt;
};

const std::array<TModeOp, 16> ModeOps = {{
    {QPainter::CompositionMode_SourceOver, Qt::black},             // pmBlack
    {QPainter::CompositionMode_SourceOver, Qt::white},             // pmWhite
    {QPainter::CompositionMode_SourceOver},                        // pmNop (never drawn)
    {QPainter::RasterOp_NotDestination},                           // pmNot
    {QPainter::CompositionMode_SourceOver},                        // pmCopy
    {QPainter::RasterOp_NotSource},                                // pmNotCopy
    {QPainter::RasterOp_SourceOrNotDestination},                   // pmMergePenNot
    {QPainter::RasterOp_SourceAndNotDestination},                  // pmMaskPenNot
    {QPainter::RasterOp_NotSourceOrDestination},                   // pmMergeNotPen
    {QPainter::RasterOp_NotSourceAndDestination},                  // pmMaskNotPen
    {QPainter::RasterOp_SourceOrDestination},                      // pmMerge
    {QPainter::RasterOp_NotSourceAndNotDestination},               // pmNotMerge
    {QPainter::RasterOp_SourceAndDestination},                     // pmMask
    {QPainter::RasterOp_NotSourceOrNotDestination},                // pmNotMask
    {QPainter::RasterOp_SourceXorDestination},                     // pmXor
    {QPainter::RasterOp_NotSourceXorDestination},                  // pmNotXor
}};

const TModeOp& ModeOp(TPenMode Mode) { return ModeOps[size_t(Mode)]; }

bool IsRasterOp(TPenMode Mode) { return ModeOp(Mode).Composition != QPainter::CompositionMode_SourceOver; }

QColor ModeColor(TPenMode Mode, TColor Color) {
  const TModeOp& Op = ModeOp(Mode);
  return Op.Override ? QColor(*Op.Override) : ToQColor(Color);
}

// One-pixel pens dash in pixels as the system's cosmetic pens do; wider ones in widths.
void SetDashes(QPen& Pen, TPenStyle Style, bool Cosmetic) {
  static const QList<qreal> Dash{18, 6}, Dot{3, 3}, DashDot{9, 6, 3, 6}, DashDotDot{9, 3, 3, 3, 3, 3};
  static constexpr Qt::PenStyle Wide[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
  if (!Cosmetic || Style == TPenStyle::psSolid || Style == TPenStyle::psInsideFrame) {
    Pen.setStyle(Wide[size_t(Style)]);
    return;
  }
  const QList<qreal>* Patterns[] = {nullptr, &Dash, &Dot, &DashDot, &DashDotDot};
  Pen.setDashPattern(*Patterns[size_t(Style)]);
}

// Width 0 and 1 are one-pixel cosmetic pens whose lines leave out their last pixel; wider
// ordinary pens have round ends and joins and draw dashed styles solid; geometric pens
// have square ends and mitred joins at any width.
QPen ToQPen(const TPenHandle& Handle, TPenMode Mode) {
  QPen Pen(ModeColor(Mode, Handle.Color));
  if (Handle.Geometric) {
    Pen.setWidth(std::max(Handle.Width, 1));
    Pen.setCapStyle(Qt::SquareCap);
    Pen.setJoinStyle(Qt::MiterJoin);
    // Qt measures the mitre from the join point, the system from the inner corner: half.
    Pen.setMiterLimit(5);
    SetDashes(Pen, Handle.Style, false);
  } else if (Handle.Width <= 1) {
    Pen.setWidth(0);
    Pen.setCapStyle(Qt::FlatCap);
    SetDashes(Pen, Handle.Style, true);
  } else {
    Pen.setWidth(Handle.Width);
    Pen.setCapStyle(Qt::RoundCap);
    Pen.setJoinStyle(Qt::RoundJoin);
    Pen.setStyle(Handle.Style == TPenStyle::psClear ? Qt::NoPen : Qt::SolidLine);
  }
  return Pen;
}

// The Qt brush for Brush in pen mode Mode, rebuilt only when they changed (Cache keeps no
// patterned brush).
const QBrush& CachedBrush(TQtBrush& Cache, const TBrush& Brush, TPenMode Mode) {
  if (!Cache.Matches(Brush, Mode)) {
    QBrush Made = qtbridge::ToQBrush(Brush);
    if (ModeOp(Mode).Override) Made.setColor(ModeColor(Mode, Brush.Color()));
    Cache = TQtBrush{!Brush.Bitmap(), Brush.Color(), Brush.Style(), Mode, Made};
  }
  return Cache.Brush;
}

// The engine redoes its state for every hint set, changed or not.
void SetHint(QPainter& P, QPainter::RenderHint Hint, bool On) {
  if (P.testRenderHint(Hint) != On) P.setRenderHint(Hint, On);
}

QPolygonF ToPolygon(const TPoint* Points, int Count) {
  QPolygonF Polygon;
  Polygon.reserve(Count);
  for (int I = 0; I < Count; ++I) Polygon.append(QPointF(Points[I].X, Points[I].Y));
  return Polygon;
}

// A polygon as one closed figure, the line back to its start included.
QPainterPath PolygonPath(const TPoint* Points, int Count) {
  QPainterPath Path;
  Path.setFillRule(Qt::OddEvenFill);
  Path.addPolygon(ToPolygon(Points, Count));
  Path.closeSubpath();
  return Path;
}

// The outline box of Rectangle and Ellipse: the right and bottom edges are inside the
// figure's last pixel column and row.
// Worked out in 64 bits as QRect(QPoint, QPoint).normalized() would, which overflows for
// corners a saturated coordinate puts at the ends of int.
QRectF OutlineBox(int X1, int Y1, int X2, int Y2) {
  const auto Side = [](int64_t A, int64_t B, int64_t& Start, int64_t& Length) {
    const bool Turned = B < A - 1;
    Start = Turned ? B : A;
    Length = Turned ? A - B + 1 : B - A + 1;
  };
  int64_t Left, Width, Top, Height;
  Side(X1, X2, Left, Width);
  Side(Y1, Y2, Top, Height);
  return QRectF(double(Left), double(Top), double(Width - 2), double(Height - 2));
}

// An opaque colour on a 32-bit image: the engine sets the pixels it fills to it.
bool OpaqueOn32Bits(const QImage& Image, const QColor& Color) {
  const QImage::Format F = Image.format();
  return Color.alpha() == 255 &&
         (F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 || F == QImage::Format_ARGB32_Premultiplied);
}

// Opaque pixels of a 32-bit image whose only painter is the canvas's own are set to the
// colour, exactly as the raster engine sets them; written here directly, a figure costs no
// engine call per row.
bool WritesDirectly(const QImage& Image, const QColor& Color) {
  return Image.isDetached() && OpaqueOn32Bits(Image, Color);
}

TImageRows Rows(QImage& Image) { return TImageRows{Image.bits(), Image.bytesPerLine()}; }

// Sets the pixels Left <= x < Right of row Y (device pixels) that lie inside Clip.
void FillSpan(const TImageRows& Rows, const std::vector<QRect>& Clip, QRgb Color, int Y, int Left, int Right) {
  QRgb* Row = Rows.Row(Y);
  for (const QRect& C : Clip) {
    if (Y < C.top() || Y > C.bottom()) continue;
    const int From = std::max(Left, C.left()), To = std::min(Right, C.right() + 1);
    if (From < To) std::fill(Row + From, Row + To, Color);
  }
}

QImage WithTransparency(const TBitmap& Bitmap) {
  QImage Image = Bitmap.Image().convertToFormat(QImage::Format_ARGB32);
  const QRgb Key = ToQColor(Bitmap.TransparentColor()).rgb();
  for (int Y = 0; Y < Image.height(); ++Y) {
    auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
    for (int X = 0; X < Image.width(); ++X)
      if (Row[X] == Key) Row[X] = 0;
  }
  return Image;
}

const TDeviceClip& MadeClip(TCanvas::State& S, TPoint Origin, QSize Size) {
  std::optional<TDeviceClip>& Made = S.DeviceClip;
  if (Made && Made->Origin == Origin && Made->Size == Size) return *Made;
  const QRegion Device(QRect(QPoint(0, 0), Size));
  const QRegion Clip = S.Clip ? S.Clip->translated(-Origin.X, -Origin.Y) & Device : Device;
  const QRegion Needed = S.Needed ? Clip & S.Needed->translated(-Origin.X, -Origin.Y) : Clip;
  Made = TDeviceClip{Origin, Size, std::vector<QRect>(Clip.begin(), Clip.end()),
                     std::vector<QRect>(Needed.begin(), Needed.end())};
  return *Made;
}

}  // namespace

const std::vector<QRect>& DeviceClip(TCanvas::State& S, TPoint Origin, QSize Size) {
  return MadeClip(S, Origin, Size).Rects;
}

const std::vector<QRect>& NeededClip(TCanvas::State& S, TPoint Origin, QSize Size) {
  return MadeClip(S, Origin, Size).Needed;
}

void TThinStroke::Edge(TPoint A, TPoint B) const {
  int Left = std::min(A.X, B.X) - Origin.X, Right = std::max(A.X, B.X) - Origin.X;
  int Top = std::min(A.Y, B.Y) - Origin.Y, Bottom = std::max(A.Y, B.Y) - Origin.Y;
  if (Cut) {
    Left = std::max(Left, Bounds.left()), Right = std::min(Right, Bounds.right());
    Top = std::max(Top, Bounds.top()), Bottom = std::min(Bottom, Bounds.bottom());
    if (Left > Right) return;
  }
  for (int Y = Top; Y <= Bottom; ++Y) {
    QRgb* Row = Rows.Row(Y);
    std::fill(Row + Left, Row + Right + 1, Color);
  }
}

QImage* qtbridge::DeviceImage(QPaintDevice* Device) {
  return Device && Device->devType() == QInternal::Image ? static_cast<QImage*>(Device) : nullptr;
}

TPenHandle ExtCreatePen(TPenStyle Style, int Width, TColor Color) {
  return TPenHandle{true, true, Style, Width, Color};
}

TCanvas::TCanvas(QPaintDevice* Device) : FDevice(Device), FState(std::make_unique<State>()) {
  FPen.OnChange = [this] { FSelectedPen = TPenHandle{}; };
}

TCanvas::~TCanvas() { Flush(); }

bool TCanvas::IsPrinter() const { return FPrinterLike || this == &Printer().Canvas(); }

void TCanvas::SetAntialiased(bool Value) { FAntialiased = Value; }

void TCanvas::Flush() {
  if (FPainter && FPainter->isActive()) FPainter->end();
}

QPainter* TCanvas::Painter() {
  if (FPainter && FPainter->isActive()) return FPainter.get();
  if (!FDevice || FDevice->width() <= 0 || FDevice->height() <= 0) return nullptr;
  if (!FPainter) FPainter = std::make_unique<QPainter>();
  if (!FPainter->begin(FDevice)) return nullptr;
  ApplyClip();
  return FPainter.get();
}

void TCanvas::SetOrigin(const TPoint& Value) {
  FOrigin = Value;
  ApplyClip();
}

// Setting a transform makes the engine recompute its state even when nothing changed.
void TCanvas::PlaceAt(QPainter& P, double Shift) const {
  const QTransform Placement = QTransform::fromTranslate(Shift - FOrigin.X, Shift - FOrigin.Y);
  if (P.worldTransform() != Placement) P.setTransform(Placement);
}

void TCanvas::ApplyClip() {
  FState->DeviceClip.reset();
  if (!FPainter || !FPainter->isActive()) return;
  // Clip regions are in drawing coordinates, whatever transform the last figure left behind.
  PlaceAt(*FPainter);
  // Clipping stays switched on: once switched off, the raster engine ignores a later
  // non-rectangular clip region.
  FPainter->setClipRegion(FState->Clip ? *FState->Clip
                                       : QRegion(FOrigin.X, FOrigin.Y, FDevice->width(), FDevice->height()));
}

QPainter* TCanvas::PlainPainter() {
  QPainter* P = Painter();
  if (!P) return nullptr;
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  SetHint(*P, QPainter::Antialiasing, false);
  SetHint(*P, QPainter::SmoothPixmapTransform, false);
  PlaceAt(*P);
  return P;
}

QPainter* TCanvas::FigurePainter() {
  if (FPen.Mode() == TPenMode::pmNop) return nullptr;
  QPainter* P = Painter();
  if (!P) return nullptr;
  const bool RasterOp = IsRasterOp(FPen.Mode());
  const bool Supported = P->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  P->setCompositionMode(RasterOp && Supported ? ModeOp(FPen.Mode()).Composition
                                              : QPainter::CompositionMode_SourceOver);
  // Raster operations must hit whole pixels, or drawing a figure twice would not undo it.
  const bool Smooth = FAntialiased && !RasterOp;
  SetHint(*P, QPainter::Antialiasing, Smooth);
  // Integer coordinates name pixel centres; aliased drawing samples them there already.
  PlaceAt(*P, Smooth ? 0.5 : 0);
  return P;
}

TPenHandle TCanvas::CurrentPen() const {
  if (FSelectedPen.Valid) return FSelectedPen;
  return TPenHandle{true, false, FPen.Style(), FPen.Width(), FPen.Color()};
}

QPainter* TCanvas::StrokePainter() {
  const TPenHandle Pen = CurrentPen();
  if (Pen.Style == TPenStyle::psClear) return nullptr;
  QPainter* P = FigurePainter();
  if (!P) return nullptr;
  TQtPen& Made = FState->Pen;
  if (!Made.Matches(Pen, FPen.Mode())) Made = TQtPen{Pen, FPen.Mode(), ToQPen(Pen, FPen.Mode())};
  P->setPen(Made.Pen);
  P->setBrush(Qt::NoBrush);
  return P;
}

QPainter* TCanvas::FillPainter() {
  const QBrush& Brush = CachedBrush(FState->Brush, FBrush, FPen.Mode());
  if (Brush.style() == Qt::NoBrush) return nullptr;
  QPainter* P = FigurePainter();
  if (!P) return nullptr;
  P->setPen(Qt::NoPen);
  P->setBrush(Brush);
  return P;
}

void TCanvas::DrawFigure(const QPainterPath& Figure, bool Fill) {
  if (Culls() && Unneeded(Figure.controlPointRect())) return;
  if (Fill)
    if (QPainter* P = FillPainter()) P->drawPath(Figure);
  if (QPainter* P = StrokePainter()) P->drawPath(Figure);
}

void TCanvas::RecordOrDraw(const QPainterPath& Figure, bool Closed, bool Fill) {
  if (FRecordingPath)
    FState->Path.AddFigures(Figure, Closed);
  else
    DrawFigure(Figure, Fill);
}

void TCanvas::MoveTo(int X, int Y) {
  SetPenPos(Point(X, Y));
  if (FRecordingPath) FState->Path.BreakFigure();
}

bool TCanvas::ThinStroke(const TPoint* Points, size_t Count, TThinStroke& Stroke, int Margin) {
  const TPenHandle Pen = CurrentPen();
  if (FAntialiased || FPen.Mode() != TPenMode::pmCopy || Pen.Style != TPenStyle::psSolid || Pen.Width > 1)
    return false;
  QImage* Image = qtbridge::DeviceImage(FDevice);
  const QColor Color = ToQColor(Pen.Color);
  if (!Image || !Painter() || !WritesDirectly(*Image, Color) || Image->width() > MaxThinLineLength ||
      Image->height() > MaxThinLineLength)
    return false;
  const auto [Lefts, Rights] =
      std::minmax_element(Points, Points + Count, [](TPoint A, TPoint B) { return A.X < B.X; });
  const auto [Tops, Bottoms] =
      std::minmax_element(Points, Points + Count, [](TPoint A, TPoint B) { return A.Y < B.Y; });
  // In device pixels, wide enough for any point and origin.
  const int64_t Left = int64_t(Lefts->X) - FOrigin.X - Margin, Right = int64_t(Rights->X) - FOrigin.X + Margin,
                Top = int64_t(Tops->Y) - FOrigin.Y - Margin, Bottom = int64_t(Bottoms->Y) - FOrigin.Y + Margin;
  const auto Holds = [&](const QRect& C) {
    return C.left() <= Left && Right <= C.right() && C.top() <= Top && Bottom <= C.bottom();
  };
  const std::vector<QRect>& Clip = DeviceClip(*FState, FOrigin, Image->size());
  Stroke = TThinStroke{Rows(*Image), Color.rgba(), Pen.Geometric, FOrigin, false, QRect()};
  if (std::any_of(Clip.begin(), Clip.end(), Holds)) return true;
  // A figure the whole picture holds steps as it would there, cut only here, at this part's
  // edge; the engine would cut it at this edge and step differently.
  if (!FState->Picture || FState->Clip || Right - Left > MaxThinLineLength || Bottom - Top > MaxThinLineLength ||
      !Holds(FState->Picture->translated(-FOrigin.X, -FOrigin.Y)))
    return false;
  Stroke.Cut = true;
  Stroke.Bounds = Image->rect();
  return true;
}

void TSmoothStroke::Line(TPoint A, TPoint B) const {
  ForEachSmoothLinePixel(A, B, Box, [this](int X, int Y, uint32_t Share) {
    X -= Origin.X;
    Y -= Origin.Y;
    if (Share == 0) return;
    for (const QRect& C : *Clip)
      if (C.contains(X, Y)) {
        QRgb& Pixel = Rows.Row(Y)[X];
        Pixel = Share == 255 ? Color : BlendOver(Color, Pixel, Share);
        return;
      }
  });
}

void TSmoothStroke::Outline(const TPoint* Points, size_t Count) const {
  for (size_t I = 0; I < Count; ++I) Line(Points[I], Points[(I + 1) % Count]);
}

bool TCanvas::SmoothStroke(TSmoothStroke& Stroke) {
  const TPenHandle Pen = CurrentPen();
  if (!FAntialiased || FRecordingPath || FPen.Mode() != TPenMode::pmCopy || Pen.Style != TPenStyle::psSolid ||
      Pen.Width > 1)
    return false;
  QImage* Image = qtbridge::DeviceImage(FDevice);
  const QColor Color = ToQColor(Pen.Color);
  if (!Image || Image->format() != QImage::Format_RGB32 || !Painter() || !WritesDirectly(*Image, Color)) return false;
  const std::vector<QRect>& Clip = NeededClip(*FState, FOrigin, Image->size());
  QRect Bounds;
  for (const QRect& C : Clip) Bounds |= C;
  Stroke = TSmoothStroke{Rows(*Image), Color.rgba(), FOrigin, &Clip,
                         Rect(Bounds.left() + FOrigin.X, Bounds.top() + FOrigin.Y, Bounds.right() + FOrigin.X,
                              Bounds.bottom() + FOrigin.Y)};
  return true;
}

void TCanvas::SetPictureArea(const TRect* Area) {
  if (Area) FState->Picture = qtbridge::ToQRect(*Area);
  else FState->Picture.reset();
}

void TCanvas::LineTo(int X, int Y) {
  const std::array<TPoint, 2> Ends = {PenPos(), Point(X, Y)};
  const QPointF From(Ends[0].X, Ends[0].Y), To(X, Y);
  if (FRecordingPath) {
    FState->Path.LineTo(From, To);
  } else if (From != To) {
    TThinStroke Thin;
    TSmoothStroke Smooth;
    if (ThinStroke(Ends.data(), Ends.size(), Thin))
      ForEachThinLinePixel(Ends[0], Ends[1], Thin.SquareEnds, [&Thin](int PX, int PY) { Thin.Set(PX, PY); });
    else if (Unneeded(Ends.data(), 2))
      ;  // nothing of it is kept
    else if (SmoothStroke(Smooth))
      Smooth.Line(Ends[0], Ends[1]);
    else if (QPainter* P = StrokePainter())
      P->drawLine(From, To);
  }
  SetPenPos(Ends[1]);
}

// The fill stays inside a one-pixel outline, so that in the raster modes no pixel is
// combined twice; without an outline it covers one pixel less on the right and bottom.
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (X1 == X2 || Y1 == Y2) return;
  const QRectF Box = OutlineBox(X1, Y1, X2, Y2);
  if (FRecordingPath) {
    QPainterPath Path;
    Path.addRect(Box);
    FState->Path.AddFigures(Path, true);
    return;
  }
  if (Unneeded(Box)) return;
  const TPenHandle Pen = CurrentPen();
  const bool Thin = Pen.Style != TPenStyle::psClear && Pen.Width <= 1;
  // The fill covers whole pixels, so it takes no half-pixel offset even when smoothed.
  if (QPainter* P = FillPainter()) {
    PlaceAt(*P);
    P->drawRect(Thin ? Box.adjusted(1, 1, 0, 0) : Box);
  }
  // The box lies between two ints, so its edges convert back.
  const int Left = int(Box.left()), Top = int(Box.top()), Right = int(Box.right()), Bottom = int(Box.bottom());
  const std::array<TPoint, 4> Corners = {Point(Left, Top), Point(Right, Top), Point(Right, Bottom), Point(Left, Bottom)};
  if (Box.width() >= 0 && Box.height() >= 0 && ThinOutline(Corners.data(), Corners.size())) return;
  if (TSmoothStroke Smooth; SmoothStroke(Smooth)) {
    Smooth.Outline(Corners.data(), Corners.size());
    return;
  }
  if (QPainter* P = StrokePainter()) P->drawRect(Box);
}

// Qt's own ellipse rasterizer keeps the outline symmetric inside the box, which a
// flattened ellipse path does not.
void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (X1 == X2 || Y1 == Y2) return;
  const QRectF Box = OutlineBox(X1, Y1, X2, Y2);
  if (FRecordingPath) {
    QPainterPath Path;
    Path.addEllipse(Box);
    FState->Path.AddFigures(Path, true);
    return;
  }
  if (Unneeded(Box)) return;
  if (QPainter* P = FillPainter()) P->drawEllipse(Box);
  if (QPainter* P = StrokePainter()) P->drawEllipse(Box);
}

void TCanvas::Polygon(const TPoint* Points, int Count) {
  if (Count < 2) return;
  if (Unneeded(Points, Count)) return;
  if (FAntialiased && !FRecordingPath && Count >= 3 && SmoothPolygon(Points, Count)) return;
  RecordOrDraw(PolygonPath(Points, Count), true, true);
}

// The canvas's own fill and line writer where they can (see CoverageFill.h, SmoothLines.h);
// else the engine fills and then strokes the polygon as it does the two figures of a path,
// but without a path to build (which cost small figures such as arrow heads about a sixth
// of their paint) and with one change of pen and brush instead of two.
bool TCanvas::SmoothPolygon(const TPoint* Points, int Count) {
  const bool Filled = FillSmoothedDirectly(Points, Count, FBrush);
  if (Filled || CachedBrush(FState->Brush, FBrush, FPen.Mode()).style() == Qt::NoBrush) {
    if (TSmoothStroke Smooth; SmoothStroke(Smooth)) {
      Smooth.Outline(Points, size_t(Count));
      return true;
    }
    if (Filled) {
      if (QPainter* P = StrokePainter()) {
        SmoothCorners(Points, Count);
        P->drawPolygon(FState->Corners.data(), Count, Qt::OddEvenFill);
      }
      return true;
    }
  }
  QPainter* P = StrokePainter();
  if (!P) return false;
  P->setBrush(CachedBrush(FState->Brush, FBrush, FPen.Mode()));
  SmoothCorners(Points, Count);
  P->drawPolygon(FState->Corners.data(), Count, Qt::OddEvenFill);
  return true;
}

// Only smoothed figures are left out: the aliased ones are mostly written straight into the
// image, cut to the needed area already. A stroke reaches out from its points by at most
// 2.5 pen widths (a mitred corner), smoothing by one pixel more.
bool TCanvas::Culls() const { return FAntialiased && FState->Needed && !FRecordingPath; }

bool TCanvas::Unneeded(const QRectF& Box) const {
  if (!Culls()) return false;
  const double Reach = 3.0 * std::max(CurrentPen().Width, 1) + 2;
  return !Box.adjusted(-Reach, -Reach, Reach, Reach).intersects(QRectF(FState->NeededBounds));
}

bool TCanvas::Unneeded(const TPoint* Points, int Count) const {
  if (!Culls() || Count <= 0) return false;
  int Left = Points[0].X, Right = Left, Top = Points[0].Y, Bottom = Top;
  for (int I = 1; I < Count; ++I) {
    Left = std::min(Left, Points[I].X), Right = std::max(Right, Points[I].X);
    Top = std::min(Top, Points[I].Y), Bottom = std::max(Bottom, Points[I].Y);
  }
  return Unneeded(QRectF(QPointF(Left, Top), QPointF(Right, Bottom)));
}

void TCanvas::SmoothCorners(const TPoint* Points, int Count) {
  std::vector<QPointF>& Corners = FState->Corners;
  Corners.clear();
  for (int I = 0; I < Count; ++I) Corners.emplace_back(Points[I].X, Points[I].Y);
}

// The figure a recorded polygon strokes as: a last point on the start gives way to the
// closing line unless only two points are left, and lineTo drops a point equal to the one
// before it (a zero-length piece would give a wide pen's cap).
void TCanvas::PolygonOutline(const std::vector<TPoint>& Points) {
  if (Points.size() < 2) return;
  if (FRecordingPath) {
    FState->Path.AddFigures(PolygonPath(Points.data(), int(Points.size())), true);
    return;
  }
  if (Unneeded(Points.data(), int(Points.size()))) return;
  size_t End = Points.size();
  if (End > 2 && Points.back() == Points.front()) --End;
  if (ThinOutline(Points.data(), End)) return;
  if (TSmoothStroke Smooth; SmoothStroke(Smooth)) {
    Smooth.Outline(Points.data(), End);
    return;
  }
  QPainter* P = StrokePainter();
  if (!P) return;
  // Smoothed, the engine takes the points as they are: a path built for a curve's many
  // points would cost more than stroking them.
  if (FAntialiased && End >= 3) {
    SmoothCorners(Points.data(), int(End));
    P->drawPolygon(FState->Corners.data(), int(End), Qt::OddEvenFill);
    return;
  }
  QPainterPath Path;
  Path.setFillRule(Qt::OddEvenFill);
  Path.moveTo(Points[0].X, Points[0].Y);
  for (size_t I = 1; I < End; ++I) Path.lineTo(Points[I].X, Points[I].Y);
  Path.closeSubpath();
  P->drawPath(Path);
}

// An outline whose edges are all level or plumb lights every pixel of each edge, both ends
// included (a lone point lights nothing), and is written row by row; any other follows
// ForEachThinOutlinePixel, whose pixels reach one pixel past the points' box.
bool TCanvas::ThinOutline(const TPoint* Points, size_t Count) {
  bool Moves = false, Rectilinear = true;
  for (size_t I = 0; I < Count; ++I) {
    const TPoint A = Points[I], B = Points[(I + 1) % Count];
    Rectilinear = Rectilinear && (A.X == B.X || A.Y == B.Y);
    Moves = Moves || A != B;
  }
  TThinStroke Thin;
  if (!Moves || !ThinStroke(Points, Count, Thin, Rectilinear ? 0 : 1)) return false;
  if (Rectilinear)
    for (size_t I = 0; I < Count; ++I) Thin.Edge(Points[I], Points[(I + 1) % Count]);
  else
    ForEachThinOutlinePixel(Points, Count, [&Thin](int X, int Y) { Thin.Set(X, Y); });
  return true;
}

void TCanvas::Polyline(const TPoint* Points, int Count) {
  if (Count < 2) return;
  const QPolygonF Line = ToPolygon(Points, Count);
  if (FRecordingPath) {
    QPainterPath Path;
    Path.addPolygon(Line);
    FState->Path.AddFigures(Path, false);
  } else if (Unneeded(Points, Count)) {
    // nothing of it is kept
  } else if (TSmoothStroke Smooth; SmoothStroke(Smooth)) {
    for (int I = 0; I + 1 < Count; ++I) Smooth.Line(Points[I], Points[I + 1]);
  } else if (QPainter* P = StrokePainter()) {
    P->drawPolyline(Line);
  }
}

void TCanvas::PolyBezier(const TPoint* Points, int Count) {
  if (Count < 4 || (Count - 1) % 3 != 0) return;
  QPainterPath Path(QPointF(Points[0].X, Points[0].Y));
  for (int I = 1; I + 2 < Count; I += 3)
    Path.cubicTo(QPointF(Points[I].X, Points[I].Y), QPointF(Points[I + 1].X, Points[I + 1].Y),
                 QPointF(Points[I + 2].X, Points[I + 2].Y));
  RecordOrDraw(Path, false, false);
}

void TCanvas::FillRect(const TRect& R) {
  const QBrush Brush = qtbridge::ToQBrush(FBrush);
  if (IsRectEmpty(R) || Brush.style() == Qt::NoBrush) return;
  if (QPainter* P = PlainPainter()) P->fillRect(qtbridge::ToQRect(R), Brush);
}

void TCanvas::FrameRect(const TRect& R) {
  const QBrush Brush = qtbridge::ToQBrush(FBrush);
  if (IsRectEmpty(R) || Brush.style() == Qt::NoBrush) return;
  QPainter* P = PlainPainter();
  if (!P) return;
  const QRegion Frame = QRegion(qtbridge::ToQRect(R)) - QRegion(qtbridge::ToQRect(R).adjusted(1, 1, -1, -1));
  for (const QRect& Part : Frame) P->fillRect(Part, Brush);
}

void TCanvas::FillRgn(const TRegion& Region, const TBrush& Brush) {
  // Copy mode: the region's colours are the brush's own.
  const QBrush& Fill = CachedBrush(FState->Brush, Brush, TPenMode::pmCopy);
  if (Fill.style() == Qt::NoBrush) return;
  QPainter* P = PlainPainter();
  if (!P) return;
  const TRegion::Impl& R = Region.impl();
  QImage* Image = qtbridge::DeviceImage(FDevice);
  if (R.IsPolygon() && FillPolygonDirectly(R.Polygon.data(), int(R.Polygon.size()), R.Mode, Fill)) return;
  if (!R.IsPolygon()) {
    for (const QRect& Part : R.Region()) P->fillRect(Part, Fill);
    return;
  }
  // A document device (PDF, SVG, printer) takes the polygon itself: its pixels, sampled at
  // their centres, are those of the spans below, and it stays one figure when scaled.
  if (!Image) {
    QPainterPath Outline;
    Outline.addPolygon(ToPolygon(R.Polygon.data(), int(R.Polygon.size())));
    Outline.closeSubpath();
    Outline.setFillRule(R.Mode == TPolyFillMode::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    P->fillPath(Outline, Fill);
    return;
  }
  // Rows with the same run are merged into one rectangle, so a box is a single fill. Only
  // the device's rows are scanned, and runs are cut to its columns.
  thread_local std::vector<QRect> Runs;
  Runs.clear();
  const QRect Device = DeviceBounds();
  const int DeviceLeft = Device.left(), DeviceRight = Device.left() + Device.width();
  TPolygonSpans(R.Polygon.data(), int(R.Polygon.size()), R.Mode).ForEachSpan([&](int Y, int Left, int Right) {
    Left = std::max(Left, DeviceLeft);
    Right = std::min(Right, DeviceRight);
    if (Left >= Right) return;
    if (!Runs.empty()) {
      QRect& Last = Runs.back();
      if (Last.bottom() + 1 == Y && Last.left() == Left && Last.right() + 1 == Right) {
        Last.setBottom(Y);
        return;
      }
    }
    Runs.emplace_back(Left, Y, Right - Left, 1);
  }, Device.top(), Device.top() + Device.height());
  P->setPen(Qt::NoPen);
  P->setBrush(Fill);
  P->drawRects(Runs.data(), int(Runs.size()));
}

void TCanvas::FillPolygon(const TPoint* Points, int Count, TPolyFillMode Mode, const TBrush& Brush) {
  const QBrush& Fill = CachedBrush(FState->Brush, Brush, TPenMode::pmCopy);
  if (FAntialiased && Count >= 3) {
    if (Fill.style() == Qt::NoBrush || Unneeded(Points, Count) || FillSmoothedDirectly(Points, Count, Brush)) return;
    QPainter* P = FigurePainter();
    if (!P) return;
    P->setPen(Qt::NoPen);
    P->setBrush(Fill);
    P->drawPolygon(ToPolygon(Points, Count), Mode == TPolyFillMode::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return;
  }
  if (Count >= 3 && Fill.style() != Qt::NoBrush && PlainPainter() && FillPolygonDirectly(Points, Count, Mode, Fill))
    return;
  FillRgn(TRegion::FromPolygon(Points, Count, Mode), Brush);
}

bool TCanvas::FillsOpaquely(const TBrush& Brush) {
  const QImage* Image = qtbridge::DeviceImage(FDevice);
  if (!Image || !Painter()) return false;
  const QBrush& Fill = CachedBrush(FState->Brush, Brush, TPenMode::pmCopy);
  // Smoothed, only the pixels wholly inside are the brush's colour: see TCoverMask.
  return Fill.style() == Qt::SolidPattern && OpaqueOn32Bits(*Image, Fill.color());
}

bool TCanvas::FillSmoothedDirectly(const TPoint* Points, int Count, const TBrush& Brush) {
  QImage* Image = qtbridge::DeviceImage(FDevice);
  if (!FAntialiased || FRecordingPath || FPen.Mode() != TPenMode::pmCopy || !Image ||
      Image->format() != QImage::Format_RGB32 || !Painter())
    return false;
  const QBrush& Fill = CachedBrush(FState->Brush, Brush, TPenMode::pmCopy);
  if (Fill.style() != Qt::SolidPattern || !WritesDirectly(*Image, Fill.color())) return false;
  return FillSmoothedPolygon(Rows(*Image), NeededClip(*FState, FOrigin, Image->size()), FOrigin, Points, Count,
                             Fill.color().rgba());
}

bool TCanvas::FillPolygonDirectly(const TPoint* Points, int Count, TPolyFillMode Mode, const QBrush& Fill) {
  QImage* Image = qtbridge::DeviceImage(FDevice);
  if (!Image || Fill.style() != Qt::SolidPattern || !WritesDirectly(*Image, Fill.color())) return false;
  const std::vector<QRect>& Clip = NeededClip(*FState, FOrigin, Image->size());
  if (Clip.empty()) return true;
  const TImageRows Pixels = Rows(*Image);
  const QRgb Color = Fill.color().rgba();
  int Top = Clip.front().top(), Bottom = Clip.front().bottom();
  for (const QRect& C : Clip) Top = std::min(Top, C.top()), Bottom = std::max(Bottom, C.bottom());
  TPolygonSpans(Points, Count, Mode)
      .ForEachSpan(
          [&](int Y, int Left, int Right) {
            FillSpan(Pixels, Clip, Color, Y - FOrigin.Y, Left - FOrigin.X, Right - FOrigin.X);
          },
          Top + FOrigin.Y, Bottom + 1 + FOrigin.Y);
  return true;
}

// A source or destination rectangle given right-to-left or bottom-to-top mirrors the copy.
void TCanvas::CopyRect(const TRect& DestRect, TCanvas& Source, const TRect& SourceRect) {
  QImage* Pixels = qtbridge::DeviceImage(Source.FDevice);
  if (!Pixels) return;
  Source.Flush();
  const QRect From = qtbridge::ToQRect(SourceRect).translated(-Source.FOrigin.X, -Source.FOrigin.Y), To = qtbridge::ToQRect(DestRect);
  const bool FlipX = (From.width() < 0) != (To.width() < 0), FlipY = (From.height() < 0) != (To.height() < 0);
  // A plain copy to another device is drawn from the source's pixels where they lie; a
  // copy of the whole buffer per paint would cost an allocation and a pass over it.
  if (!FlipX && !FlipY && From.size() == To.size() && Pixels != qtbridge::DeviceImage(FDevice)) {
    if (QPainter* P = PlainPainter()) P->drawImage(To.normalized().topLeft(), *Pixels, From.normalized());
    return;
  }
  const QImage Part = Pixels->copy(From.normalized()).mirrored(FlipX, FlipY);
  if (QPainter* P = PlainPainter()) P->drawImage(QRectF(To.normalized()), Part);
}

void TCanvas::Draw(int X, int Y, const TBitmap& Bitmap) {
  StretchDraw(Rect(X, Y, X + Bitmap.Width(), Y + Bitmap.Height()), Bitmap);
}

void TCanvas::StretchDraw(const TRect& R, const TBitmap& Bitmap) {
  if (Bitmap.Empty() || IsRectEmpty(R)) return;
  const QImage Image = Bitmap.Transparent() ? WithTransparency(Bitmap) : Bitmap.Image();
  if (QPainter* P = PlainPainter()) P->drawImage(QRectF(qtbridge::ToQRect(R)), Image);
}

void TCanvas::StretchDrawPart(const TRect& R, const TBitmap& Bitmap, double SX, double SY, double SW, double SH) {
  if (Bitmap.Empty() || IsRectEmpty(R) || !(SW > 0) || !(SH > 0)) return;
  const QImage Image = Bitmap.Transparent() ? WithTransparency(Bitmap) : Bitmap.Image();
  if (QPainter* P = PlainPainter()) P->drawImage(QRectF(qtbridge::ToQRect(R)), Image, QRectF(SX, SY, SW, SH));
}

TColor TCanvas::Pixel(int X, int Y) const {
  const QImage* Image = qtbridge::DeviceImage(FDevice);
  if (FPainter && FPainter->isActive()) FPainter->end();
  X -= FOrigin.X;
  Y -= FOrigin.Y;
  if (!Image || !Image->valid(X, Y)) return clNone;
  return qtbridge::FromQRgb(Image->pixel(X, Y));
}

void TCanvas::SetPixel(int X, int Y, TColor C) {
  QImage* Image = qtbridge::DeviceImage(FDevice);
  Flush();
  X -= FOrigin.X;
  Y -= FOrigin.Y;
  if (Image && Image->valid(X, Y)) Image->setPixelColor(X, Y, ToQColor(C));
}

void TCanvas::Dot(const TRect& R, TColor C) {
  QImage* Image = qtbridge::DeviceImage(FDevice);
  if (!Image) return;
  const QColor Color = ToQColor(C);
  const QRect Area = qtbridge::ToQRect(R).translated(-FOrigin.X, -FOrigin.Y) & Image->rect();
  if (Area.isEmpty()) return;
  if (!WritesDirectly(*Image, Color)) {
    if (QPainter* P = PlainPainter()) P->fillRect(qtbridge::ToQRect(R), Color);
    return;
  }
  const TImageRows Pixels = Rows(*Image);
  for (const QRect& Clip : DeviceClip(*FState, FOrigin, Image->size())) {
    const QRect Part = Area & Clip;
    for (int Y = Part.top(); Y <= Part.bottom(); ++Y)
      std::fill(Pixels.Row(Y) + Part.left(), Pixels.Row(Y) + Part.right() + 1, Color.rgba());
  }
}

QRect TCanvas::DeviceBounds() const {
  return FDevice ? QRect(FOrigin.X, FOrigin.Y, FDevice->width(), FDevice->height()) : QRect();
}

TRect TCanvas::ClipRect() const {
  const QRect Device =
      FDevice ? QRect(FOrigin.X, FOrigin.Y, FDevice->width(), FDevice->height()) : QRect();
  return qtbridge::FromQRect(FState->Clip ? FState->Clip->boundingRect() & Device : Device);
}

void TCanvas::SetClipRect(const TRect& R) {
  FState->Clip = QRegion(qtbridge::ToQRect(R));
  ApplyClip();
}

TRect TCanvas::ShownRect() const {
  QRect R = qtbridge::ToQRect(ClipRect());
  if (FState->Needed) R &= FState->Needed->boundingRect();
  return R.isEmpty() ? TRect{} : qtbridge::FromQRect(R);
}

void TCanvas::SetNeededArea(const std::vector<TRect>* Areas) {
  if (Areas) {
    FState->Needed = TRegion::FromRects(*Areas).impl().Region();
    FState->NeededBounds = FState->Needed->boundingRect();
  } else {
    FState->Needed.reset();
  }
  FState->DeviceClip.reset();
}

// Only the part on the device can clip anything.
void TCanvas::SelectClipRgn(const TRegion* Region) {
  if (Region)
    FState->Clip = Region->impl().Within(DeviceBounds());
  else
    FState->Clip.reset();
  ApplyClip();
}

TPenHandle TCanvas::SelectPen(const TPenHandle& Pen) {
  const TPenHandle Previous = FSelectedPen;
  FSelectedPen = Pen;
  return Previous;
}
