#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cstdlib>

#include "cad/platform/CanvasState.h"
#include "cad/platform/Graphics.h"
#include "cad/platform/QtBridge.h"

namespace {

constexpr int MaxPixelSize = 0x7FFF;

// Negative heights are character heights, positive ones cell heights (character plus
// internal leading), which the font's own line height converts; 0 is the default size.
int PixelSize(const TLogFont& Font, QFont Probe, const QPaintDevice* Device) {
  if (Font.Height == 0) return std::abs(TFont().Height());
  const int Pixels = int(std::clamp<int64_t>(std::abs(int64_t(Font.Height)), 1, MaxPixelSize));
  if (Font.Height < 0) return Pixels;
  Probe.setPixelSize(Pixels);
  const qreal Cell = QFontMetricsF(Probe, Device).height();
  return Cell > 0 ? std::clamp(qtbridge::RoundPixel(Pixels * Pixels / Cell), 1, MaxPixelSize) : Pixels;
}

// Width is the average character width the font should have; Qt stretches in percent of
// the natural width.
int Stretch(const QFont& Font, int Width, const QPaintDevice* Device) {
  const qreal Natural = QFontMetricsF(Font, Device).averageCharWidth();
  if (Natural <= 0) return QFont::Unstretched;
  return std::clamp(qtbridge::RoundPixel(100.0 * Width / Natural), 1, 4000);
}

}  // namespace

QFont qtbridge::ToQFont(const TLogFont& Font, const QPaintDevice* Device) {
  QFont Q(QString::fromStdString(Font.FaceName.empty() ? "DejaVu Sans" : Font.FaceName));
  Q.setPixelSize(PixelSize(Font, Q, Device));
  Q.setWeight(QFont::Weight(Font.Weight <= 0 ? 400 : std::min(Font.Weight, 1000)));
  Q.setItalic(Font.Italic);
  Q.setUnderline(Font.Underline);
  Q.setStrikeOut(Font.StrikeOut);
  Q.setStyleStrategy(Font.Antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
  if (Font.Width > 0) Q.setStretch(Stretch(Q, Font.Width, Device));
  return Q;
}

// The rotation is the painter's, not the font's: fonts that differ only in it are one.
QFont TCanvas::CurrentFont() const {
  TLogFont Font = FFont.LogFont();
  Font.Antialiased = Font.Antialiased || FAntialiased;
  Font.Escapement = Font.Orientation = 0;
  State& S = *FState;
  if (S.FontDevice != FDevice) {
    S.Fonts.clear();
    S.Extents.clear();
    S.FontDevice = FDevice;
  }
  auto Kept = std::find_if(S.Fonts.begin(), S.Fonts.end(), [&](const State::TKeptFont& K) { return K.Key == Font; });
  if (Kept == S.Fonts.end()) {
    if (S.Fonts.size() == State::MaxFonts) S.Fonts.pop_back();
    QFont Made = qtbridge::ToQFont(Font, FDevice);
    S.Fonts.insert(S.Fonts.begin(), State::TKeptFont{std::move(Font), std::move(Made)});
  } else if (Kept != S.Fonts.begin()) {
    std::rotate(S.Fonts.begin(), Kept, Kept + 1);
  }
  return S.Fonts.front().Font;
}

TPoint TCanvas::PenPos() const {
  if (!FState->Advance) return FPenPos;
  const TPendingAdvance& A = *FState->Advance;
  return Point(FPenPos.X + QFontMetrics(A.Font, FDevice).horizontalAdvance(A.Text), FPenPos.Y);
}

void TCanvas::SetPenPos(const TPoint& Value) {
  FPenPos = Value;
  FState->Advance.reset();
}

// Like the system's text output, the pen moves to the end of the text.
void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  const QFont Font = CurrentFont();
  const QString S = QString::fromStdString(Text);
  // Escapement turns counter-clockwise on the screen; Qt's rotation turns clockwise.
  const qreal Rotation = -FFont.LogFont().Escapement / 10.0;
  if (FRecordingPath) {
    // Inside a path the glyph outlines become closed figures, to be stroked or filled later.
    QPainterPath Glyphs;
    Glyphs.addText(QPointF(0, QFontMetricsF(Font, FDevice).ascent()), Font, S);
    FState->Path.AddFigures(QTransform().translate(X, Y).rotate(Rotation).map(Glyphs), true);
  } else if (QPainter* P = PlainPainter(); P && !S.isEmpty() && !DrawKeptText(X, Y, Font, S, Rotation)) {
    P->setFont(Font);
    P->setPen(qtbridge::ToQColor(FFont.Color()));
    P->translate(X, Y);
    P->rotate(Rotation);
    P->drawText(QPointF(0, QFontMetricsF(Font, FDevice).ascent()), S);
  }
  SetPenPos(Point(X, Y));
  FState->Advance = TPendingAdvance{Font, S};
}

// Text on the 32-bit paint buffer comes from the glyph masks kept for it, the same pixels
// the painter would give.
bool TCanvas::DrawKeptText(int X, int Y, const QFont& Font, const QString& Text, double Rotation) {
  QImage* Image = qtbridge::DeviceImage(FDevice);
  if (!Image || !Image->isDetached()) return false;
  const std::vector<QRect>& Clip = NeededClip(*FState, FOrigin, Image->size());
  return FState->GlyphMasks.Draw(*Image, Clip, QPoint(X - FOrigin.X, Y - FOrigin.Y), Font, Text, Rotation,
                                 qtbridge::ToQColor(FFont.Color()).rgb(), FDevice);
}

TSize TCanvas::TextExtent(const std::string& Text) {
  const QFont Font = CurrentFont();
  auto Key = std::make_pair(QString::fromStdString(Text), Font);
  if (const auto Known = FState->Extents.constFind(Key); Known != FState->Extents.cend()) return *Known;
  const QFontMetrics Metrics(Font, FDevice);
  const TSize Size{Metrics.horizontalAdvance(Key.first), Metrics.height()};
  if (FState->Extents.size() >= State::MaxExtents) FState->Extents.clear();
  FState->Extents.insert(std::move(Key), Size);
  return Size;
}
