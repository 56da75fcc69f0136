#include "bench/FigureRecorder.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextItem>

namespace {

// Appends every figure drawn, with the painter's state, to Out.
class TRecordingEngine : public QPaintEngine {
 public:
  TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  std::vector<TFigure>* Out = nullptr;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // The whole state is read from the painter at each figure: it does not report every
  // change it makes for a moment (turned text) to the engine.
  void updateState(const QPaintEngineState&) override {}
  void drawPath(const QPainterPath& Path) override {
    TFigure& F = Add(TFigure::TKind::Path);
    F.Path = Path;
  }
  void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override {
    TFigure& F = Add(TFigure::TKind::Polygon);
    F.Points = QPolygonF(QList<QPointF>(Points, Points + Count));
    F.Fill = Mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
    F.Closed = Mode != PolylineMode;
  }
  void drawLines(const QLineF* Lines, int Count) override {
    TFigure& F = Add(TFigure::TKind::Lines);
    F.Lines = QVector<QLineF>(Lines, Lines + Count);
  }
  void drawRects(const QRectF* Rects, int Count) override {
    TFigure& F = Add(TFigure::TKind::Rects);
    F.Rects = QVector<QRectF>(Rects, Rects + Count);
  }
  void drawTextItem(const QPointF& At, const QTextItem& Item) override {
    TFigure& F = Add(TFigure::TKind::Text);
    F.At = At;
    F.Text = Item.text();
    F.Font = Item.font();
  }
  void drawPixmap(const QRectF& Target, const QPixmap& Pixmap, const QRectF& Source) override {
    drawImage(Target, Pixmap.toImage(), Source, Qt::AutoColor);
  }
  void drawImage(const QRectF& Target, const QImage& Image, const QRectF& Source, Qt::ImageConversionFlags) override {
    TFigure& F = Add(TFigure::TKind::Picture);
    F.Target = Target;
    F.Image = Image;
    F.Source = Source;
  }

 private:
  TFigure& Add(TFigure::TKind Kind) {
    const QPainter& P = *painter();
    TFigure& F = Out->emplace_back();
    F.Kind = Kind;
    F.Transform = P.transform();
    F.Pen = P.pen();
    F.Brush = P.brush();
    F.Font = P.font();
    F.Antialiased = P.renderHints().testFlag(QPainter::Antialiasing);
    return F;
  }
};

// A device of the control's size and resolution that records instead of drawing.
class TRecordingDevice : public QPaintDevice {
 public:
  TRecordingDevice(int Width, int Height) : FWidth(Width), FHeight(Height) {}
  QPaintEngine* paintEngine() const override { return &FEngine; }
  TRecordingEngine& Engine() { return FEngine; }

 protected:
  int metric(PaintDeviceMetric Metric) const override {
    switch (Metric) {
      case PdmWidth: return FWidth;
      case PdmHeight: return FHeight;
      case PdmWidthMM: return FWidth * 254 / 960;
      case PdmHeightMM: return FHeight * 254 / 960;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return FImageDpi;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return QPaintDevice::metric(Metric);
    }
  }

 private:
  int FWidth, FHeight;
  // The resolution of the control's paint buffer, so that fonts get the same pixel sizes.
  const int FImageDpi = QImage(1, 1, QImage::Format_RGB32).logicalDpiY();
  mutable TRecordingEngine FEngine;
};

QRectF Grown(const QRectF& R, const QPen& Pen) {
  const qreal W = Pen.style() == Qt::NoPen ? 0 : std::max<qreal>(Pen.widthF(), 1) * 2 + 2;
  return R.adjusted(-W, -W, W, W);
}

// Members first, as the control paints a group.
void RecordTree(TMyCAD& CAD, TMyShape& Shape, TCanvas& Canvas) {
  if (!Shape.Visible()) return;
  for (int I : Shape.Children())
    if (TMyShape* M = CAD.ShapeByIndex(I)) RecordTree(CAD, *M, Canvas);
  Shape.Paint(Canvas);
}

}  // namespace

void TFigure::Draw(QPainter& P, const QTransform& Base) const {
  P.setTransform(Transform * Base);
  P.setRenderHint(QPainter::Antialiasing, Antialiased || AllSmooth);
  switch (Kind) {
    case TKind::Path:
      P.setPen(Pen);
      P.setBrush(Brush);
      P.drawPath(Path);
      break;
    case TKind::Polygon:
      P.setPen(Pen);
      P.setBrush(Brush);
      if (Closed)
        P.drawPolygon(Points, Fill);
      else
        P.drawPolyline(Points);
      break;
    case TKind::Lines:
      P.setPen(Pen);
      P.drawLines(Lines);
      break;
    case TKind::Rects:
      P.setPen(Pen);
      P.setBrush(Brush);
      P.drawRects(Rects);
      break;
    case TKind::Text:
      P.setPen(Pen);
      P.setFont(Font);
      P.drawText(At, Text);
      break;
    case TKind::Picture:
      P.drawImage(Target, Image, Source);
      break;
  }
}

QRectF TFigure::Bounds() const {
  QRectF R;
  switch (Kind) {
    case TKind::Path: R = Grown(Path.controlPointRect(), Pen); break;
    case TKind::Polygon: R = Grown(Points.boundingRect(), Pen); break;
    case TKind::Lines:
      for (const QLineF& L : Lines) R |= QRectF(L.p1(), L.p2()).normalized();
      R = Grown(R, Pen);
      break;
    case TKind::Rects:
      for (const QRectF& Part : Rects) R |= Part;
      R = Grown(R, Pen);
      break;
    case TKind::Text: R = QFontMetricsF(Font).boundingRect(Text).translated(At).adjusted(-2, -2, 2, 2); break;
    case TKind::Picture: R = Target; break;
  }
  return Transform.mapRect(R);
}

std::vector<TShapeFigures> RecordFigures(TMyCAD& CAD) {
  // A full repaint settles connector routes and measures the line jumps the shapes draw.
  CAD.Paint(Rect(0, 0, CAD.Width(), CAD.Height()));
  TRecordingDevice Device(CAD.Width(), CAD.Height());
  std::vector<TShapeFigures> Shapes;
  {
    TCanvas Canvas(&Device);
    for (int I = 0; I < CAD.ShapeCount(); ++I) {
      TMyShape& S = *CAD.ShapeByIndex(I);
      if (S.HasParent() || !S.Visible()) continue;
      TShapeFigures& Recorded = Shapes.emplace_back();
      Device.Engine().Out = &Recorded.Figures;
      RecordTree(CAD, S, Canvas);
      Canvas.Flush();
    }
  }
  for (TShapeFigures& S : Shapes)
    for (const TFigure& F : S.Figures) S.Bounds |= F.Bounds();
  return Shapes;
}
