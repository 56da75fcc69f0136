/*
 * Turns the control's colours, dialog font and cursors into Qt objects. CursorFor is the entry for
 * cursors: it sends table slots to ToQCursor and the other identifiers to StockShape, while
 * colours pass through ToQColor, which resolves system colours first.
 */
#include "cad/qt/QtConvert.h"

#include <QBitmap>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

QColor ToQColor(TColor Color) {
  const TColor C = ColorToRGB(Color);
  return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

QFont DialogFont() {
  QFont Font(QStringLiteral("MS Sans Serif"));
  // A size in pixels does not grow with the screen's resolution, unlike one in points.
  Font.setPixelSize(11);
  return Font;
}

void SetBackground(QWidget& Widget, TColor Color) {
  QPalette Palette = Widget.palette();
  Palette.setColor(QPalette::Window, ToQColor(Color));
  Widget.setPalette(Palette);
  // Without this a child widget does not paint its palette's Window colour.
  Widget.setAutoFillBackground(true);
}

QCursor ToQCursor(const TCursorImage& Image) {
  QImage Picture(Image.Width, Image.Height, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, and the loop below writes only the coloured ones.
  Picture.fill(Qt::transparent);
  for (int Y = 0; Y < Image.Height; ++Y)
    for (int X = 0; X < Image.Width; ++X) {
      // Pixels are stored row by row: at width 32, (5, 2) is entry 69. Entries missing from a
      // short list stay transparent.
      const size_t I = size_t(Y) * size_t(Image.Width) + size_t(X);
      if (I < Image.Pixels.size() && Image.Pixels[I] != clNone)
        Picture.setPixelColor(X, Y, ToQColor(Image.Pixels[I]));
    }
  return QCursor(QPixmap::fromImage(Picture), Image.HotX, Image.HotY);
}

namespace {

Qt::CursorShape StockShape(TCursor Cursor) {
  switch (Cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

QCursor CursorFor(TCursor Cursor) {
  // Positive numbers are slots of the screen's table; zero and negative ones are stock
  // identifiers.
  if (Cursor > 0) {
    if (const TCursorImage* Image = Screen().Cursor(Cursor)) return ToQCursor(*Image);
    return QCursor(Qt::ArrowCursor);
  }
  return QCursor(StockShape(Cursor));
}
