#include "cad/platform/CoverageFill.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "cad/platform/CanvasState.h"

namespace {

// The cell buffer's limits: beyond them the engine fills, and no large buffer is kept.
constexpr int64_t MaxCells = int64_t(1) << 21;
constexpr int64_t MaxSide = 8192;
// A whole pixel's share in the running sum.
constexpr int32_t One = 1 << 16;

int SignOf(int64_t V) { return (V > 0) - (V < 0); }

// The cells an edge changed in one row: Lo <= x <= Hi.
struct TTouched {
  int Lo = INT_MAX, Hi = INT_MIN;
  bool Empty() const { return Lo > Hi; }
  void Add(int From, int To) { Lo = std::min(Lo, From), Hi = std::max(Hi, To); }
};

// Adds the signed area the edge from (X0, Y0) to (X1, Y1) sweeps to the cells of the rows
// RowFrom <= y < RowTo (cell coordinates: cell (x, y) is the square [x, x + 1) x [y, y + 1)).
// What an edge leaves to the right of a cell is carried by the running sum, so each cell
// receives only the change of coverage at it. Touched holds two ranges per row, one for the
// edges going down and one for those going up (the polygon's two sides): between and beyond
// them the running sum stays as it is.
void AddEdge(float* Cells, int Stride, TTouched* Touched, int RowFrom, int RowTo, float X0, float Y0, float X1,
             float Y1) {
  if (Y0 == Y1) return;
  float Dir = 1;
  if (Y0 > Y1) {
    std::swap(X0, X1);
    std::swap(Y0, Y1);
    Dir = -1;
  }
  const float DXDY = (X1 - X0) / (Y1 - Y0);
  const int YFrom = std::max(int(std::floor(Y0)), RowFrom), YTo = std::min(int(std::ceil(Y1)), RowTo);
  float X = X0 + (std::max(float(YFrom), Y0) - Y0) * DXDY;
  for (int Y = YFrom; Y < YTo; ++Y) {
    float* Row = Cells + size_t(Y - RowFrom) * size_t(Stride);
    const float DY = std::min(float(Y + 1), Y1) - std::max(float(Y), Y0);
    const float XNext = X + DXDY * DY;
    const float D = DY * Dir;
    const float L = std::min(X, XNext), R = std::max(X, XNext);
    const int LI = int(std::floor(L)), RI = int(std::ceil(R));
    Touched[2 * (Y - RowFrom) + (Dir > 0)].Add(LI, std::max(RI, LI + 1));
    if (RI <= LI + 1) {
      // Within one cell: the part left of the edge's middle stays in it.
      const float Mid = 0.5f * (X + XNext) - float(LI);
      Row[LI] += D - D * Mid;
      Row[LI + 1] += D * Mid;
    } else {
      // Across several cells: the triangle in the first, a strip of 1 / (R - L) per cell
      // between, the last triangle's complement in the last.
      const float S = 1 / (R - L);
      const float LF = L - float(LI);
      const float A0 = 0.5f * S * (1 - LF) * (1 - LF);
      const float RF = R - float(RI) + 1;
      const float AM = 0.5f * S * RF * RF;
      Row[LI] += D * A0;
      if (RI == LI + 2) {
        Row[LI + 1] += D * (1 - A0 - AM);
      } else {
        const float A1 = S * (1.5f - LF);
        Row[LI + 1] += D * (A1 - A0);
        for (int K = LI + 2; K < RI - 1; ++K) Row[K] += D * S;
        const float A2 = A1 + float(RI - LI - 3) * S;
        Row[RI - 1] += D * (1 - A2 - AM);
      }
      Row[RI] += D * AM;
    }
    X = XNext;
  }
}

}  // namespace

bool CrossesEachRowTwice(const TPoint* Points, int Count) {
  int Flips = 0, First = 0, Last = 0;
  for (int I = 0; I < Count; ++I) {
    const int Sign = SignOf(int64_t(Points[(I + 1) % Count].Y) - Points[I].Y);
    if (Sign == 0) continue;
    if (Last != 0 && Sign != Last) ++Flips;
    if (First == 0) First = Sign;
    Last = Sign;
  }
  return First != 0 && Flips + (Last != First) == 2;
}

bool FillSmoothedPolygon(const TImageRows& Rows, const std::vector<QRect>& Clip, TPoint Origin, const TPoint* Points,
                         int Count, QRgb Color) {
  if (Count < 3) return false;
  int64_t MinX = Points[0].X, MaxX = MinX, MinY = Points[0].Y, MaxY = MinY;
  for (int I = 1; I < Count; ++I) {
    MinX = std::min<int64_t>(MinX, Points[I].X), MaxX = std::max<int64_t>(MaxX, Points[I].X);
    MinY = std::min<int64_t>(MinY, Points[I].Y), MaxY = std::max<int64_t>(MaxY, Points[I].Y);
  }
  // Cell (0, 0) is drawing pixel (MinX - 1, MinY - 1), so that every touched cell lies inside.
  const int64_t Width = MaxX - MinX + 3, Height = MaxY - MinY + 3;
  if (Width > MaxSide || Height > MaxSide) return false;
  // Only the rows the clip holds are summed: each row's shares come from the edges in it.
  int64_t Top = INT64_MAX, Bottom = INT64_MIN;
  for (const QRect& C : Clip) Top = std::min<int64_t>(Top, C.top()), Bottom = std::max<int64_t>(Bottom, C.bottom());
  const int64_t CellTop = MinY - 1 - Origin.Y;  // the device row of cell row 0
  const int64_t RowFrom = std::max<int64_t>(0, Top - CellTop), RowTo = std::min(Height, Bottom - CellTop + 1);
  const int Stride = int(Width) + 1;
  if (RowTo - RowFrom > 0 && (RowTo - RowFrom) * Stride > MaxCells) return false;
  if (!CrossesEachRowTwice(Points, Count)) return false;
  if (RowFrom >= RowTo) return true;
  const size_t RowCount = size_t(RowTo - RowFrom);
  // Kept zero between fills: each row's touched cells are cleared once used.
  thread_local std::vector<float> KeptCells;
  if (KeptCells.size() < RowCount * size_t(Stride)) KeptCells.assign(RowCount * size_t(Stride), 0.0f);
  float* const Cells = KeptCells.data();
  thread_local std::vector<TTouched> KeptTouched;
  KeptTouched.assign(2 * RowCount, TTouched{});
  TTouched* const Touched = KeptTouched.data();
  const auto CellX = [&](int X) { return float(X - MinX) + 1.5f; };
  const auto CellY = [&](int Y) { return float(Y - MinY) + 1.5f; };
  for (int I = 0; I < Count; ++I) {
    const TPoint A = Points[I], B = Points[(I + 1) % Count];
    AddEdge(Cells, Stride, Touched, int(RowFrom), int(RowTo), CellX(A.X), CellY(A.Y), CellX(B.X), CellY(B.Y));
  }
  const int64_t CellLeft = MinX - 1 - Origin.X;  // the device column of cell column 0
  thread_local std::vector<uint8_t> KeptShares;
  KeptShares.resize(size_t(Stride));
  uint8_t* const Shares = KeptShares.data();
  for (size_t R = 0; R < RowCount; ++R) {
    float* const Row = Cells + R * size_t(Stride);
    // The row's touched cells in one or two ranges, left to right; between and beyond them
    // the running sum stays as it is.
    TTouched First = Touched[2 * R], Second = Touched[2 * R + 1];
    if (First.Empty() || (!Second.Empty() && Second.Lo < First.Lo)) std::swap(First, Second);
    if (First.Empty()) continue;
    if (!Second.Empty() && Second.Lo <= First.Hi + 1) {
      First.Add(Second.Lo, Second.Hi);
      Second = TTouched{};
    }
    // Summed in fixed point: an integer sum does not wait on the float adder each cell.
    int32_t Sum = 0;
    const auto ShareOf = [&Sum] { return uint8_t((std::min(std::abs(Sum), One) * 255 + One / 2) >> 16); };
    const auto SumOver = [&](const TTouched& T) {
      for (int K = T.Lo; K <= T.Hi; ++K) {
        Sum += int32_t(Row[K] * float(One));
        Row[K] = 0;
        Shares[K] = ShareOf();
      }
      return ShareOf();
    };
    const uint8_t Between = SumOver(First);
    const uint8_t After = Second.Empty() ? Between : SumOver(Second);
    const int64_t Y = CellTop + int64_t(RowFrom) + int64_t(R);
    QRgb* const Pixels = Rows.Row(int(Y));
    // Sets the cells From <= x < To, each by its own share or, when Share is given, by it.
    const auto Put = [&](int64_t From, int64_t To, int Share) {
      for (int64_t K = From; K < To; ++K) {
        const uint8_t S = Share < 0 ? Shares[K] : uint8_t(Share);
        QRgb& Pixel = Pixels[CellLeft + K];
        if (S == 255) Pixel = Color;
        else if (S != 0) Pixel = BlendOver(Color, Pixel, S);
      }
    };
    for (const QRect& C : Clip) {
      if (Y < C.top() || Y > C.bottom()) continue;
      const int64_t From = std::max<int64_t>(C.left() - CellLeft, 0), To = std::min(C.right() - CellLeft + 1, Width);
      const auto Part = [&](int64_t Lo, int64_t Hi, int Share) {
        const int64_t L = std::max(Lo, From), H = std::min(Hi, To);
        if (L >= H) return;
        if (Share == 255) std::fill(Pixels + CellLeft + L, Pixels + CellLeft + H, Color);
        else if (Share != 0) Put(L, H, Share);
      };
      Part(First.Lo, First.Hi + 1, -1);
      if (Second.Empty()) {
        Part(First.Hi + 1, Width, After);
      } else {
        Part(First.Hi + 1, Second.Lo, Between);
        Part(Second.Lo, Second.Hi + 1, -1);
        Part(Second.Hi + 1, Width, After);
      }
    }
  }
  return true;
}
