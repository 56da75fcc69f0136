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
std::optional<TGlyphMasks::TPicture> TGlyphMasks::Make(const QFont& Font, const QString& Text, qreal Rotation,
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
  // A text this large could not keep its masks within the budget anyway; its scratch image
  // alone might not even be made.
  if (int64_t(All.width()) * All.height() > int64_t(Budget)) return std::nullopt;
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
      Picture.Masks.push_back(TMask{Ink.translated(All.topLeft()), Picture.Runs.size(), Picture.Coverage.size()});
      for (int Y = Ink.top(); Y <= Ink.bottom(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(Scratch.constScanLine(Y));
        int Left = Ink.left(), Right = Ink.right();
        while (Left <= Right && !qAlpha(Row[Left])) ++Left;
        while (Right >= Left && !qAlpha(Row[Right])) --Right;
        Picture.Runs.push_back(TRun{Left - Ink.left(), Right - Left + 1});
        for (int X = Left; X <= Right; ++X) Picture.Coverage.push_back(uint8_t(qAlpha(Row[X])));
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
      FBytes -= It->Bytes();
      It = FPictures.erase(It);
    }
  }
}

template <class TVisit>
void TGlyphMasks::VisitRuns(const TPicture& Picture, QPoint Anchor, const std::vector<QRect>& Clip, TVisit Visit) {
  for (const TMask& Mask : Picture.Masks) {
    const QRect Box = Mask.Box.translated(Anchor);
    for (const QRect& C : Clip) {
      const QRect Part = Box & C;
      if (Part.isEmpty()) continue;
      const TRun* Run = Picture.Runs.data() + Mask.FirstRun;
      const uint8_t* Cover = Picture.Coverage.data() + Mask.Offset;
      for (int Y = Box.top(); Y < Part.top(); ++Y, ++Run) Cover += Run->Count;
      for (int Y = Part.top(); Y <= Part.bottom(); Cover += Run->Count, ++Run, ++Y) {
        const int RunLeft = Box.left() + Run->Left;
        const int Left = std::max(Part.left(), RunLeft), Right = std::min(Part.right(), RunLeft + Run->Count - 1);
        if (Left <= Right) Visit(Y, Left, Right, Cover + (Left - RunLeft));
      }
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
  TKey Key{Rotation, Text, Font};
  auto Kept = FPictures.find(Key);
  if (Kept == FPictures.end()) {
    // Texts drawn once, say at each step of a zoom, are not worth their masks.
    constexpr qsizetype MaxSeen = 1 << 16;
    const auto Seen = FSeenOnce.find(Key);
    if (Seen == FSeenOnce.end()) {
      if (FSeenOnce.size() >= MaxSeen) FSeenOnce.clear();
      FSeenOnce.insert(Key, Keepable(Font, Text));
      return false;
    }
    if (!*Seen) return false;
    std::optional<TPicture> Made = Make(Font, Text, Rotation, Device);
    if (!Made) {
      *Seen = false;
      return false;
    }
    FSeenOnce.erase(Seen);
    MakeRoom(Made->Bytes());
    if (FBytes + Made->Bytes() > Budget) return false;
    FBytes += Made->Bytes();
    Kept = FPictures.insert(std::move(Key), std::move(*Made));
  }
  TPicture& Picture = *Kept;
  Picture.Used = true;
  uchar* const Bits = Image.bits();
  const qsizetype BytesPerLine = Image.bytesPerLine();
  const auto Row = [&](int Y) { return reinterpret_cast<uint32_t*>(Bits + BytesPerLine * Y); };
  // A label's rows lie a whole image row apart, mostly outside the cache: asking for all of
  // them first lets their loads overlap instead of each waiting for the one before.
  VisitRuns(Picture, Anchor, Clip, [&](int Y, int Left, int Right, const uint8_t*) {
    uint32_t* Pixels = Row(Y);
    for (int X = Left; X < Right; X += 16) __builtin_prefetch(Pixels + X, 1);
    __builtin_prefetch(Pixels + Right, 1);
  });
  const uint32_t Pen = 0xff000000u | Color;
  VisitRuns(Picture, Anchor, Clip, [&](int Y, int Left, int Right, const uint8_t* Cover) {
    uint32_t* Pixels = Row(Y);
    for (int X = Left; X <= Right; ++X, ++Cover) {
      const uint32_t A = *Cover;
      if (A == 255)
        Pixels[X] = Pen;
      else if (A != 0)
        Pixels[X] = ByteMul(Pen, A) + ByteMul(Pixels[X], 255 - A);
    }
  });
  return true;
}
