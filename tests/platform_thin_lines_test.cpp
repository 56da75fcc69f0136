// One-pixel solid lines and polygon and rectangle outlines are written straight into a
// 32-bit image where the engine's pixels are known; a 24-bit image always goes through the
// engine. Both must hold the same pixels.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cad/platform/Graphics.h"

namespace {

struct TPenSetting {
  std::string Name;
  std::function<void(TCanvas&, TColor)> Select;
};

const std::vector<TPenSetting>& PenSettings() {
  static const std::vector<TPenSetting> Settings = {
      {"cosmetic", [](TCanvas& C, TColor Colour) { C.Pen().SetColor(Colour); }},
      {"cosmetic width 0", [](TCanvas& C, TColor Colour) { C.Pen().SetColor(Colour); C.Pen().SetWidth(0); }},
      {"geometric", [](TCanvas& C, TColor Colour) { C.SelectPen(ExtCreatePen(TPenStyle::psSolid, 1, Colour)); }},
      {"geometric width 0",
       [](TCanvas& C, TColor Colour) { C.SelectPen(ExtCreatePen(TPenStyle::psSolid, 0, Colour)); }},
      // Left to the engine.
      {"dotted", [](TCanvas& C, TColor Colour) { C.SelectPen(ExtCreatePen(TPenStyle::psDot, 1, Colour)); }},
      {"geometric width 2",
       [](TCanvas& C, TColor Colour) { C.SelectPen(ExtCreatePen(TPenStyle::psSolid, 2, Colour)); }},
  };
  return Settings;
}

// Points mostly inside a clip rectangle, where lines are written directly; some on its
// edges or anywhere, where the engine cuts them.
class TRandomFigures {
 public:
  TRandomFigures(std::mt19937& Random, const TRect& Device, const std::vector<TRect>& Clip)
      : FRandom(Random), FDevice(Device), FClip(Clip) {}

  TPoint Any() {
    const TRect& R = FClip.empty() ? FDevice : FClip[size_t(Pick(int(FClip.size())))];
    switch (Pick(10)) {
      case 0: {
        const int Xs[] = {R.Left - 1, R.Left, R.Right - 1, R.Right}, Ys[] = {R.Top - 1, R.Top, R.Bottom - 1, R.Bottom};
        return Point(Xs[Pick(4)], Ys[Pick(4)]);
      }
      case 1: return Point(Between(FDevice.Left - 6, FDevice.Right + 5), Between(FDevice.Top - 6, FDevice.Bottom + 5));
      default: return Point(Between(R.Left, R.Right - 1), Between(R.Top, R.Bottom - 1));
    }
  }
  // A point from From that is near, level, plumb, diagonal, the same, or anywhere.
  TPoint Next(TPoint From) {
    const TPoint To = Any();
    const int Run = Between(1, 12), DX = Pick(2) ? Run : -Run, DY = Pick(2) ? Run : -Run;
    switch (Pick(6)) {
      case 0: return Point(From.X + Between(-2, 2), From.Y + Between(-2, 2));
      case 1: return Point(To.X, From.Y);
      case 2: return Point(From.X, To.Y);
      case 3: return Point(From.X + DX, From.Y + DY);
      case 4: return From;
      default: return To;
    }
  }
  // Mostly polygons whose edges are all level or plumb (repeated points included), closed
  // by a last point on the first at times; or any polygon.
  std::vector<TPoint> Polygon() {
    std::vector<TPoint> Points = {Any()};
    const bool Rectilinear = Pick(3) != 0;
    for (int I = Between(1, 7); I > 0; --I) {
      TPoint P = Rectilinear ? Points.back() : Next(Points.back());
      if (Rectilinear && Pick(5) != 0) (I % 2 ? P.X : P.Y) = I % 2 ? Any().X : Any().Y;
      Points.push_back(P);
    }
    if (Rectilinear && Pick(2)) Points.push_back(Point(Points.front().X, Points.back().Y));
    if (Pick(4) == 0) Points.push_back(Points.front());
    return Points;
  }
  // A closed outline of any slope: an ellipse outline of 73 points whose edges are a few
  // pixels long, a turned rectangle closed on its first corner, or a walk of 2 to 80
  // points with short, long, level, plumb, repeated and back-tracking steps. Figures up to
  // Size pixels across.
  std::vector<TPoint> Outline(int Size) {
    const TPoint Centre = Any();
    const double Angle = Between(0, 359) * M_PI / 180, C = std::cos(Angle), S = std::sin(Angle);
    const auto Turned = [&](double U, double V) {
      return Point(int(std::lround(Centre.X + U * C - V * S)), int(std::lround(Centre.Y + U * S + V * C)));
    };
    std::vector<TPoint> Points;
    switch (Pick(3)) {
      case 0: {
        const double Ra = Between(1, Size / 2), Rb = Between(1, Size / 2);
        for (int I = 0; I <= 72; ++I) Points.push_back(Turned(std::sin(I * M_PI / 36) * Ra, std::cos(I * M_PI / 36) * Rb));
        break;
      }
      case 1: {
        const double U = Between(1, Size / 2), V = Between(1, Size / 2);
        for (const auto& [SU, SV] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}})
          Points.push_back(Turned(SU * U, SV * V));
        break;
      }
      default: {
        Points.push_back(Centre);
        for (int I = Between(1, 79); I > 0; --I) {
          const TPoint Last = Points.back();
          if (Points.size() > 1 && Pick(6) == 0) {
            const TPoint Before = Points[Points.size() - 2];
            const int K = Between(-3, 2);
            Points.push_back(Point(Last.X + (Last.X - Before.X) * K, Last.Y + (Last.Y - Before.Y) * K));
          } else if (Pick(8) == 0) {
            Points.push_back(Points[size_t(Pick(int(Points.size())))]);
          } else {
            const int Span = Pick(2) ? 3 : Size / 2;
            Points.push_back(Pick(3) ? Point(Last.X + Between(-Span, Span), Last.Y + Between(-Span, Span)) : Next(Last));
          }
        }
      }
    }
    return Points;
  }
  int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FRandom); }
  int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

 private:
  std::mt19937& FRandom;
  TRect FDevice;
  const std::vector<TRect>& FClip;
};

// No clip, the device, up to three rectangles or a polygon region.
std::optional<TRegion> RandomClip(TRandomFigures& Figures, const TRect& Device, std::vector<TRect>& ClipRects) {
  switch (Figures.Pick(4)) {
    case 0: return TRegion::FromRect(Device);
    case 1:
      for (int I = Figures.Between(1, 3); I > 0; --I) {
        const TPoint Corner = Figures.Any();
        ClipRects.push_back(Rect(Corner.X, Corner.Y, Corner.X + Figures.Between(1, Device.Right - Device.Left),
                                 Corner.Y + Figures.Between(1, Device.Bottom - Device.Top)));
      }
      return TRegion::FromRects(ClipRects);
    case 2: return TRegion::FromPolygon(Figures.Polygon(), TPolyFillMode::WINDING);
    default: return std::nullopt;
  }
}

// One case's device: Width x Height pixels at a random origin, with random figures inside
// and a random clip.
struct TRandomCase {
  TRandomCase(std::mt19937& Random, int AWidth, int AHeight)
      : Width(AWidth), Height(AHeight), Origin(RandomOrigin(Random)),
        Device(Rect(Origin.X, Origin.Y, Origin.X + Width, Origin.Y + Height)), Figures(Random, Device, ClipRects),
        Clip(RandomClip(Figures, Device, ClipRects)) {}
  TRandomCase(const TRandomCase&) = delete;
  TRandomCase& operator=(const TRandomCase&) = delete;
  static TPoint RandomOrigin(std::mt19937& Random) {
    std::uniform_int_distribution<int> Shift(-8, 8);
    return Point(Shift(Random), Shift(Random));
  }

  const int Width, Height;
  const TPoint Origin;
  const TRect Device;
  std::vector<TRect> ClipRects;  // filled by RandomClip, read by Figures
  TRandomFigures Figures;
  const std::optional<TRegion> Clip;
};

// A 32-bit bitmap, written directly where it can be, and a 24-bit one only the engine
// draws on, with the same origin and clip.
struct TSameAsEngine {
  TBitmap Direct, Engine;
  TSameAsEngine(int Width, int Height, TPoint Origin, const std::optional<TRegion>& Clip) {
    for (TBitmap* B : {&Direct, &Engine}) {
      B->SetPixelFormat(B == &Direct ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
      B->SetSize(Width, Height);
      B->Canvas().SetOrigin(Origin);
      if (Clip) B->Canvas().SelectClipRgn(&*Clip);
    }
  }
  // Empty when every pixel is equal; else the device pixel where they first differ.
  std::string FirstDifference() {
    if (Direct.Image() == Engine.Image().convertToFormat(Direct.Image().format())) return "";
    for (int Y = 0; Y < Direct.Height(); ++Y)
      for (int X = 0; X < Direct.Width(); ++X)
        if (Direct.Pixel(X, Y) != Engine.Pixel(X, Y)) return "at " + std::to_string(X) + "," + std::to_string(Y);
    return "in the images' formats";
  }
};

// Random lines and outlines in every pen that is written directly and in two that are not,
// under origins, clip rectangles and clip regions; every tenth case on a large image, where
// long lines show how the steps add up.
TEST(PlatformThinLines, DirectLinesAndOutlinesEqualTheEngines) {
  std::mt19937 Random(5);
  const TColor Colours[] = {clRed, clBlue, clBlack};
  for (int Case = 0; Case < 600; ++Case) {
    const bool Large = Case % 10 == 9;
    TRandomCase Setup(Random, Large ? 1500 : 64, Large ? 700 : 48);
    TRandomFigures& Figures = Setup.Figures;
    const TPenSetting& Pen = PenSettings()[size_t(Case) % PenSettings().size()];
    std::vector<std::function<void(TCanvas&)>> Draw;
    for (int I = Figures.Between(4, 12); I > 0; --I) {
      const TColor Colour = Colours[Figures.Pick(3)];
      const int Kind = Figures.Pick(5);
      if (Kind < 2) {
        std::vector<TPoint> Line = {Figures.Any()};
        for (int J = Figures.Between(1, 4); J > 0; --J) Line.push_back(Figures.Next(Line.back()));
        Draw.push_back([&Pen, Colour, Line](TCanvas& C) {
          Pen.Select(C, Colour);
          C.MoveTo(Line[0].X, Line[0].Y);
          for (size_t J = 1; J < Line.size(); ++J) C.LineTo(Line[J].X, Line[J].Y);
        });
      } else if (Kind < 4) {
        Draw.push_back([&Pen, Colour, Outline = Figures.Polygon()](TCanvas& C) {
          Pen.Select(C, Colour);
          C.PolygonOutline(Outline);
        });
      } else {
        const TPoint A = Figures.Any(), B = Figures.Pick(2) ? Figures.Next(A) : Figures.Any();
        const TBrushStyle Fill = Figures.Pick(2) ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
        Draw.push_back([&Pen, Colour, A, B, Fill](TCanvas& C) {
          Pen.Select(C, Colour);
          C.Brush().SetColor(clLime);
          C.Brush().SetStyle(Fill);
          C.Rectangle(A.X, A.Y, B.X, B.Y);
        });
      }
    }
    TSameAsEngine Bitmaps(Setup.Width, Setup.Height, Setup.Origin, Setup.Clip);
    for (const auto& Figure : Draw)
      for (TBitmap* B : {&Bitmaps.Direct, &Bitmaps.Engine}) Figure(B->Canvas());
    ASSERT_EQ(Bitmaps.FirstDifference(), "") << "case " << Case << ", " << Pen.Name << " pen";
  }
}

// Thousands of slanted outlines, each compared with the engine's as soon as it is drawn, so
// that no later figure hides a wrong pixel; every twentieth case on a large image.
TEST(PlatformThinLines, DirectSlantedOutlinesEqualTheEngines) {
  std::mt19937 Random(11);
  const TColor Colours[] = {clRed, clBlue, clBlack};
  for (int Case = 0; Case < 2400; ++Case) {
    const bool Large = Case % 20 == 19;
    TRandomCase Setup(Random, Large ? 1500 : 120, Large ? 700 : 90);
    TRandomFigures& Figures = Setup.Figures;
    const TPenSetting& Pen = PenSettings()[size_t(Case) % PenSettings().size()];
    TSameAsEngine Bitmaps(Setup.Width, Setup.Height, Setup.Origin, Setup.Clip);
    for (int I = 0; I < 8; ++I) {
      const std::vector<TPoint> Outline = Figures.Outline(Figures.Pick(4) ? 60 : Setup.Height);
      const TColor Colour = Colours[Figures.Pick(3)];
      for (TBitmap* B : {&Bitmaps.Direct, &Bitmaps.Engine}) {
        Pen.Select(B->Canvas(), Colour);
        B->Canvas().PolygonOutline(Outline);
      }
      ASSERT_EQ(Bitmaps.FirstDifference(), "") << "case " << Case << ", figure " << I << ", " << Pen.Name
                                               << " pen, " << Outline.size() << " points from " << Outline[0].X
                                               << "," << Outline[0].Y;
    }
  }
}

}  // namespace
