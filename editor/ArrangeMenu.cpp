// The Arrange menu and toolbar: align, distribute and same size, with icons in the tools' style.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QTransform>
#include <functional>
#include <tuple>
#include <utility>

#include "cad/MyCAD.h"
#include "editor/EditorWindow.h"
#include "editor/ToolIcons.h"

namespace {

// Bars of the given lengths, stacked downwards, each placed along x by Place(length).
void Bars(QPainter& P, std::initializer_list<qreal> Lengths, const std::function<qreal(qreal)>& Place) {
  P.setPen(IconPen(1.2));
  P.setBrush(IconFill());
  // Each bar is 5 high and the step is 8, which leaves a gap of 3: two bars cover y 5 to 10 and 13
  // to 18.
  qreal Y = 5;
  for (qreal L : Lengths) {
    P.drawRect(QRectF(Place(L), Y, L, 5));
    Y += 8;
  }
}

// Leaves the accent pen set on P, so whatever is drawn next has to set its own pen first.
void AccentLine(QPainter& P, QLineF Line) {
  P.setPen(QPen(IconAccent(), 1.6, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(Line);
}

// The horizontal variants; the vertical ones are the same pictures mirrored about the diagonal.
void AlignPicture(QPainter& P, TAlignEdge Edge) {
  const bool Vertical = Edge == TAlignEdge::aeTop || Edge == TAlignEdge::aeMiddle || Edge == TAlignEdge::aeBottom;
  // This matrix swaps x and y, so the upright accent line from (4, 2) to (4, 22) becomes a level
  // one from (2, 4) to (22, 4). Passing true combines it with the transform P already has instead
  // of replacing that.
  if (Vertical) P.setTransform(QTransform(0, 1, 1, 0, 0, 0), true);
  switch (Edge) {
    case TAlignEdge::aeLeft:
    case TAlignEdge::aeTop:
      Bars(P, {14, 9}, [](qreal) { return 5.0; });
      AccentLine(P, {4, 2, 4, 22});
      break;
    case TAlignEdge::aeCenter:
    case TAlignEdge::aeMiddle:
      // Centres each bar on x = 12: length 16 runs from 4 to 20, length 8 from 8 to 16.
      Bars(P, {16, 8}, [](qreal L) { return 12 - L / 2; });
      AccentLine(P, {12, 2, 12, 22});
      break;
    case TAlignEdge::aeRight:
    case TAlignEdge::aeBottom:
      // Bars end at x = 19 whatever their length, one unit short of the accent line at 20.
      Bars(P, {14, 9}, [](qreal L) { return 19 - L; });
      AccentLine(P, {20, 2, 20, 22});
      break;
  }
}

void DistributePicture(QPainter& P, TDistribute Direction) {
  if (Direction == TDistribute::dsVertical) P.setTransform(QTransform(0, 1, 1, 0, 0, 0), true);
  AccentLine(P, {2, 3, 2, 21});
  AccentLine(P, {22, 3, 22, 21});
  P.setPen(IconPen(1.2));
  P.setBrush(IconFill());
  // Boxes 4 wide at a pitch of 5.5 leave equal gaps of 1.5, and the outer two stand 2.5 from the
  // end lines at 2 and 22.
  for (qreal X : {4.5, 10.0, 15.5}) P.drawRect(QRectF(X, 7, 4, 10));
}

void SameSizePicture(QPainter& P, bool Width, bool Height) {
  P.setPen(IconPen(1.2));
  P.setBrush(IconFill());
  P.drawRect(QRectF(3, 3, 10, 8));
  P.drawRect(QRectF(11, 13, 10, 8));
  // The accent strokes span the first box: its width, x 3 to 13, below both boxes, and its height,
  // y 3 to 11, at its left. Same Size gets both.
  P.setPen(QPen(IconAccent(), 1.4, Qt::SolidLine, Qt::RoundCap));
  if (Width) P.drawLine(QLineF(3, 22.5, 13, 22.5));
  if (Height) P.drawLine(QLineF(1.5, 3, 1.5, 11));
}

struct TAlignCommand {
  const char* Text;
  TAlignEdge Edge;
};

// The table order is the order in the menu and on the toolbar. The texts are only marked for
// translation here; tr looks them up when the menu is built, so the context must stay
// TEditorWindow.
constexpr TAlignCommand kAlignCommands[] = {
    {QT_TRANSLATE_NOOP("TEditorWindow", "Align &Left"), TAlignEdge::aeLeft},
    {QT_TRANSLATE_NOOP("TEditorWindow", "Align &Center"), TAlignEdge::aeCenter},
    {QT_TRANSLATE_NOOP("TEditorWindow", "Align &Right"), TAlignEdge::aeRight},
    {QT_TRANSLATE_NOOP("TEditorWindow", "Align &Top"), TAlignEdge::aeTop},
    {QT_TRANSLATE_NOOP("TEditorWindow", "Align &Middle"), TAlignEdge::aeMiddle},
    {QT_TRANSLATE_NOOP("TEditorWindow", "Align &Bottom"), TAlignEdge::aeBottom},
};

}  // namespace

void TEditorWindow::BuildArrangeMenu() {
  QMenu* M = menuBar()->addMenu(tr("&Arrange"));
  // Beside the tool palette, so that the panels on the right keep their places.
  auto* Bar = new QToolBar(tr("Arrange"), this);
  // QMainWindow identifies toolbars by object name when it saves and restores its state, so the
  // name should stay stable and untranslated.
  Bar->setObjectName(QStringLiteral("ArrangeBar"));
  addToolBar(Qt::LeftToolBarArea, Bar);
  // Each command is in the menu and on the toolbar; it reports whether it changed anything.
  const auto Command = [this, Bar](QMenu* Into, const QString& Text, const QIcon& Icon, std::function<bool()> Run) {
    QAction* A = Into->addAction(Icon, Text);
    // Run is captured by copy because the handler outlives this call of Command.
    connect(A, &QAction::triggered, this, [this, Run] {
      if (!Run()) return;
      DrawingChanged();
      RefreshNow();
    });
    // The toolbar shares the menu's action, so its enabled state and text apply in both places.
    Bar->addAction(A);
    FSelectionActions << A;
    return A;
  };
  FAlignMenu = M->addMenu(tr("&Align"));
  for (const TAlignCommand& K : kAlignCommands) {
    const TAlignEdge Edge = K.Edge;
    Command(FAlignMenu, tr(K.Text), PaintedIcon([Edge](QPainter& P) { AlignPicture(P, Edge); }),
            [this, Edge] { return CAD().AlignSelection(Edge); });
    // Splits the horizontal alignments from the vertical ones, on the toolbar only.
    if (Edge == TAlignEdge::aeRight) Bar->addSeparator();
  }
  Bar->addSeparator();
  for (const auto& [Text, Direction] :
       {std::pair{tr("Distribute &Horizontally"), TDistribute::dsHorizontal},
        std::pair{tr("Distribute &Vertically"), TDistribute::dsVertical}})
    Command(M, Text, PaintedIcon([D = Direction](QPainter& P) { DistributePicture(P, D); }),
            [this, D = Direction] { return CAD().DistributeSelection(D); });
  M->addSeparator();
  Bar->addSeparator();
  // The two flags choose both the icon's strokes and the arguments of SameSize. Height has its
  // mnemonic on the e because Distribute Horizontally already uses H in this menu.
  for (const auto& [Text, Width, Height] : {std::tuple{tr("Same &Width"), true, false},
                                            std::tuple{tr("Same H&eight"), false, true},
                                            std::tuple{tr("Same &Size"), true, true}})
    Command(M, Text, PaintedIcon([W = Width, H = Height](QPainter& P) { SameSizePicture(P, W, H); }),
            [this, W = Width, H = Height] { return CAD().SameSize(W, H); });
}
