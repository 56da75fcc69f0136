/*
 * Lets a chain of vertices be ended, edited and, for the polygon, closed, painted, hit-tested and
 * measured. The polygon code relies on the last stored vertex repeating the first: completion sets
 * this up, and dragging or removing the first corner restores it. Painting and hit tests work on
 * device vertices, while the area is measured on the logical ones by counting pixels in off-screen
 * rasters. Connection points are derived from the outline and are rebuilt after a drag only if
 * they still matched it beforehand.
 */
#include "cad/shapes/PolyLine.h"

#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/TextFormat.h"

namespace {

// The area count draws the polygon into two 8-bit rasters of its size; beyond this many
// pixels it draws a scaled-down copy instead, so a huge polygon costs bounded memory.
constexpr long double kAreaPixelBudget = 2048.0L * 2048.0L;

bool Near(const TMyPoint& Vertex, const TPoint& Pt, int Reach) {
  // Reach is measured per axis and excluded, so the zone is a square: with Reach 5, an offset of
  // (4, 4) counts and (5, 0) does not.
  return std::fabs((long double)Vertex.X - Pt.X) < Reach && std::fabs((long double)Vertex.Y - Pt.Y) < Reach;
}

void PaintSolidPolygon(TBitmap& Raster, const std::vector<TPoint>& Points, TColor Color) {
  TCanvas& C = Raster.Canvas();
  C.Pen().SetMode(TPenMode::pmCopy);
  C.Pen().SetColor(Color);
  C.Brush().SetColor(Color);
  C.Brush().SetStyle(TBrushStyle::bsSolid);
  C.Polygon(Points);
  // Finishes pending drawing, because CoveredPixels goes on to read the pixel rows directly.
  C.Flush();
}

// The pixels of a W x H raster that the polygon fills or outlines: it is drawn black on one
// white raster and red on another, and only what it covers can differ between the two.
int64_t CoveredPixels(const std::vector<TPoint>& Points, int W, int H) {
  // A polygon with no width or height has no raster to draw in and counts as zero.
  if (W <= 0 || H <= 0) return 0;
  TBitmap Rasters[2];
  const TColor Colors[2] = {clBlack, clRed};
  for (int I = 0; I < 2; ++I) {
    Rasters[I].SetPixelFormat(TPixelFormat::pf8bit);
    Rasters[I].SetSize(W, H);
    TCanvas& C = Rasters[I].Canvas();
    C.Brush().SetColor(clWhite);
    C.Brush().SetStyle(TBrushStyle::bsSolid);
    C.FillRect(Rect(0, 0, W, H));
    PaintSolidPolygon(Rasters[I], Points, Colors[I]);
  }
  int64_t Count = 0;
  for (int Y = 0; Y < H; ++Y) {
    const uint8_t* A = Rasters[0].ScanLine(Y);
    const uint8_t* B = Rasters[1].ScanLine(Y);
    // At 8 bits a pixel is one byte, so each differing byte is one covered pixel; the white
    // background is equal in both rasters and adds nothing.
    for (int X = 0; X < W; ++X) Count += A[X] != B[X];
  }
  return Count;
}

}  // namespace

TMyPolyLine::TMyPolyLine(TMyCAD* ACAD) : TMyLine(ACAD) { FArrowStyle = TArrowStyle::ANone; }

bool TMyPolyLine::CreationComplete(TMouseButton, const TPoint&) {
  const int N = PointCount();
  // Two vertices never end the chain, even when equal, so dropping the repeated one leaves at
  // least two.
  if (N <= 2 || GetScreenPoint(N - 1) != GetScreenPoint(N - 2)) return false;
  FPoints.pop_back();
  return true;
}

int TMyPolyLine::RemovalCode(int Index) const { return PointCount() <= 2 ? -8 : Index; }

void TMyPolyLine::RemoveVertex(int Index) { DeleteArrayPoint(Index, FPoints); }

void TMyPolyLine::InsertVertex(int Index, const TMyPoint& P) { InsertArrayPoint(P, Index, FPoints); }

void TMyPolygon::DrawHotPoints(TCanvas& Canvas) {
  if (!FCAD->HotShow()) return;
  for (int I = 0; I + 1 < PointCount(); ++I) DrawHandle(Canvas, GetScreenPoint(I));
  Canvas.Brush().SetColor(TColor(0x00FFFF));
  DrawInfoHandle(Canvas, ToScreen(FInfoPos));
}

bool TMyPolygon::CreationComplete(TMouseButton, const TPoint& Pt) {
  const int N = PointCount();
  if (N <= 2) return false;
  const int Reach = FCAD->HotReach();
  if (!Near(GetScreenPoint(0), Pt, Reach) && !Near(GetScreenPoint(N - 2), Pt, Reach)) return false;
  // Overwrites the vertex just added instead of appending: A, B, C and a second click near C
  // become A, B, C, A. The link points below need this closing vertex for the middle of the last
  // side.
  FPoints.back() = FPoints.front();
  if (FCAD->SideLinkPoints() && FLinkPoints.empty()) FLinkPoints = OutlineLinkPoints();
  return true;
}

TArrMyPoint TMyPolygon::OutlineLinkPoints() const {
  TArrMyPoint R;
  for (int I = 0; I + 1 < PointCount(); ++I) {
    const TMyPoint A = FPoints[size_t(I)], B = FPoints[size_t(I + 1)];
    R.push_back(A);
    R.push_back(TMyPoint{float(A.X + ((long double)B.X - A.X) / 2), float(A.Y + ((long double)B.Y - A.Y) / 2)});
  }
  return R;
}

bool TMyPolygon::HasOutlineLinks() const { return !FLinkPoints.empty() && FLinkPoints == OutlineLinkPoints(); }

// The centre stays where it was: the polygon's pivot does not follow a single corner.
void TMyPolygon::DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) {
  const int N = PointCount();
  if (FHotIndex < 0 || FHotIndex >= N) return;
  const double DX = double(ToPt.X) - FromPt.X, DY = double(ToPt.Y) - FromPt.Y;
  // Has to be asked before the corner moves; afterwards the stored points would no longer match
  // the new outline and would stay behind.
  const bool Follow = HasOutlineLinks();
  OffsetPoint(FHotIndex, DX, DY);
  if (FHotIndex == 0) OffsetPoint(N - 1, DX, DY);
  if (FHotIndex == N - 1) OffsetPoint(0, DX, DY);
  if (Follow) FLinkPoints = OutlineLinkPoints();
}

void TMyPolygon::DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) {
  const int N = PointCount();
  if (FHotIndex < 0 || FHotIndex >= N) return;
  const int DX = ToPt.X - FromPt.X, DY = ToPt.Y - FromPt.Y;
  DrawMovedNodeEdges(Canvas, FHotIndex, DX, DY);
  if (FHotIndex == 0) DrawMovedNodeEdges(Canvas, N - 1, DX, DY);
  if (FHotIndex == N - 1) DrawMovedNodeEdges(Canvas, 0, DX, DY);
}

void TMyPolygon::Paint(TCanvas& Canvas) {
  ApplyPenBrush(Canvas);
  thread_local std::vector<TPoint> Outline;
  ScreenOutline(Outline);
  PaintPolygon(Canvas, Outline, true);
  DrawInfo(Canvas);
}

void TMyPolygon::ScreenOutline(std::vector<TPoint>& Points) const {
  Points.clear();
  for (int I = 0; I < PointCount(); ++I) Points.push_back(ScreenNode(I));
}

bool TMyPolygon::FilledOutline(std::vector<TPoint>& Points) const {
  // A derived class may paint a different outline, so it gets false and Points is left untouched.
  if (typeid(*this) != typeid(TMyPolygon)) return false;
  ScreenOutline(Points);
  return true;
}

bool TMyPolygon::ContainsPoint(TCanvas&, const TPoint& Pt) {
  std::vector<TPoint> Outline;
  for (int I = 0; I < PointCount(); ++I) Outline.push_back(ScreenNode(I));
  return TRegion::FromPolygon(Outline, TPolyFillMode::ALTERNATE).PtInRegion(Pt.X, Pt.Y);
}

// The logical vertices are counted as pixels in a raster that starts at their top-left
// corner; the outline's right and bottom pixels fall outside it.
void TMyPolygon::GetInfoText(std::string& Text) {
  const TMyPoint Origin = GetTopLeft();
  const long double W = RoundToInt64(BoundsWidth()), H = RoundToInt64(BoundsHeight());
  // Both sides shrink by the same factor: 4096 x 4096 is four times the budget, so Scale is 0.5
  // and the raster 2048 x 2048.
  const long double Scale = W * H > kAreaPixelBudget ? std::sqrt(kAreaPixelBudget / (W * H)) : 1;
  std::vector<TPoint> Points;
  for (const TMyPoint& P : FPoints)
    Points.push_back(TPoint{RoundToInt(((long double)P.X - Origin.X) * Scale),
                            RoundToInt(((long double)P.Y - Origin.Y) * Scale)});
  const int64_t Count = CoveredPixels(Points, RoundToInt(W * Scale), RoundToInt(H * Scale));
  // The count shrank with the square of Scale, so at 0.5 each counted pixel stands for four.
  Text = FormatArea(Count / (Scale * Scale), FCAD->Ratio(), FCAD->PixelsPerInch(), FCAD->TheUNIT());
  SetInfo(Text);
}

int TMyPolygon::RemovalCode(int Index) const {
  // Four stored vertices are a triangle and its closing copy, which cannot lose a corner; a
  // four-cornered polygon stores five and can.
  if (PointCount() <= 4) return -8;
  return Index == PointCount() - 1 ? -7 : Index;
}

void TMyPolygon::RemoveVertex(int Index) {
  TMyPolyLine::RemoveVertex(Index);
  // The closing vertex still repeats the removed corner: A, B, C, D, A without its first is B, C,
  // D, A, and this makes it B, C, D, B.
  if (Index == 0 && !FPoints.empty()) FPoints.back() = FPoints.front();
}
