#pragma once
// A control on its headless site driven through its mouse handlers, with a log of the
// events the host sees, for the mouse tool and selection suites.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/shapes/Rectangle.h"

// Adds a finished box with corners P0 = (L, T) and P2 = (R, B), as the rectangle tool makes it.
template <typename Box = TMyRectangle>
Box* AddBox(TMyCAD& C, int L, int T, int R, int B) {
  auto Owned = std::make_unique<Box>(&C);
  Box* Raw = Owned.get();
  Raw->AddCreationPoint(Point(L, T));
  Raw->AddCreationPoint(Point(R, B));
  Raw->CreationFinished(Point(L, T), Point(R, B));
  Raw->SetShapeId(C.NextShapeId());
  Raw->SetName("Shape" + std::to_string(C.NextShapeId()));
  std::unique_ptr<TMyShape> Shape = std::move(Owned);
  return C.AddShape(Shape) ? Raw : nullptr;
}

inline std::vector<TPoint> Corners(const TMyShape& S) {
  std::vector<TPoint> P;
  for (int I = 0; I < S.PointCount(); ++I) P.push_back(MyPointToPoint(S.GetPoint(I)));
  return P;
}

inline std::string NameOf(const TMyShape* S) { return S ? S->Name() : "nil"; }

const TShiftState NoKeys{};
const TShiftState ShiftKey{TShiftStateItem::ssShift};

// What a window shows of a control on its headless site: a window repaints the areas the
// control invalidates (by painting them) and those it asks to show, and nothing else; a new
// size shows everything anew. Call Shown after each event, as an event loop paints between
// them.
class TWindowPicture {
 public:
  explicit TWindowPicture(TMyCAD& CAD) : C(CAD) {}
  QImage& Shown() {
    THeadlessSite& Site = static_cast<THeadlessSite&>(C.Site());
    std::vector<TRect> Asked = Site.Invalidated;
    Site.Invalidated.clear();
    if (!Asked.empty()) C.Paint(Asked);
    Asked.insert(Asked.end(), Site.Updated.begin(), Site.Updated.end());
    Site.Updated.clear();
    const QImage& Now = Site.ScreenImage().Image();
    if (FShown.size() != Now.size()) {
      FShown = Now.copy();
      return FShown;
    }
    QPainter P(&FShown);
    P.setCompositionMode(QPainter::CompositionMode_Source);
    for (const TRect& R : Asked) {
      const QRect Area = QRect(QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Bottom - 1)) & Now.rect();
      if (!Area.isEmpty()) P.drawImage(Area.topLeft(), Now, Area);
    }
    return FShown;
  }

 private:
  TMyCAD& C;
  QImage FShown;
};

// A control of 378 x 302 pixels at zoom 1, snapping off.
class MouseTest : public ::testing::Test {
 protected:
  MouseTest() {
    C.SetPageWidth(100);
    C.SetPageHeight(80);
    C.SetSnap(false);
  }

  THeadlessSite& Site() { return static_cast<THeadlessSite&>(C.Site()); }
  QImage Screen() { return Site().ScreenImage().Image().copy(); }

  void Press(int X, int Y, const TShiftState& Shift = NoKeys, TMouseButton B = TMouseButton::mbLeft) {
    C.MouseDown(B, Shift, X, Y);
  }
  void Move(int X, int Y, const TShiftState& Shift = NoKeys) { C.MouseMove(Shift, X, Y); }
  void Release(int X, int Y, const TShiftState& Shift = NoKeys, TMouseButton B = TMouseButton::mbLeft) {
    C.MouseUp(B, Shift, X, Y);
  }
  void Click(int X, int Y, const TShiftState& Shift = NoKeys) {
    Press(X, Y, Shift);
    Release(X, Y, Shift);
  }
  // Press at the first point, move through the others, release at the last.
  void Drag(const std::vector<TPoint>& Path, const TShiftState& Shift = NoKeys) {
    Press(Path.front().X, Path.front().Y, Shift);
    for (size_t I = 1; I < Path.size(); ++I) Move(Path[I].X, Path[I].Y, Shift);
    Release(Path.back().X, Path.back().Y, Shift);
  }

  QImage& Window() { return FWindow.Shown(); }

  // Logs the host's view: mouse events, shape events and history records as they happen.
  void Watch() {
    C.OnMouseDown = [this](TMyCAD*, TMouseButton, const TShiftState&, int, int) { Log.push_back("down"); };
    C.OnMouseMove = [this](TMyCAD*, const TShiftState&, int, int) { Log.push_back("move"); };
    C.OnMouseUp = [this](TMyCAD*, TMouseButton, const TShiftState&, int, int) { Log.push_back("up"); };
    C.OnShapeAdded = [this](TMyShape*& S, int Count) {
      Log.push_back("added " + NameOf(S) + " of " + std::to_string(Count) + " history " + std::to_string(C.History().size()));
    };
    C.OnActionToolToSelecting = [this] { Log.push_back("toSelecting"); };
    C.OnShapeSelected = [this](TMyShape* Last, TMyShape* New) { Log.push_back("selected " + NameOf(Last) + ">" + NameOf(New)); };
    auto Drag = [this](const char* What) {
      return [this, What](TMyShape* S, const TPoint&, TPoint&) {
        Log.push_back(std::string(What) + " " + NameOf(S) + " history " + std::to_string(C.History().size()));
      };
    };
    C.OnShapeMouseDragging = Drag("dragging");
    C.OnShapeMouseDragged = Drag("dragged");
    C.OnShapeMouseResizing = Drag("resizing");
    C.OnShapeMouseResized = Drag("resized");
    C.OnShapeMouseRotating = Drag("rotating");
    C.OnShapeMouseRotated = Drag("rotated");
  }
  void WatchClicks(TMyShape* S) {
    S->OnClick = [this, S](TMyCAD*) { Log.push_back("click " + S->Name()); };
  }

  TMyCAD C;
  std::vector<std::string> Log;

 private:
  TWindowPicture FWindow{C};
};
