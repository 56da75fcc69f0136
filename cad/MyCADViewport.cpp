// Buffers of the part a view shows: with a view rectangle, the control's off-screen buffer
// and its site's screen hold that part and a margin around it, so that memory and the first
// paint after a zoom follow the view rather than the page.

#include <algorithm>
#include <vector>

#include "cad/MyCAD.h"

namespace {

bool Holds(const TRect& Outer, const TRect& Inner) {
  return Outer.Left <= Inner.Left && Inner.Right <= Outer.Right && Outer.Top <= Inner.Top &&
         Inner.Bottom <= Outer.Bottom;
}

// The parts of A outside B, as up to four bands.
std::vector<TRect> Outside(const TRect& A, const TRect& B) {
  TRect Common;
  if (!IntersectRect(Common, A, B)) return {A};
  std::vector<TRect> Parts = {Rect(A.Left, A.Top, A.Right, Common.Top), Rect(A.Left, Common.Bottom, A.Right, A.Bottom),
                              Rect(A.Left, Common.Top, Common.Left, Common.Bottom),
                              Rect(Common.Right, Common.Top, A.Right, Common.Bottom)};
  std::erase_if(Parts, [](const TRect& R) { return IsRectEmpty(R); });
  return Parts;
}

}  // namespace

// Half a view on each side: scrolling by less than that in any direction moves nothing.
TRect TMyCAD::BufferFor(const TRect& View) const {
  const TRect Whole = Rect(0, 0, FWidth, FHeight);
  if (IsRectEmpty(View)) return Whole;
  const TRect Grown = Rect(View.Left - View.Width() / 2, View.Top - View.Height() / 2, View.Right + View.Width() / 2,
                           View.Bottom + View.Height() / 2);
  TRect Held;
  IntersectRect(Held, Grown, Whole);
  return Held;
}

void TMyCAD::SetViewRect(const TRect& R) {
  const bool WasShownWhole = IsRectEmpty(FViewRect);
  FViewRect = IsRectEmpty(R) ? TRect{} : R;
  if (IsRectEmpty(FViewRect)) {
    if (!WasShownWhole) MoveBuffers(BufferFor(FViewRect));
    return;
  }
  TRect Shown;
  if (!IntersectRect(Shown, FViewRect, Rect(0, 0, FWidth, FHeight))) return;
  // The buffers stay where they are while they hold all that shows and no more than a view
  // grown by its margins; a view that has just started holds far less than the whole control.
  const bool Snug = FBufferRect.Width() <= 2 * FViewRect.Width() && FBufferRect.Height() <= 2 * FViewRect.Height();
  if (Holds(FBufferRect, Shown) && Snug && !WasShownWhole) return;
  MoveBuffers(BufferFor(FViewRect));
}

void TMyCAD::MoveBuffers(const TRect& Area) {
  if (Area == FBufferRect) return;
  const TRect Old = FBufferRect;
  FBufferRect = Area;
  FSite->HoldArea(Area);
  for (const TRect& R : Outside(Area, Old)) FSite->Invalidate(R);
}
