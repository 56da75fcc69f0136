#pragma once
// Text kept as the coverage masks of its glyphs, so that a label drawn on every paint is
// shaped and rasterized once. The raster engine keeps the glyph images of only a few
// transforms per font, so turned labels, each at its own angle, were rasterized by FreeType
// again on every paint.
//
// Each glyph keeps its own mask, blended in the engine's order with the engine's arithmetic
// (colour * coverage + pixel * (255 - coverage), each product divided by 255 and rounded),
// which gives the engine's pixels exactly: one mask for the whole text would round
// differently where the soft edges of two glyphs meet. Underlined and struck-out text, text
// with control characters and right-to-left text stay with the engine.

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QPaintDevice;

class TGlyphMasks {
 public:
  // Draws Text in Font and Color into Image (32-bit, opaque) as the raster engine draws it
  // with the transform translate(Anchor) rotate(Rotation) at (0, Ascent), the font's ascent
  // on Device; only pixels inside Clip (device rectangles within the image) change. A text
  // is kept from its second drawing on; the first, and texts that cannot be kept, return
  // false for the caller to draw with the engine.
  bool Draw(QImage& Image, const std::vector<QRect>& Clip, QPoint Anchor, const QFont& Font, const QString& Text,
            qreal Rotation, QRgb Color, const QPaintDevice* Device);

  // Bytes of masks kept; at most Budget, the masks unused for longest going first.
  static constexpr size_t Budget = size_t(8) << 20;
  size_t Bytes() const { return FBytes; }

 private:
  // The covered run of one row of a mask: its first pixel from the box's left edge and its
  // length. Only these bytes are kept and visited, so the zero corners of turned glyphs
  // cost neither memory nor reads of the image.
  struct TRun {
    int32_t Left;
    int32_t Count;
  };
  struct TMask {
    QRect Box;  // device pixels relative to the anchor
    size_t FirstRun;  // the runs of the box's rows, top to bottom
    size_t Offset;    // their coverage, row after row
  };
  struct TPicture {
    std::vector<TMask> Masks;
    std::vector<TRun> Runs;
    std::vector<uint8_t> Coverage;
    bool Used = true;
    size_t Bytes() const { return Coverage.size() + Runs.size() * sizeof(TRun); }
  };
  // The table compares the keys it passes on its way to a slot, so the cheap parts come
  // first: fonts that are not the very same QFont compare their whole description.
  struct TKey {
    qreal Rotation;
    QString Text;
    QFont Font;
    bool operator==(const TKey&) const = default;
  };
  friend size_t qHash(const TKey& Key, size_t Seed) { return qHashMulti(Seed, Key.Font, Key.Text, Key.Rotation); }

  static bool Keepable(const QFont& Font, const QString& Text);
  // Nothing when the text is too large for its masks to be kept.
  static std::optional<TPicture> Make(const QFont& Font, const QString& Text, qreal Rotation,
                                      const QPaintDevice* Device);
  // Calls Visit(Y, Left, Right, Coverage) for each covered run of the picture placed at
  // Anchor, cut to the clip: device row Y, pixels Left to Right, their coverage.
  template <class TVisit>
  static void VisitRuns(const TPicture& Picture, QPoint Anchor, const std::vector<QRect>& Clip, TVisit Visit);
  void MakeRoom(size_t Needed);

  QHash<TKey, TPicture> FPictures;
  QHash<TKey, bool> FSeenOnce;
  const QPaintDevice* FDevice = nullptr;
  size_t FBytes = 0;
};
