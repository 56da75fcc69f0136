// Text drawn from kept glyph masks must give exactly the pixels the painter gives.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <random>
#include <string>
#include <vector>

#include "cad/platform/GlyphMasks.h"
#include "cad/platform/Graphics.h"

namespace {

// Both pictures of a case start as copies of one noise image, so an edge pixel blended wrongly, or
// painted where it should not be, meets many different background colours.
QImage Noise(int W, int H, std::mt19937& Rng) {
  QImage Image(W, H, QImage::Format_RGB32);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) Image.setPixel(X, Y, qRgb(int(Rng() % 256), int(Rng() % 256), int(Rng() % 256)));
  return Image;
}

// Compares whole pixel values, so a difference of one level in one channel counts. A sets the
// size, and B must be at least as large.
int Differing(const QImage& A, const QImage& B) {
  int N = 0;
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X) N += A.pixel(X, Y) != B.pixel(X, Y);
  return N;
}

}  // namespace

// Random fonts (sizes, bold, italic, aliased), angles (the right angles included), texts
// (accents, a fallback font for CJK, spaces), colours, places and clips: the masks drawn
// from the second drawing on equal the painter's picture on the same background.
TEST(GlyphMasks, DrawExactlyThePaintersPixels) {
  // The fixed seed gives the same sequence of random numbers on each run, so a failing case number
  // can be found again.
  std::mt19937 Rng(20261215);
  const QString Texts[] = {"12.5 mm", "Wolf", "Größe 0°", "温度 21", "fi ffl AV To", "x", "  spaced  "};
  const qreal RightAngles[] = {0, 90, 180, 270, -90};
  TGlyphMasks Masks;
  // Sums the pixels that text changed over all cases. Without it, two equally blank pictures would
  // pass.
  int Lit = 0;
  for (int Case = 0; Case < 120; ++Case) {
    QFont Font("DejaVu Sans");
    Font.setPixelSize(7 + int(Rng() % 24));
    Font.setBold(Rng() % 3 == 0);
    Font.setItalic(Rng() % 3 == 0);
    if (Rng() % 4 == 0) Font.setStyleStrategy(QFont::NoAntialias);
    const QString& Text = Texts[Rng() % std::size(Texts)];
    // Every fourth case takes a right angle. The others step by 0.05 degrees from -180 to 179.95:
    // a draw of 3601 gives 180.05 - 180 = 0.05.
    const qreal Rotation = Case % 4 == 0 ? RightAngles[Rng() % std::size(RightAngles)] : (Rng() % 7200) / 20.0 - 180;
    const QRgb Color = qRgb(int(Rng() % 256), int(Rng() % 256), int(Rng() % 256));
    const QPoint Anchor(40 + int(Rng() % 160), 40 + int(Rng() % 160));
    std::vector<QRect> Clip{QRect(0, 0, 240, 240)};
    // Every third case clips to two rectangles, which may overlap or miss the text. Both stay
    // inside the image: the first ends at 119 + 119 = 238 at most, the second at 199 + 40 = 239.
    if (Case % 3 == 0)
      Clip = {QRect(int(Rng() % 120), int(Rng() % 120), 30 + int(Rng() % 90), 30 + int(Rng() % 90)),
              QRect(int(Rng() % 200), int(Rng() % 200), 40, 40)};
    const QImage Background = Noise(240, 240, Rng);

    QImage Expected = Background;
    {
      QPainter P(&Expected);
      QRegion Region;
      for (const QRect& R : Clip) Region += R;
      P.setClipRegion(Region);
      P.setFont(Font);
      P.setPen(QColor(Color));
      P.translate(Anchor);
      P.rotate(Rotation);
      // drawText places the baseline, while the masks are given the text's top corner. Adding the
      // ascent after the rotation moves the baseline along the turned axis.
      P.drawText(QPointF(0, QFontMetricsF(Font, &Expected).ascent()), Text);
    }
    QImage Actual = Background;
    // The first call must refuse and leave Actual as it was, because the second call blends onto
    // the same image.
    ASSERT_FALSE(Masks.Draw(Actual, Clip, Anchor, Font, Text, Rotation, Color, &Actual)) << "kept at first sight";
    ASSERT_TRUE(Masks.Draw(Actual, Clip, Anchor, Font, Text, Rotation, Color, &Actual)) << Case;
    EXPECT_EQ(Differing(Expected, Actual), 0) << "case " << Case << ": " << Text.toStdString() << " at " << Rotation
                                              << " degrees, " << Font.pixelSize() << " px";
    Lit += Differing(Expected, Background);
  }
  EXPECT_GT(Lit, 10000);
}

TEST(GlyphMasks, LeaveDecoratedRightToLeftAndControlTextToThePainter) {
  QImage Image(60, 60, QImage::Format_RGB32);
  TGlyphMasks Masks;
  QFont Underlined("DejaVu Sans");
  Underlined.setPixelSize(12);
  Underlined.setUnderline(true);
  QFont Plain("DejaVu Sans");
  Plain.setPixelSize(12);
  const std::vector<QRect> Clip{Image.rect()};
  const std::pair<QFont, QString> Cases[] = {{Underlined, "ab"}, {Plain, "שלום"}, {Plain, "a\tb"}};
  // Three tries each, since ordinary text is refused once and drawn from the second call on. A
  // single refusal would prove nothing.
  for (const auto& [Font, Text] : Cases)
    for (int Time = 0; Time < 3; ++Time)
      EXPECT_FALSE(Masks.Draw(Image, Clip, QPoint(5, 5), Font, Text, 30, qRgb(0, 0, 0), &Image)) << Text.toStdString();
  QImage Deep(60, 60, QImage::Format_BGR888);
  for (int Time = 0; Time < 3; ++Time)
    EXPECT_FALSE(Masks.Draw(Deep, Clip, QPoint(5, 5), Plain, "ab", 30, qRgb(0, 0, 0), &Deep));
  EXPECT_EQ(Masks.Bytes(), 0u);
}

// Through the canvas: its origin and clip place the masks where the painter put the text.
TEST(GlyphMasks, CanvasTextRepeatsThePaintersPicture) {
  auto Draw = [](int Times) {
    TBitmap B;
    B.SetPixelFormat(TPixelFormat::pf32bit);
    B.SetSize(160, 120);
    TCanvas& C = B.Canvas();
    TLogFont F = C.Font().LogFont();
    F.Height = -15;
    F.Escapement = 350;
    C.Font().SetLogFont(F);
    C.Font().SetColor(RGB(200, 30, 60));
    C.SetOrigin(Point(-7, 5));
    C.SetClipRect(Rect(10, 0, 120, 70));
    // Each pass fills the background again, so smoothed glyph edges don't build up over the
    // previous pass.
    for (int I = 0; I < Times; ++I) {
      C.Brush().SetColor(RGB(240, 250, 200));
      C.FillRect(Rect(-10, -10, 170, 130));
      C.TextOut(30, 60, "Turned 42");
    }
    return B.Image().copy();
  };
  // Draw(1) runs first, so its text is a first sight even if masks outlive a bitmap.
  const QImage ByPainter = Draw(1), ByMasks = Draw(3);
  EXPECT_EQ(Differing(ByPainter, ByMasks), 0);
  int Ink = 0;
  for (int Y = 0; Y < ByPainter.height(); ++Y)
    for (int X = 0; X < ByPainter.width(); ++X) Ink += ByPainter.pixel(X, Y) != ByPainter.pixel(0, 0);
  EXPECT_GT(Ink, 50);
}
