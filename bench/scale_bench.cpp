// What a person's actions cost as the drawing grows, against QGraphicsScene (BSP index) and a
// QGraphicsView of 1600 x 1000 in the same process. Boxes on a grid, every other one joined
// to its right neighbour by a connector; the page grows with the count so that the view shows
// about as many shapes at every size. Each action includes the repaint it asks for: the
// control paints the rectangles it invalidated, as far as they meet the view's area; the
// view repaints what the scene reports changed.
//
//   scale_bench [--quick] [--reps N] [--sizes 20000,100000,...] [--only "click-select,drag step,delete"]
//
// prints one markdown table: the control's time, the peer's, their ratio, and the growth
// t(1M) / t(100k) of the control's time.

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchDrawing.h"
#include "cad/ControlSite.h"
#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/Rectangle.h"

namespace {

constexpr int ViewWidth = 1600, ViewHeight = 1000;
constexpr int BoxSize = 8;

double Seconds(const std::function<void()>& Work) {
  const auto Start = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// The grid a drawing of Count shapes lies on: three shapes (two boxes, one connector) for
// every pair of neighbours in a row.
struct TLayout {
  explicit TLayout(int Count, int PageWidth) {
    Boxes = (Count * 2 + 2) / 3;
    Cell = std::max(BoxSize + 3, int(std::sqrt(double(PageWidth) * PageWidth * 1.414 / Boxes)));
    Columns = std::max(2, (PageWidth - Cell) / Cell) & ~1;
  }
  int X(int Box) const { return Cell / 2 + (Box % Columns) * Cell; }
  int Y(int Box) const { return Cell / 2 + (Box / Columns) * Cell; }
  int Boxes, Cell, Columns;
};

// A box that drags its connectors along, the usual QGraphicsScene way.
class TPeerBox : public QGraphicsRectItem {
 public:
  TPeerBox(qreal X, qreal Y) : QGraphicsRectItem(0, 0, BoxSize, BoxSize) {
    setPos(X, Y);
    setBrush(Qt::yellow);
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
  }
  void AddLine(QGraphicsLineItem* Line, bool Start) { Lines.push_back({Line, Start}); }
  std::vector<QGraphicsLineItem*> TakeLines() {
    std::vector<QGraphicsLineItem*> Taken;
    for (auto [Line, Start] : Lines) Taken.push_back(Line);
    Lines.clear();
    return Taken;
  }
  void Follow() {
    for (auto [Line, Start] : Lines) {
      QLineF L = Line->line();
      if (Start) L.setP1(pos() + QPointF(BoxSize, BoxSize / 2.0));
      else L.setP2(pos() + QPointF(0, BoxSize / 2.0));
      Line->setLine(L);
    }
  }

 protected:
  QVariant itemChange(GraphicsItemChange Change, const QVariant& Value) override {
    if (Change == ItemPositionHasChanged) Follow();
    return QGraphicsRectItem::itemChange(Change, Value);
  }

 private:
  std::vector<std::pair<QGraphicsLineItem*, bool>> Lines;
};

struct TPeer {
  TPeer(const TLayout& L, int Width, int Height, int Count) {
    Scene.setSceneRect(0, 0, Width, Height);
    Scene.setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    for (int B = 0; B < L.Boxes; ++B) {
      auto* Box = new TPeerBox(L.X(B), L.Y(B));
      Scene.addItem(Box);
      Boxes.push_back(Box);
    }
    for (int B = 0, Shapes = L.Boxes; B + 1 < L.Boxes && Shapes < Count; B += 2, ++Shapes) {
      auto* Line = Scene.addLine(QLineF(L.X(B) + BoxSize, L.Y(B) + BoxSize / 2.0, L.X(B + 1), L.Y(B + 1) + BoxSize / 2.0));
      Boxes[size_t(B)]->AddLine(Line, true);
      Boxes[size_t(B + 1)]->AddLine(Line, false);
      Lines.push_back(Line);
    }
    View = std::make_unique<QGraphicsView>(&Scene);
    View->setFixedSize(ViewWidth + 2 * View->frameWidth(), ViewHeight + 2 * View->frameWidth());
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->show();
    View->centerOn(Width / 2.0, Height / 2.0);
    Settle();
  }
  // The scene reports its changes through a queued call, and the view then repaints.
  void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
  }
  void Mouse(QEvent::Type Type, const QPointF& ScenePt) {
    const QPointF P = View->mapFromScene(ScenePt);
    QMouseEvent E(Type, P, View->viewport()->mapToGlobal(P), Qt::LeftButton,
                  Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View->viewport(), &E);
  }
  QGraphicsScene Scene;
  std::unique_ptr<QGraphicsView> View;
  std::vector<TPeerBox*> Boxes;
  std::vector<QGraphicsLineItem*> Lines;
};

// The control's side: a headless site whose invalidated rectangles a paint then serves, as
// far as they meet the area the peer's view shows.
struct TControl {
  TControl(int Count, double Scale) {
    CAD.SetSite(&Site);
    PrepareControl(CAD, Scale);
    CAD.SetSideLinkPoints(true);
    Layout = std::make_unique<TLayout>(Count, CAD.Width());
    const size_t Empty = HeapInUse();
    Fill(Count);
    DrawingBytes = HeapInUse() - Empty;
    View = Rect(CAD.Width() / 2 - ViewWidth / 2, CAD.Height() / 2 - ViewHeight / 2, CAD.Width() / 2 + ViewWidth / 2,
                CAD.Height() / 2 + ViewHeight / 2);
    CAD.SetUndoRedoSize(20);
    // As after a load: the undo mirror holds a copy of every shape.
    CAD.ClearUndo();
    MirrorBytes = HeapInUse() - Empty - DrawingBytes;
    // Handles of half-size 4 cover every pixel of an 8 pixel box, so that no press on it could
    // move it: at 2 its middle is free, as a user zoomed in would find it.
    CAD.SetHotSize(2);
    CAD.Paint(View);
    Site.Invalidated.clear();
  }
  void Fill(int Count) {
    const TLayout& L = *Layout;
    std::vector<TMyRectangle*> Boxes;
    for (int B = 0; B < L.Boxes; ++B) {
      auto Box = std::make_unique<TMyRectangle>(&CAD);
      Box->AddCreationPoint(Point(L.X(B), L.Y(B)));
      Box->AddCreationPoint(Point(L.X(B) + BoxSize, L.Y(B) + BoxSize));
      Box->Brush().SetColor(clYellow);
      TMyRectangle* Raw = Box.get();
      Add(std::move(Box));
      Raw->CreationFinished(Point(L.X(B), L.Y(B)), Point(L.X(B) + BoxSize, L.Y(B) + BoxSize));
      Boxes.push_back(Raw);
    }
    for (int B = 0; B + 1 < L.Boxes && CAD.ShapeCount() < Count; B += 2) {
      TMyRectangle *From = Boxes[size_t(B)], *To = Boxes[size_t(B + 1)];
      auto Line = std::make_unique<TMyLinkLine>(&CAD);
      Line->SetVertices({From->GetLinkPoint(1), To->GetLinkPoint(3)});
      Line->SetConnectorEnds(From->Index(), 1, To->Index(), 3);
      TMyLinkLine* Raw = Line.get();
      Add(std::move(Line));
      From->AddLinkedLine(Raw->Index());
      To->AddLinkedLine(Raw->Index());
    }
  }
  // With an id and a name of its own, as the mouse tools give them.
  void Add(std::unique_ptr<TMyShape> Shape) {
    Shape->SetShapeId(CAD.NextShapeId());
    Shape->SetName("Shape" + std::to_string(CAD.NextShapeId()));
    CAD.AddShape(Shape);
  }
  void Repaint() {
    std::vector<TRect> Areas;
    for (const TRect& R : Site.Invalidated) {
      TRect Shown;
      if (IntersectRect(Shown, R, View)) Areas.push_back(Shown);
    }
    Site.Invalidated.clear();
    CAD.Paint(Areas);
  }
  void Click(int X, int Y) {
    CAD.MouseDown(TMouseButton::mbLeft, {}, X, Y);
    CAD.MouseUp(TMouseButton::mbLeft, {}, X, Y);
    Repaint();
  }
  static size_t HeapInUse() { return mallinfo2().uordblks; }
  THeadlessSite Site;
  TMyCAD CAD;
  std::unique_ptr<TLayout> Layout;
  TRect View;
  size_t DrawingBytes = 0, MirrorBytes = 0;  // the heap the shapes take, and the undo mirror of them
};

struct TResult {
  double Control = 0, Peer = 0;
};

// The fastest of Reps runs of each side; Between runs untimed after each run.
TResult Measure(int Reps, const std::function<void(int)>& Control, const std::function<void(int)>& Peer,
                const std::function<void()>& Between = {}, const std::function<void()>& PeerBetween = {}) {
  TResult R{1e30, 1e30};
  for (int K = 0; K < Reps; ++K) {
    R.Control = std::min(R.Control, Seconds([&] { Control(K); }));
    if (Between) Between();
  }
  for (int K = 0; K < Reps; ++K) {
    R.Peer = std::min(R.Peer, Seconds([&] { Peer(K); }));
    if (PeerBetween) PeerBetween();
  }
  return R;
}

// The box in the view's middle and its neighbours, by their position in the grid.
int MiddleBox(const TLayout& L, int PageWidth, int PageHeight) {
  const int Column = std::min(L.Columns - 2, (PageWidth / 2) / L.Cell) & ~1;
  const int Row = (PageHeight / 2) / L.Cell;
  return std::min(L.Boxes - 2, Row * L.Columns + Column);
}

using TRow = std::map<std::string, TResult>;

// The actions to run, each named by the start of its name ("delete" for "delete 1,000", whose
// comma would split it); all when empty.
std::vector<std::string> Only;
bool Wanted(const char* Action) {
  return Only.empty() ||
         std::any_of(Only.begin(), Only.end(), [&](const std::string& Start) { return std::string_view(Action).starts_with(Start); });
}

TRow RunSize(int Count, int Reps) {
  TRow Row;
  const double Scale = std::sqrt(Count / 10000.0);
  auto C = std::make_unique<TControl>(Count, Scale);
  TMyCAD& CAD = C->CAD;
  const TLayout& L = *C->Layout;
  TPeer P(L, CAD.Width(), CAD.Height(), Count);
  std::fprintf(stderr, "%d shapes (%d boxes), page %d x %d; heap per shape: %.0f bytes, undo mirror %.0f more\n",
               CAD.ShapeCount(), L.Boxes, CAD.Width(), CAD.Height(), double(C->DrawingBytes) / CAD.ShapeCount(),
               double(C->MirrorBytes) / CAD.ShapeCount());
  const int Middle = MiddleBox(L, CAD.Width(), CAD.Height());
  const auto Centre = [&](int B) { return Point(L.X(B) + BoxSize / 2, L.Y(B) + BoxSize / 2); };

  // Load: the document against a QDataStream of every shape's points and strings.
  if (Wanted("load")) {
    TMemoryStream Saved;
    CAD.SaveToStream(Saved);
    QByteArray Plain;
    {
      QDataStream Out(&Plain, QIODevice::WriteOnly);
      Out << qint32(CAD.ShapeCount());
      for (int I = 0; I < CAD.ShapeCount(); ++I) {
        const TMyShape& S = *CAD.ShapeByIndex(I);
        QList<QPointF> Points;
        for (int K = 0; K < S.PointCount(); ++K) Points.append(QPointF(S.GetPoint(K).X, S.GetPoint(K).Y));
        Out << Points << QString::fromStdString(S.Name()) << QString::fromStdString(S.Info());
      }
    }
    const int LoadReps = std::max(1, Reps / 2);
    Row["load"] = Measure(
        LoadReps,
        [&](int) {
          Saved.SetPosition(0);
          CAD.LoadFromStream(Saved);
        },
        [&](int) {
          QDataStream In(Plain);
          qint32 N = 0;
          In >> N;
          std::vector<std::pair<QList<QPointF>, std::pair<QString, QString>>> Read(size_t(std::max(N, 0)));
          for (auto& [Points, Strings] : Read) In >> Points >> Strings.first >> Strings.second;
        });
    C->Site.Invalidated.clear();
    CAD.Paint(C->View);
  }

  // Click-select: a press and release on a box not selected, and the repaint it asks for.
  if (Wanted("click-select")) Row["click-select"] = Measure(
      Reps,
      [&](int K) {
        const TPoint At = Centre(Middle + (K % 2));
        C->Click(At.X, At.Y);
      },
      [&](int K) {
        const QPointF At = P.Boxes[size_t(Middle + K % 2)]->sceneBoundingRect().center();
        P.Mouse(QEvent::MouseButtonPress, At);
        P.Mouse(QEvent::MouseButtonRelease, At);
        P.Settle();
      });

  // One drag step: press on the box, move 3 pixels, release; its connector follows.
  if (Wanted("drag step")) Row["drag step"] = Measure(
      Reps,
      [&](int K) {
        const TPoint At = Centre(Middle);
        const int DX = (K % 2) ? -3 : 3;
        CAD.MouseDown(TMouseButton::mbLeft, {}, At.X + ((K % 2) ? 3 : 0), At.Y);
        CAD.MouseMove({}, At.X + ((K % 2) ? 3 : 0) + DX, At.Y);
        CAD.MouseUp(TMouseButton::mbLeft, {}, At.X + ((K % 2) ? 3 : 0) + DX, At.Y);
        C->Repaint();
      },
      [&](int K) {
        const QPointF At = P.Boxes[size_t(Middle)]->sceneBoundingRect().center();
        const qreal DX = (K % 2) ? -3 : 3;
        P.Mouse(QEvent::MouseButtonPress, At);
        P.Mouse(QEvent::MouseMove, At + QPointF(DX, 0));
        P.Mouse(QEvent::MouseButtonRelease, At + QPointF(DX, 0));
        P.Settle();
      });

  // Select all with its paint; the selection is cleared between runs, untimed.
  if (Wanted("select all")) Row["select all"] = Measure(
      Reps,
      [&](int) {
        CAD.SelectAll();
        C->Repaint();
      },
      [&](int) {
        for (QGraphicsItem* I : P.Scene.items()) I->setSelected(true);
        P.Settle();
      },
      [&] {
        CAD.ClearSelection();
        CAD.Invalidate();
        C->Repaint();
      },
      [&] {
        P.Scene.clearSelection();
        P.Settle();
      });

  if (!Wanted("nudge all") && !Wanted("undo nudge") && !Wanted("redo nudge") && !Wanted("delete 1,000")) return Row;
  // Nudge everything one step, then undo and redo it; the peer's undo moves every box back.
  CAD.SelectAll();
  C->Repaint();
  for (QGraphicsItem* I : P.Scene.items()) I->setSelected(true);
  P.Settle();
  const auto PeerNudge = [&](qreal DX) {
    for (TPeerBox* B : P.Boxes) B->moveBy(DX, 0);
    P.Settle();
  };
  Row["nudge all"] = Measure(
      Reps,
      [&](int K) {
        CAD.NudgeSelection((K % 2) ? -1 : 1, 0);
        C->Repaint();
      },
      [&](int K) { PeerNudge((K % 2) ? -1 : 1); });
  Row["undo nudge"] = Measure(
      Reps,
      [&](int) {
        CAD.Undo();
        C->Repaint();
      },
      [&](int K) { PeerNudge((K % 2) ? 1 : -1); },
      [&] {
        CAD.Redo();
        C->Repaint();
      },
      [] {});
  CAD.Undo();
  C->Repaint();
  Row["redo nudge"] = Measure(
      Reps,
      [&](int) {
        CAD.Redo();
        C->Repaint();
      },
      [&](int K) { PeerNudge((K % 2) ? -1 : 1); },
      [&] {
        CAD.Undo();
        C->Repaint();
      },
      [] {});
  CAD.ClearSelection();
  CAD.Invalidate();
  C->Repaint();
  P.Scene.clearSelection();
  P.Settle();

  // Deleting 1,000 boxes spread over the whole list (with the connectors they hold), undone
  // between runs, untimed; the peer puts fresh items back.
  const int Step = std::max(1, L.Boxes / 1000);
  std::vector<int> Victims;
  for (int B = 0; B < L.Boxes && Victims.size() < 1000; B += Step) Victims.push_back(B);
  std::vector<uint32_t> VictimIds;
  for (int B : Victims) VictimIds.push_back(CAD.ShapeByIndex(B)->ShapeId());
  Row["delete 1,000"] = Measure(
      Reps,
      [&](int) {
        CAD.ClearSelection();
        for (uint32_t Id : VictimIds) CAD.SelectShape(CAD.ShapeByIndex(CAD.IndexOfShapeId(Id)));
        CAD.DeleteSelected();
        C->Repaint();
      },
      [&](int) {
        for (int B : Victims) {
          TPeerBox* Box = P.Boxes[size_t(B)];
          // Nothing moves after this, so the partner boxes may keep the line's pointer.
          for (QGraphicsLineItem* Line : Box->TakeLines()) delete Line;
          delete Box;
        }
        P.Settle();
      },
      [&] {
        CAD.Undo();
        C->Repaint();
      },
      [&] {
        for (int B : Victims) {
          auto* Box = new TPeerBox(L.X(B), L.Y(B));
          P.Scene.addItem(Box);
          P.Boxes[size_t(B)] = Box;
        }
        P.Settle();
      });
  return Row;
}

std::vector<std::string> ParseList(const char* Text) {
  std::vector<std::string> Items;
  for (const char* At = Text; *At;) {
    const char* End = std::strchr(At, ',');
    Items.emplace_back(At, End ? End : At + std::strlen(At));
    if (!End) break;
    At = End + 1;
  }
  return Items;
}

std::vector<int> ParseSizes(const char* Text) {
  std::vector<int> Sizes;
  for (const std::string& Item : ParseList(Text)) Sizes.push_back(std::atoi(Item.c_str()));
  return Sizes;
}

std::string Time(double S) {
  char Text[32];
  if (S < 1e-3) std::snprintf(Text, sizeof Text, "%.0f us", S * 1e6);
  else if (S < 1) std::snprintf(Text, sizeof Text, "%.2f ms", S * 1e3);
  else std::snprintf(Text, sizeof Text, "%.2f s", S);
  return Text;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  std::vector<int> Sizes = {20000, 100000, 300000, 1000000};
  int Reps = 5;
  for (int I = 1; I < argc; ++I) {
    if (!std::strcmp(argv[I], "--quick")) Sizes = {20000, 100000};
    else if (!std::strcmp(argv[I], "--reps") && I + 1 < argc) Reps = std::max(1, std::atoi(argv[++I]));
    else if (!std::strcmp(argv[I], "--sizes") && I + 1 < argc) Sizes = ParseSizes(argv[++I]);
    else if (!std::strcmp(argv[I], "--only") && I + 1 < argc) Only = ParseList(argv[++I]);
  }
  std::vector<TRow> Rows;
  for (int N : Sizes) Rows.push_back(RunSize(N, N >= 300000 ? std::max(1, Reps / 2) : Reps));
  const char* Actions[] = {"click-select", "drag step", "select all", "nudge all", "undo nudge", "redo nudge",
                           "delete 1,000", "load"};
  std::printf("| action |");
  for (int N : Sizes) std::printf(" %dk control / peer |", N / 1000);
  const auto Find = [&](int N) { return std::find(Sizes.begin(), Sizes.end(), N) - Sizes.begin(); };
  const size_t At100k = size_t(Find(100000)), At1M = size_t(Find(1000000));
  const bool Growth = At100k < Sizes.size() && At1M < Sizes.size();
  std::printf("%s\n|---|", Growth ? " growth 1M / 100k |" : "");
  for (size_t K = 0; K < Sizes.size() + Growth; ++K) std::printf("---|");
  std::printf("\n");
  for (const char* A : Actions) {
    if (!Wanted(A)) continue;
    std::printf("| %s |", A);
    for (const TRow& R : Rows) {
      const TResult& T = R.at(A);
      std::printf(" %s / %s = %.2fx |", Time(T.Control).c_str(), Time(T.Peer).c_str(), T.Control / T.Peer);
    }
    if (Growth) std::printf(" %.1fx |", Rows[At1M].at(A).Control / Rows[At100k].at(A).Control);
    std::printf("\n");
  }
  return 0;
}
