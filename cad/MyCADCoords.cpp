// Page size and zoom (the control's pixel size is the page at the current zoom), the user
// orientation of reported points, and snapping to the grid and to the edges of shapes.

#include <cmath>
#include <cstdlib>
#include <utility>

#include "cad/BusyGuard.h"
#include "cad/MyCAD.h"
#include "cad/geometry.h"

namespace {

struct TPageSize {
  TPageStyle Style;
  uint32_t Width, Height;  // portrait, millimetres
};

constexpr TPageSize kPages[] = {
    {TPageStyle::A0, 841, 1189}, {TPageStyle::A1, 594, 841}, {TPageStyle::A2, 420, 594},
    {TPageStyle::A3, 297, 420},  {TPageStyle::A4, 210, 297}, {TPageStyle::A5, 148, 210},
    {TPageStyle::B3, 353, 500},  {TPageStyle::B4, 257, 364}, {TPageStyle::B5, 182, 257},
};

constexpr long double kMmPerInch = 25.4L;

// The smallest non-zero correction of the candidates (in their order), or 10000 for none.
int SmallestCorrection(std::initializer_list<int> Candidates) {
  int A = 10000;
  for (int C : Candidates)
    if (C != 0 && std::abs(C) < std::abs(A)) A = C;
  return A;
}

// Snaps V to the nearest multiple of Spacing when it is closer than SnapPixels. A spacing
// that is not a positive number has no multiples to snap to.
bool SnapToLattice(int& V, double Spacing, int SnapPixels) {
  if (!(Spacing > 0) || !std::isfinite(Spacing)) return false;
  const int K = RoundToInt(V / Spacing);
  if (!(SnapPixels > std::fabs(V - K * Spacing))) return false;
  V = RoundToInt(K * Spacing);
  return true;
}

}  // namespace

int TMyCAD::PageToPixels(uint32_t Millimetres, double Zoom) const {
  return RoundToInt(Millimetres * (long double)Zoom * PixelsPerInch() / kMmPerInch);
}

uint32_t TMyCAD::PixelsToPage(int Pixels) const {
  return uint32_t(std::max(0, RoundToInt(Pixels * kMmPerInch / (PixelsPerInch() * (long double)DeviceZoom()))));
}

bool TMyCAD::CanShowPage(uint32_t Width, uint32_t Height, double Zoom) const {
  if (!(Zoom > 0) || !std::isfinite(Zoom)) return false;
  if (Width == 0 || Height == 0 || Width > kMaxPageMillimetres || Height > kMaxPageMillimetres) return false;
  // PageToPixels saturates, so an overflowing side shows as a product far beyond the limit.
  const int W = PageToPixels(Width, Zoom * FDeviceScale), H = PageToPixels(Height, Zoom * FDeviceScale);
  if (!IsRectEmpty(FViewRect)) return W <= kMaxViewSidePixels && H <= kMaxViewSidePixels;
  return int64_t(W) * H <= kMaxBufferPixels;
}

void TMyCAD::StyledPageSize(TPageStyle Style, TPrinterOrientation Orientation, uint32_t& Width, uint32_t& Height) {
  for (const TPageSize& P : kPages)
    if (P.Style == Style) {
      Width = P.Width;
      Height = P.Height;
    }
  if (Orientation == TPrinterOrientation::poLandscape) std::swap(Width, Height);
}

TPageSetup TMyCAD::PageSetup() const { return {FPageStyle, FPageWidth, FPageHeight, FPageOrientation, FZoom}; }

bool TMyCAD::CanSetPageSetup(const TPageSetup& Value) const {
  uint32_t W = Value.Width, H = Value.Height;
  // Only a standard style is turned: the setup gives a custom page as it lies.
  if (Value.Style != TPageStyle::CustomerPage) StyledPageSize(Value.Style, Value.Orientation, W, H);
  return CanShowPage(W, H, Value.Zoom);
}

bool TMyCAD::SetPageSetup(const TPageSetup& Value) {
  if (!CanSetPageSetup(Value)) return false;
  uint32_t W = Value.Width, H = Value.Height;
  if (Value.Style != TPageStyle::CustomerPage) StyledPageSize(Value.Style, Value.Orientation, W, H);
  StorePage(Value.Style, W, H, Value.Orientation, Value.Zoom);
  return true;
}

void TMyCAD::StorePage(TPageStyle Style, uint32_t Width, uint32_t Height, TPrinterOrientation Orientation,
                       double Zoom) {
  TBusyGuard Guard(FBusy);
  if (Zoom != FZoom) {
    FLastZoom = FZoom;
    FZoom = Zoom;
    FShapeIndex.MarkStale();
  }
  FPageStyle = Style;
  FPageWidth = Width;
  FPageHeight = Height;
  FPageOrientation = Orientation;
  SetControlSize(PageToPixels(FPageWidth, DeviceZoom()), PageToPixels(FPageHeight, DeviceZoom()));
}

void TMyCAD::SetZoom(double Value) {
  if (Value == FZoom || !CanSetZoom(Value)) return;
  StorePage(FPageStyle, FPageWidth, FPageHeight, FPageOrientation, Value);
}

void TMyCAD::SetPageStyle(TPageStyle Value) {
  uint32_t W = FPageWidth, H = FPageHeight;
  StyledPageSize(Value, FPageOrientation, W, H);
  if (CanShowPage(W, H, FZoom)) StorePage(Value, W, H, FPageOrientation, FZoom);
}

// The other side keeps its pixels: before the host first sizes the control it has none.
void TMyCAD::SetPageWidth(uint32_t Value) {
  if (!CanShowPage(Value, FPageHeight, FZoom)) return;
  TBusyGuard Guard(FBusy);
  FPageWidth = Value;
  SetControlSize(PageToPixels(Value, DeviceZoom()), FHeight);
  FPageStyle = PageStyleOf(FPageWidth, FPageHeight);
}

void TMyCAD::SetPageHeight(uint32_t Value) {
  if (!CanShowPage(FPageWidth, Value, FZoom)) return;
  TBusyGuard Guard(FBusy);
  FPageHeight = Value;
  SetControlSize(FWidth, PageToPixels(Value, DeviceZoom()));
  FPageStyle = PageStyleOf(FPageWidth, FPageHeight);
}

// The current style again in the new orientation.
void TMyCAD::SetPageOrientation(TPrinterOrientation Value) {
  if (Value == FPageOrientation) return;
  uint32_t W = FPageWidth, H = FPageHeight;
  StyledPageSize(FPageStyle, Value, W, H);
  if (CanShowPage(W, H, FZoom)) StorePage(FPageStyle, W, H, Value, FZoom);
}

TPageStyle TMyCAD::PageStyleOf(uint32_t W, uint32_t H) const {
  if (FPageOrientation == TPrinterOrientation::poLandscape) std::swap(W, H);
  for (const TPageSize& P : kPages)
    if (P.Width == W && P.Height == H) return P.Style;
  return TPageStyle::CustomerPage;
}

// The size must give a page the control can show, in the whole millimetres Resize takes.
void TMyCAD::SetSize(int Width, int Height) {
  Width = std::max(0, Width);
  Height = std::max(0, Height);
  if (!CanShowPage(PixelsToPage(Width), PixelsToPage(Height), FZoom)) return;
  SetControlSize(Width, Height);
}

// Every size change reaches Resize, as the toolkit would report it; the size setters above
// hold the busy flag so that their own changes do not come back here.
void TMyCAD::SetControlSize(int Width, int Height) {
  if (Width == FWidth && Height == FHeight) return;
  FWidth = Width;
  FHeight = Height;
  FBufferRect = BufferFor(FViewRect);
  FSite->Resized(Width, Height, FBufferRect);
  Invalidate();
  Resize();
}

// A host that sizes the control gets the nearest size in whole millimetres of page. Both
// sides change in one step: one at a time, a page turned from wide to tall would pass
// through a square one too large to show.
void TMyCAD::Resize() {
  if (FBusy) return;
  const uint32_t W = PixelsToPage(FWidth), H = PixelsToPage(FHeight);
  if (CanShowPage(W, H, FZoom)) StorePage(PageStyleOf(W, H), W, H, FPageOrientation, FZoom);
}

TPoint TMyCAD::ToUserXY(const TPoint& P) const {
  switch (FXYMode) {
    case TXYMode::Mode1: return Point(P.X, FHeight - P.Y);
    case TXYMode::Mode2: return Point(FWidth - P.X, FHeight - P.Y);
    case TXYMode::Mode3: return Point(FWidth - P.X, P.Y);
    default: return P;
  }
}

void TMyCAD::ShowXY(int X, int Y) {
  if (!FLabelXY) return;
  const TPoint U = ToUserXY(Point(X, Y));
  // Appended piece by piece: GCC 12 wrongly warns of overlapping copies on "(" + string.
  std::string Caption = "(";
  Caption += std::to_string(U.X);
  Caption += ',';
  Caption += std::to_string(U.Y);
  Caption += ')';
  FLabelXY->SetCaption(Caption);
}

void TMyCAD::ShowValue(const std::string& Text) {
  if (FLabelValue) FLabelValue->SetCaption(Text);
}

bool TMyCAD::SnapPoint(int& X, int& Y) {
  bool Snapped = false;
  if (FSnap) {
    const int Reach = DevicePixels(FSnapPixels);
    Snapped = SnapToLattice(X, FGridOperation.GridWidth() * FDeviceScale, Reach);
    Snapped = SnapToLattice(Y, FGridOperation.GridHeight() * FDeviceScale, Reach) || Snapped;
  }
  if (Snapped || !FSnapShape) return Snapped;

  // The factors 0.8 and 1.2 widen the band along an edge; they scale absolute coordinates.
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
  bool FoundX = false, FoundY = false;
  const float SP = DevicePixels(FSnapPixels);
  for (const auto& S : FShapes) {
    if (S->HasParent() || S.get() == FCurShape || S->PointCount() == 0) continue;
    const TMyShapeRect R = ShapesScreenBounds({S.get()}, 0);
    const bool InRows = 0.8f * R.MinY < Y && Y < 1.2f * R.MaxY;
    const bool InColumns = 0.8f * R.MinX < X && X < 1.2f * R.MaxX;
    auto Near = [SP](int V, float Edge) { return Edge - SP < V && V < Edge + SP; };
    if (InRows && Near(X, R.MinX)) Left = RoundToInt(X - R.MinX), FoundX = true;
    if (InRows && Near(X, R.MaxX)) Right = RoundToInt(X - R.MaxX), FoundX = true;
    if (InColumns && Near(Y, R.MinY)) Top = RoundToInt(Y - R.MinY), FoundY = true;
    if (InColumns && Near(Y, R.MaxY)) Bottom = RoundToInt(Y - R.MaxY), FoundY = true;
  }
  const int A = FoundX ? SmallestCorrection({Left, Right}) : 10000;
  const int B = FoundY ? SmallestCorrection({Top, Bottom}) : 10000;
  if (A != 10000) X -= A;
  if (B != 10000) Y -= B;
  return FoundX || FoundY;
}

void TMyCAD::SnapRect(const TRect& R, int& X, int& Y) {
  const TPoint Corners[] = {{R.Left, R.Top}, {R.Left, R.Bottom}, {R.Right, R.Top}, {R.Right, R.Bottom}};
  int DX[4] = {}, DY[4] = {};
  for (int I = 0; I < 4; ++I) {
    TPoint P = Corners[I];
    if (!SnapPoint(P.X, P.Y)) continue;
    DX[I] = Corners[I].X - P.X;
    DY[I] = Corners[I].Y - P.Y;
  }
  const int A = SmallestCorrection({DX[0], DX[1], DX[2], DX[3]});
  const int B = SmallestCorrection({DY[0], DY[1], DY[2], DY[3]});
  if (A != 10000) X -= A;
  if (B != 10000) Y -= B;
}
