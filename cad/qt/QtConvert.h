#pragma once
// Conversions between the control's toolkit vocabulary and Qt's widgets.

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPoint>
#include <QRect>

#include "cad/platform/Graphics.h"
#include "cad/platform/Types.h"

class QWidget;

// System colours are resolved first.
QColor ToQColor(TColor Color);
inline QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
inline TRect ToTRect(const QRect& R) { return Rect(R.left(), R.top(), R.left() + R.width(), R.top() + R.height()); }
inline TPoint ToTPoint(const QPoint& P) { return Point(P.x(), P.y()); }

// The forms' font: "MS Sans Serif" at 11 pixels, or the closest the system has.
QFont DialogFont();
// Fills the widget's background with Color.
void SetBackground(QWidget& Widget, TColor Color);

// A two-colour cursor picture (clNone transparent) as a Qt cursor with the same hot spot.
QCursor ToQCursor(const TCursorImage& Image);
// A stock cursor identifier (crDefault, crCross, ...) or a slot of the screen cursor table;
// an empty slot gives the arrow.
QCursor CursorFor(TCursor Cursor);
