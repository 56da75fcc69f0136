#include "cad/platform/GlyphMasks.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>
#include <algorithm>
#include <cstring>

namespace {

// Each 8-bit channel of X times A / 255, rounded as the raster engine rounds.
inline uint32_t ByteMul(uint32_t X, uint32_t A) {
  uint32_t Low = (X & 0xff00ff) * A;
  Low = ((Low + ((Low >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
  uint32_t High = ((X >> 8) & 0xff00ff) * A;
  High = (High + ((High >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
  return High | Low;
}

// What a glyph covers beyond the box its font gives for it: antialiasing, hinting and
// synthesized bold or italics.
int Margin(const QFont& Font) { return 3 + Font.pixelSize() / 4; }

bool RightToLeft(char32_t C) {
  switch (QChar::direction(C)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirRLI:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirLRI:
    case QChar::DirFSI:
    case QChar::DirPDF:
    case QChar::DirPDI:
      return true;
    default:
      return false;
  }
}

// The smallest rectangle of Image's pixels inside Box with any coverage; empty if none.
QRect Covered(const QImage& Image, const QRect& Box) {
  int Left = Box.right() + 1, Right = Box.left() - 1, Top = Box.bottom() + 1, Bottom = Box.top() - 1;
  for (int Y = Box.top(); Y <= Box.bottom(); ++Y) {
    const auto* Row = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
    for (int X = Box.left(); X <= Box.right(); ++X)
      if (qAlpha(Row[X])) {
        Left = std::min(Left, X), Right = std::max(Right, X);
        Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
      }
  }
  return Left <= Right ? QRect(QPoint(Left, Top), QPoint(Right, Bottom)) : QRect();
}

}  // namespace

bool TGlyphMasks::Keepable(const QFont& Font, const QString& Text) {
  if (Text.isEmpty() || Font.underline() || Font.strikeOut() || Font.overline()) return false;
  for (char32_t C : QStringView(Text).toUcs4())
    if (C < 0x20 || (C >= 0x7f && C < 0xa0) || RightToLeft(C)) return false;
  return true;
}

// Lays the text out as the engine's drawText does (one line, left to right) and draws each
// glyph alone, white on transparent, at its place in device pixels: its alpha is the
// coverage the engine blends the pen colour with.
TGlyphMasks::TPicture TGlyphMasks::Make(const QFont& Font, const QString& Text, qreal Rotation,
                                        const QPaintDevice* Device) {
  auto* LayoutDevice = const_cast<QPaintDevice*>(Device);
  QTextLayout Layout(Text, Font, LayoutDevice);
  QTextOption Option;
  Option.setTextDirection(Qt::LeftToRight);
  Layout.setTextOption(Option);
  Layout.beginLayout();
  const QTextLine Line = Layout.createLine();
  Layout.endLayout();
  const QPointF Baseline(0, QFontMetricsF(Font, LayoutDevice).ascent() - Line.ascent());
  QTransform Turn;
  Turn.rotate(Rotation);

  struct TPlaced {
    QGlyphRun Glyph;
    QRect Box;
  };
  std::vector<TPlaced> Glyphs;
  QRect All;
  const int M = Margin(Font);
  for (const QGlyphRun& Run : Layout.glyphRuns()) {
    const QList<quint32> Indexes = Run.glyphIndexes();
    const QList<QPointF> Positions = Run.positions();
    for (qsizetype I = 0; I < Indexes.size(); ++I) {
      TPlaced P{Run, QRect()};
      P.Glyph.setGlyphIndexes({Indexes[I]});
      P.Glyph.setPositions({Positions[I]});
      const QRectF Bounds = Run.rawFont().boundingRect(Indexes[I]).translated(Positions[I] + Baseline);
      P.Box = Turn.mapRect(Bounds).toAlignedRect().adjusted(-M, -M, M, M);
      All = All.united(P.Box);
      Glyphs.push_back(std::move(P));
    }
  }

  TPicture Picture;
  if (Glyphs.empty()) return Picture;
  QImage Scratch(All.size(), QImage::Format_ARGB32_Premultiplied);
  Scratch.fill(0);
  QPainter Painter(&Scratch);
  Painter.setPen(Qt::white);
  Painter.translate(-All.left(), -All.top());
  Painter.rotate(Rotation);
  for (const TPlaced& P : Glyphs) {
    Painter.drawGlyphRun(Baseline, P.Glyph);
    const QRect Box = P.Box.translated(-All.topLeft());
    const QRect Ink = Covered(Scratch, Box);
    if (!Ink.isEmpty()) {
      Picture.Masks.push_back(TMask{Ink.translated(All.topLeft()), Picture.Coverage.size()});
      for (int Y = Ink.top(); Y <= Ink.bottom(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(Scratch.constScanLine(Y));
        for (int X = Ink.left(); X <= Ink.right(); ++X) Picture.Coverage.push_back(uint8_t(qAlpha(Row[X])));
      }
    }
    for (int Y = Box.top(); Y <= Box.bottom(); ++Y)
      std::memset(Scratch.scanLine(Y) + size_t(Box.left()) * 4, 0, size_t(Box.width()) * 4);
  }
  return Picture;
}

// Pictures not drawn since the last time room was made go first; if that is not enough,
// the new picture is not kept.
void TGlyphMasks::MakeRoom(size_t Needed) {
  if (FBytes + Needed <= Budget) return;
  for (auto It = FPictures.begin(); It != FPictures.end();) {
    if (It->Used) {
      It->Used = false;
      ++It;
    } else {
      FBytes -= It->Coverage.size();
      It = FPictures.erase(It);
    }
  }
}

bool TGlyphMasks::Draw(QImage& Image, const std::vector<QRect>& Clip, QPoint Anchor, const QFont& Font,
                       const QString& Text, qreal Rotation, QRgb Color, const QPaintDevice* Device) {
  if (Image.format() != QImage::Format_RGB32) return false;
  if (Device != FDevice) {
    FPictures.clear();
    FSeenOnce.clear();
    FBytes = 0;
    FDevice = Device;
  }
  TKey Key{Font, Text, Rotation};
  auto Kept = FPictures.find(Key);
  if (Kept == FPictures.end()) {
    // Texts drawn once, say at each step of a zoom, are not worth their masks.
    constexpr qsizetype MaxSeen = 1 << 16;
    const auto Seen = FSeenOnce.constFind(Key);
    if (Seen == FSeenOnce.cend()) {
      if (FSeenOnce.size() >= MaxSeen) FSeenOnce.clear();
      FSeenOnce.insert(Key, Keepable(Font, Text));
      return false;
    }
    if (!*Seen) return false;
    FSeenOnce.erase(Seen);
    TPicture Made = Make(Font, Text, Rotation, Device);
    MakeRoom(Made.Coverage.size());
    if (FBytes + Made.Coverage.size() > Budget) return false;
    FBytes += Made.Coverage.size();
    Kept = FPictures.insert(std::move(Key), std::move(Made));
  }
  TPicture& Picture = *Kept;
  Picture.Used = true;
  const uint32_t Pen = 0xff000000u | Color;
  for (const TMask& Mask : Picture.Masks) {
    const QRect Box = Mask.Box.translated(Anchor);
    for (const QRect& C : Clip) {
      const QRect Part = Box & C;
      if (Part.isEmpty()) continue;
      for (int Y = Part.top(); Y <= Part.bottom(); ++Y) {
        auto* Row = reinterpret_cast<uint32_t*>(Image.scanLine(Y));
        const uint8_t* Cover = Picture.Coverage.data() + Mask.Offset + size_t(Y - Box.top()) * size_t(Box.width()) +
                               size_t(Part.left() - Box.left());
        for (int X = Part.left(); X <= Part.right(); ++X, ++Cover) {
          const uint32_t A = *Cover;
          if (A == 255)
            Row[X] = Pen;
          else if (A != 0)
            Row[X] = ByteMul(Pen, A) + ByteMul(Row[X], 255 - A);
        }
      }
    }
  }
  return true;
}
