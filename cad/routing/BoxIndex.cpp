/*
 * Answers point, ray and area queries by testing only the boxes listed in the grid cells a query
 * touches. Build must run before any query: it copies the boxes, sizes the grid and fills FStarts
 * and FItems, which are read together. Filing and asking use the same CellX and CellY, so a box
 * and a point inside it always share a cell, even beyond the area.
 */
#include "cad/routing/BoxIndex.h"

#include <algorithm>
#include <cmath>

int TBoxIndex::CellX(double X) const {
  // Positions outside the area fall into the border cells: with Left 0, cells of 64 and 10
  // columns, -5 goes to column 0 and 700 to column 9.
  return std::clamp(int(std::floor((X - FArea.Left) / FCellSize)), 0, FCols - 1);
}

int TBoxIndex::CellY(double Y) const {
  return std::clamp(int(std::floor((Y - FArea.Top) / FCellSize)), 0, FRows - 1);
}

void TBoxIndex::Build(const std::vector<TRouteBox>& Boxes, const TRouteBox& Area) {
  FBoxes = Boxes;
  FArea = Area;
  // About two boxes per cell keeps point queries at a handful of tests; the cell count
  // stays linear in the boxes.
  const double W = std::max(1.0, Area.Right - Area.Left), H = std::max(1.0, Area.Bottom - Area.Top);
  const double Cells = std::max<double>(1, double(Boxes.size()) / 2);
  // For 200 boxes on 1000 x 1000 this gives 100 cells of side 100. The least side of 16 limits the
  // grid when many boxes crowd a small area.
  FCellSize = std::max(16.0, std::sqrt(W * H / Cells));
  FCols = std::max(1, int(std::ceil(W / FCellSize)));
  FRows = std::max(1, int(std::ceil(H / FCellSize)));
  FStarts.assign(size_t(FCols) * size_t(FRows) + 1, 0);
  const auto Span = [&](const TRouteBox& B, auto&& F) {
    const int X0 = CellX(B.Left), X1 = CellX(B.Right), Y0 = CellY(B.Top), Y1 = CellY(B.Bottom);
    for (int Y = Y0; Y <= Y1; ++Y)
      for (int X = X0; X <= X1; ++X) F(Cell(X, Y));
  };
  // Counts go one entry up so that the running sum turns them into starts: cells with 2, 0 and 3
  // boxes give 0, 2, 0, 3 and then 0, 2, 2, 5.
  for (const TRouteBox& B : FBoxes) Span(B, [&](int C) { ++FStarts[size_t(C) + 1]; });
  for (size_t C = 1; C < FStarts.size(); ++C) FStarts[C] += FStarts[C - 1];
  FItems.assign(size_t(FStarts.back()), 0);
  // Fill holds the next free place of each cell, leaving FStarts intact while the items are
  // written.
  std::vector<int> Fill(FStarts.begin(), FStarts.end() - 1);
  for (int I = 0; I < int(FBoxes.size()); ++I) Span(FBoxes[size_t(I)], [&](int C) { FItems[size_t(Fill[size_t(C)]++)] = I; });
}

bool TBoxIndex::Blocked(const TRoutePoint& P) const {
  const int C = Cell(CellX(P.X), CellY(P.Y));
  for (int I = FStarts[size_t(C)]; I < FStarts[size_t(C) + 1]; ++I)
    if (FBoxes[size_t(FItems[size_t(I)])].HoldsStrictly(P)) return true;
  return false;
}

// Walks the cells along the ray; a hit found in a cell is final once the walk has passed
// no cell beyond it, since every box is listed in each cell it covers.
double TBoxIndex::RayEnd(const TRoutePoint& P, TRouteDir D) const {
  const bool Horz = IsHorizontal(D);
  const double Sign = Horz ? StepX(D) : StepY(D);
  const double Along = Horz ? P.X : P.Y, Across = Horz ? P.Y : P.X;
  double Best = Sign > 0 ? (Horz ? FArea.Right : FArea.Bottom) : (Horz ? FArea.Left : FArea.Top);
  // A point already past the area's border gets a ray of no length.
  if (Sign > 0 ? Best < Along : Best > Along) Best = Along;
  const int Fixed = Horz ? CellY(Across) : CellX(Across);
  int C = Horz ? CellX(Along) : CellY(Along);
  const int Last = Horz ? CellX(Best) : CellY(Best);
  const int Step = Sign > 0 ? 1 : -1;
  for (;; C += Step) {
    const int Id = Horz ? Cell(C, Fixed) : Cell(Fixed, C);
    for (int I = FStarts[size_t(Id)]; I < FStarts[size_t(Id) + 1]; ++I) {
      const TRouteBox& B = FBoxes[size_t(FItems[size_t(I)])];
      const double Lo = Horz ? B.Top : B.Left, Hi = Horz ? B.Bottom : B.Right;
      // A ray along a box's edge is not stopped, as only the interior counts.
      if (!(Lo < Across && Across < Hi)) continue;
      const double Near = Sign > 0 ? (Horz ? B.Left : B.Top) : (Horz ? B.Right : B.Bottom);
      const double Far = Sign > 0 ? (Horz ? B.Right : B.Bottom) : (Horz ? B.Left : B.Top);
      // Boxes behind the point (or holding it) do not stop the ray ahead.
      if (Sign > 0 ? Far <= Along : Far >= Along) continue;
      // A box that begins behind the point but reaches past it stops the ray at once: going right
      // from 50, a box from 40 to 60 gives max(40, 50) = 50.
      const double Hit = Sign > 0 ? std::max(Near, Along) : std::min(Near, Along);
      if (Sign > 0 ? Hit < Best : Hit > Best) Best = Hit;
    }
    const double CellEdge = Horz ? FArea.Left + (C + (Sign > 0 ? 1 : 0)) * FCellSize
                                 : FArea.Top + (C + (Sign > 0 ? 1 : 0)) * FCellSize;
    // Hits in later cells lie at or beyond this edge, so a stop before it cannot be bettered.
    if (C == Last || (Sign > 0 ? Best <= CellEdge : Best >= CellEdge)) break;
  }
  return Best;
}

void TBoxIndex::ForEachMeeting(const TRouteBox& R, const std::function<void(int)>& Visit) const {
  const int X0 = CellX(R.Left), X1 = CellX(R.Right), Y0 = CellY(R.Top), Y1 = CellY(R.Bottom);
  for (int Y = Y0; Y <= Y1; ++Y)
    for (int X = X0; X <= X1; ++X) {
      const int C = Cell(X, Y);
      for (int I = FStarts[size_t(C)]; I < FStarts[size_t(C) + 1]; ++I) {
        const TRouteBox& B = FBoxes[size_t(FItems[size_t(I)])];
        // Sharing a cell does not mean meeting, hence the test; touching edges count here. A box
        // is reported once for each cell it shares with R.
        if (B.Left <= R.Right && R.Left <= B.Right && B.Top <= R.Bottom && R.Top <= B.Bottom) Visit(FItems[size_t(I)]);
      }
    }
}
