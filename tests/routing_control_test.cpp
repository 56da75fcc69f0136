#include <gtest/gtest.h>

#include "cad/platform/Streams.h"
#include "document_bytes.h"
#include "cad/routing/ShapeRouting.h"
#include "cad/shapes/LinkLine.h"
#include "mouse_driver.h"

namespace {

// Boxes A and B joined right to left and bottom to bottom; box D lies below, off every route.
class RoutingControl : public MouseTest {
 protected:
  RoutingControl() {
    C.SetPageWidth(200);
    C.SetPageHeight(150);
    C.SetSideLinkPoints(true);
    A = AddBox(C, 20, 100, 80, 140);
    B = AddBox(C, 300, 100, 360, 140);
    D = AddBox(C, 150, 300, 210, 340);
    Lines = {Join(A, 1, B, 3), Join(A, 2, B, 2)};
    C.SetAvoidShapes(true);
    C.RerouteConnectors();
  }

  TMyLinkLine* Join(TMyShape* From, int FromLink, TMyShape* To, int ToLink) {
    auto Owned = std::make_unique<TMyLinkLine>(&C);
    TMyLinkLine* L = Owned.get();
    L->SetVertices({From->GetLinkPoint(FromLink), To->GetLinkPoint(ToLink)});
    L->SetConnectorEnds(From->Index(), FromLink, To->Index(), ToLink);
    L->SetShapeId(C.NextShapeId());
    std::unique_ptr<TMyShape> Shape = std::move(Owned);
    C.AddShape(Shape);
    From->AddLinkedLine(L->Index());
    To->AddLinkedLine(L->Index());
    return L;
  }

  std::vector<TArrMyPoint> Routes() const {
    std::vector<TArrMyPoint> R;
    for (const TMyLinkLine* L : Lines) R.push_back(L->Vertices());
    return R;
  }

  static bool Cuts(const TArrMyPoint& P, const TMyShapeRect& R) {
    for (size_t I = 1; I < P.size(); ++I) {
      const float L = std::min(P[I].X, P[I - 1].X), H = std::max(P[I].X, P[I - 1].X);
      const float T = std::min(P[I].Y, P[I - 1].Y), Bo = std::max(P[I].Y, P[I - 1].Y);
      if (R.MinX < H && L < R.MaxX && R.MinY < Bo && T < R.MaxY) return true;
      if (L == H && R.MinX < L && L < R.MaxX && R.MinY < Bo && T < R.MaxY) return true;
      if (T == Bo && R.MinY < T && T < R.MaxY && R.MinX < H && L < R.MaxX) return true;
    }
    return false;
  }

  // Selects the connector below the boxes, then drags the middle of its U down by By.
  void DragUMiddleDown(int By) {
    const TArrMyPoint& R = Lines[1]->Vertices();
    const int Y = int(R[1].Y), X = int((R[1].X + R[2].X) / 2);
    Press(X, Y);
    Release(X, Y);
    Press(X, Y);
    Move(X, Y + By / 2);
    Move(X, Y + By);
    Release(X, Y + By);
  }

  TMyRectangle *A = nullptr, *B = nullptr, *D = nullptr;
  std::vector<TMyLinkLine*> Lines;
};

TEST_F(RoutingControl, ABoxMovedWhereNoRouteRunsChangesNone) {
  const std::vector<TArrMyPoint> Before = Routes();
  C.MoveShape(D, 12, -5);
  C.UpdateLinkLines(D);
  EXPECT_EQ(Before, Routes());
  EXPECT_EQ(0, C.RerouteConnectors());
}

TEST_F(RoutingControl, ABoxDraggedOntoARoutePushesItAsideAndUndoPutsEveryRouteBack) {
  const std::vector<TArrMyPoint> Before = Routes();
  ASSERT_EQ(2u, Before[0].size());
  Press(180, 320);
  Move(180, 200);
  Move(180, 120);
  Release(180, 120);
  ASSERT_EQ(100, int(D->GetPoint(0).Y));
  EXPECT_NE(Before[0], Lines[0]->Vertices());
  for (const TMyLinkLine* L : Lines) {
    EXPECT_FALSE(Cuts(L->Vertices(), C.ShapesBounds({D}, 0)));
    EXPECT_EQ(L->GetStartPoint(), L->Vertices().front());
    EXPECT_EQ(L->GetEndPoint(), L->Vertices().back());
  }
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(Before, Routes());
}

// A host call adds a box across the straight route and deletes it again; undo and redo give
// back each state byte for byte, without routing anew.
TEST_F(RoutingControl, AddingOrDeletingABoxByACallReroutesWhatItBlocksOrFreesAndUndoGivesEachStateBack) {
  const std::vector<TArrMyPoint> Before = Routes();
  const docbytes::TBytes Saved = docbytes::Save(C);
  TMyRectangle* E = nullptr;
  {
    TMyCAD::TEditScope Edit(C);
    E = AddBox(C, 170, 105, 200, 135);
  }
  const std::vector<TArrMyPoint> Added = Routes();
  EXPECT_NE(Before[0], Added[0]);
  EXPECT_EQ(Before[1], Added[1]);
  for (const TMyLinkLine* L : Lines) EXPECT_FALSE(Cuts(L->Vertices(), C.ShapesBounds({E}, 0)));
  const docbytes::TBytes WithBox = docbytes::Save(C);
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(Saved, docbytes::Save(C));
  ASSERT_TRUE(C.Redo());
  EXPECT_EQ(WithBox, docbytes::Save(C));
  // The redone box is a new object; the last shape.
  const uint32_t Id = C.ShapeByIndex(C.ShapeCount() - 1)->ShapeId();
  C.DeleteShape(Id, false);
  EXPECT_EQ(Before[0], Lines[0]->Vertices());
  EXPECT_EQ(Before[1], Lines[1]->Vertices());
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(WithBox, docbytes::Save(C));
}

// The control tells its routing which shapes changed, so a re-route reads only those; what
// it cannot tell shape by shape (a layer hidden, a shape deleted) makes the next re-route
// read the whole drawing. A box E between A and B, on a layer of its own.
TEST_F(RoutingControl, ReroutesSeeChangesTheyWereNotToldShapeByShape) {
  const auto Around = [&] { return Lines[0]->Vertices().size() > 4; };
  const auto Nudge = [&](TMyShape* S) {
    C.MoveShape(S, 0, 1);
    C.UpdateLinkLines(S);
  };
  for (const int Change : {0, 1}) {
    SCOPED_TRACE(Change);
    TMyRectangle* E = AddBox(C, 170, 95, 230, 145);
    const int Layer = C.AddLayer("E" + std::to_string(Change), true);
    E->SetLayerId(Layer);
    C.RerouteConnectors();
    ASSERT_TRUE(Around());
    if (Change == 0) C.SetLayerVisible(Layer, false);
    if (Change == 1) C.DeleteShape(E->ShapeId(), false);
    Nudge(A);
    EXPECT_FALSE(Around());
    if (Change == 0) C.DeleteShape(E->ShapeId(), false);
  }
}

// While D is dragged up onto the routes, the preview shows the routes the move then gives,
// and changes nothing in the drawing.
TEST_F(RoutingControl, TheDragPreviewShowsTheRoutesTheMoveGivesAndChangesNothing) {
  const std::vector<TArrMyPoint> Before = Routes();
  TShapeRouting R;
  R.Adopt(C);
  const auto Preview = R.Preview(C, {{D}, 0, -200, {}});
  EXPECT_EQ(Before, Routes());
  ASSERT_FALSE(Preview.empty());
  C.MoveShape(D, 0, -200);
  R.Reroute(C, false);
  for (const auto& [Line, Route] : Preview) {
    TArrMyPoint P;
    for (const TRoutePoint& Q : Route) P.push_back({float(Q.X), float(Q.Y)});
    EXPECT_EQ(P, Line->Vertices());
  }
  size_t Changed = 0;
  for (size_t I = 0; I < Lines.size(); ++I) Changed += Before[I] != Lines[I]->Vertices();
  EXPECT_EQ(Preview.size(), Changed);
}

// Painting tidies connectors, but not the short legs by which routes leave their sides.
TEST_F(RoutingControl, PaintingKeepsTheRoutesAsTheyWereMade) {
  C.MoveShape(D, 0, -200);
  C.UpdateLinkLines(D);
  const std::vector<TArrMyPoint> Routed = Routes();
  ASSERT_NE(2u, Routed[0].size());
  C.Repaint();
  EXPECT_EQ(Routed, Routes());
}

// The user drags the middle of the U below the boxes down: the segment moves, the legs stay
// orthogonal, and the choice holds while other shapes move; a move of an end shape routes the
// connector anew.
TEST_F(RoutingControl, ADraggedSegmentMovesAndStaysUntilAnEndShapeMoves) {
  const TArrMyPoint Routed = Lines[1]->Vertices();
  ASSERT_EQ(4u, Routed.size());
  const int Y = int(Routed[1].Y);
  DragUMiddleDown(40);
  const TArrMyPoint Dragged = Lines[1]->Vertices();
  ASSERT_EQ(4u, Dragged.size());
  EXPECT_EQ(Routed.front(), Dragged.front());
  EXPECT_EQ(Routed.back(), Dragged.back());
  EXPECT_EQ(float(Y + 40), Dragged[1].Y);
  EXPECT_EQ(float(Y + 40), Dragged[2].Y);
  EXPECT_EQ(Dragged[0].X, Dragged[1].X);
  EXPECT_EQ(Dragged[2].X, Dragged[3].X);
  // D up across the dragged route: it stays.
  C.MoveShape(D, 0, -130);
  C.UpdateLinkLines(D);
  EXPECT_EQ(Dragged, Lines[1]->Vertices());
  C.MoveShape(D, 0, 130);
  C.UpdateLinkLines(D);
  C.MoveShape(A, 0, 2);
  C.UpdateLinkLines(A);
  EXPECT_GT(Dragged[1].Y, Lines[1]->Vertices()[1].Y + 20);
}

// The kept route travels in documents and undo steps: a reopened drawing keeps it while D
// moves across it, and undo and redo of the drag give each state back byte for byte.
TEST_F(RoutingControl, ADraggedSegmentIsKeptBySaveAndReopenAndByUndo) {
  const docbytes::TBytes Routed = docbytes::Save(C);
  DragUMiddleDown(40);
  const TArrMyPoint Dragged = Lines[1]->Vertices();
  const docbytes::TBytes Kept = docbytes::Save(C);
  TMyCAD Loaded;
  docbytes::Load(Loaded, Kept);
  auto* Line = static_cast<TMyLinkLine*>(Loaded.ShapeByIndex(Lines[1]->Index()));
  TMyShape* LoadedD = Loaded.ShapeByIndex(D->Index());
  Loaded.MoveShape(LoadedD, 0, -130);
  Loaded.UpdateLinkLines(LoadedD);
  EXPECT_EQ(Dragged, Line->Vertices());
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(Routed, docbytes::Save(C));
  ASSERT_TRUE(C.Redo());
  EXPECT_EQ(Kept, docbytes::Save(C));
}

// A resize preview: a taller copy of D stands in for it, reaching up across the routes.
TEST_F(RoutingControl, AResizedCopyStandingInForAShapeGivesTheRoutesItsResizeGives) {
  auto Taller = std::make_unique<TMyRectangle>(&C);
  Taller->AddCreationPoint(Point(150, 110));
  Taller->AddCreationPoint(Point(210, 340));
  Taller->CreationFinished(Point(150, 110), Point(210, 340));
  TShapeRouting R;
  R.Adopt(C);
  const auto Preview = R.Preview(C, {{}, 0, 0, {{D, Taller.get()}}});
  ASSERT_FALSE(Preview.empty());
  for (int I = 0; I < D->PointCount(); ++I) D->SetPoint(I, Taller->GetPoint(I));
  R.Reroute(C, false);
  for (const auto& [Line, Route] : Preview) {
    TArrMyPoint P;
    for (const TRoutePoint& Q : Route) P.push_back({float(Q.X), float(Q.Y)});
    EXPECT_EQ(P, Line->Vertices());
  }
}

// D grouped with E beside it, the group's top dragged up across both routes: while the mouse
// holds the handle, the screen shows each connector's route around the stretched boxes where
// the release puts it.
TEST_F(RoutingControl, AGroupResizeShowsTheRoutesItsReleaseGives) {
  TMyRectangle* E = AddBox(C, 230, 300, 290, 340);
  C.ClearSelection();
  C.SelectShape(D);
  C.SelectShape(E);
  TMyShape* G = C.GroupSelected();
  ASSERT_NE(nullptr, G);
  C.ClearSelection();
  C.SelectShape(G);
  const std::vector<TArrMyPoint> Before = Routes();
  Press(150, 300);
  Move(150, 200);
  Move(150, 110);
  const QImage During = Screen();
  Release(150, 110);
  ASSERT_EQ(110, int(C.ShapesBounds({D}, 0).MinY));
  for (size_t I = 0; I < Lines.size(); ++I) {
    const TArrMyPoint& P = Lines[I]->Vertices();
    ASSERT_NE(Before[I], P);
    // The points along the new route's segments off the old route's lines.
    int Off = 0, Shown = 0;
    for (size_t J = 1; J < P.size(); ++J) {
      const bool H = P[J].Y == P[J - 1].Y;
      bool OnOld = false;
      for (size_t K = 1; K < Before[I].size(); ++K) {
        const TMyPoint &A = Before[I][K - 1], &B = Before[I][K];
        OnOld = OnOld || (H ? A.Y == B.Y && A.Y == P[J].Y : A.X == B.X && A.X == P[J].X);
      }
      if (OnOld) continue;
      for (int T = 1; T < 10; ++T) {
        const float X = P[J - 1].X + (P[J].X - P[J - 1].X) * float(T) / 10, Y = P[J - 1].Y + (P[J].Y - P[J - 1].Y) * float(T) / 10;
        ++Off;
        Shown += During.pixel(int(X), int(Y)) != qRgb(255, 255, 255);
      }
    }
    ASSERT_GT(Off, 0);
    EXPECT_GT(Shown, Off / 3) << "connector " << I;
  }
}

TEST_F(RoutingControl, DocumentsKeepTheSettingsAndTheRoutes) {
  C.SetRouteMargin(14);
  C.RerouteConnectors();
  C.MoveShape(D, 0, -200);
  C.UpdateLinkLines(D);
  TMemoryStream Stream;
  C.SaveToStream(Stream);
  Stream.SetPosition(0);
  TMyCAD Loaded;
  Loaded.LoadFromStream(Stream);
  EXPECT_TRUE(Loaded.AvoidShapes());
  EXPECT_EQ(14, Loaded.RouteMargin());
  for (const TMyLinkLine* L : Lines)
    EXPECT_EQ(L->Vertices(), static_cast<TMyLinkLine*>(Loaded.ShapeByIndex(L->Index()))->Vertices());
}

TEST(RoutingObstacles, AreTheVisibleShapesWithAnArea) {
  TMyCAD C;
  const struct {
    const char* ClassName;
    bool Obstacle;
  } Cases[] = {
      {"TMyRectangle", true}, {"TMyEllipse", true},   {"TMyText", true},      {"TMyImage", true},
      {"TMyPolygon", true},   {"TMyCombine", true},   {"TMyElliArc", true},   {"TMyGroup", false},
      {"TMyLine", false},     {"TMyPolyLine", false}, {"TMyRuleLine", false}, {"TMyLinkLine", false},
      {"TMyLinkPoint", false}, {"TMyLineLinkLine", false},
  };
  for (const auto& Case : Cases) {
    std::unique_ptr<TMyShape> S = C.CreateShapeByClassName(Case.ClassName);
    ASSERT_TRUE(S) << Case.ClassName;
    EXPECT_EQ(Case.Obstacle, IsRouteObstacle(C, *S)) << Case.ClassName;
  }
  std::unique_ptr<TMyShape> Hidden = C.CreateShapeByClassName("TMyRectangle");
  Hidden->SetVisible(false);
  EXPECT_FALSE(IsRouteObstacle(C, *Hidden));
  std::unique_ptr<TMyShape> OnHiddenLayer = C.CreateShapeByClassName("TMyRectangle");
  C.SetLayerVisible(OnHiddenLayer->LayerId(), false);
  EXPECT_FALSE(IsRouteObstacle(C, *OnHiddenLayer));
}

TEST(RoutingSettings, AreOffByDefaultAndTheMarginIsNeverNegative) {
  TMyCAD C;
  EXPECT_FALSE(C.AvoidShapes());
  EXPECT_EQ(10, C.RouteMargin());
  C.SetRouteMargin(-3);
  EXPECT_EQ(0, C.RouteMargin());
}

}  // namespace
