#include "bench/Peers.h"

#include <QGraphicsItem>
#include <QGraphicsPolygonItem>
#include <QPainter>
#include <QPen>

std::unique_ptr<QGraphicsScene> BuildScene(const std::vector<TPeerShape>& Shapes, const QRectF& Page,
                                           QGraphicsScene::ItemIndexMethod Index) {
  auto Scene = std::make_unique<QGraphicsScene>(Page);
  Scene->setItemIndexMethod(Index);
  for (const TPeerShape& S : Shapes) {
    auto* Item = new QGraphicsPolygonItem(S.Outline);  // owned by the scene
    Item->setPen(QPen(S.PenColor, 0));
    Item->setBrush(S.BrushColor);
    Scene->addItem(Item);
  }
  // The BSP tree is built on the first query; build it now so no measurement pays for it.
  Scene->items(QPointF(0, 0));
  return Scene;
}

void RenderScene(QGraphicsScene& Scene, QImage& Target, const QRectF& Source) {
  Target.fill(Qt::white);
  QPainter P(&Target);
  // In the image's own (device independent) pixels, as on a scaled screen.
  Scene.render(&P, QRectF(QPointF(0, 0), Target.deviceIndependentSize()), Source);
}

void PaintLoop(const std::vector<TPeerShape>& Shapes, QImage& Target, const QRect& Source) {
  Target.fill(Qt::white);
  QPainter P(&Target);
  P.translate(-Source.topLeft());
  for (const TPeerShape& S : Shapes) {
    if (!S.Outline.boundingRect().toAlignedRect().intersects(Source)) continue;
    P.setPen(QPen(S.PenColor, 0));
    P.setBrush(S.BrushColor);
    P.drawPolygon(S.Outline);
  }
}

namespace {

// A shape of the control as a custom item: a Qt programmer's usual way to show a figure
// that no standard item draws.
class TFiguresItem : public QGraphicsItem {
 public:
  explicit TFiguresItem(const TShapeFigures& Shape) : FShape(Shape) {}
  QRectF boundingRect() const override { return FShape.Bounds; }
  void paint(QPainter* P, const QStyleOptionGraphicsItem*, QWidget*) override {
    const QTransform Base = P->transform();
    for (const TFigure& F : FShape.Figures) F.Draw(*P, Base);
    P->setTransform(Base);
  }

 private:
  const TShapeFigures& FShape;
};

}  // namespace

std::unique_ptr<QGraphicsScene> BuildFigureScene(const std::vector<TShapeFigures>& Shapes, const QRectF& Page,
                                                 QGraphicsScene::ItemIndexMethod Index) {
  auto Scene = std::make_unique<QGraphicsScene>(Page);
  Scene->setItemIndexMethod(Index);
  for (const TShapeFigures& S : Shapes) Scene->addItem(new TFiguresItem(S));  // owned by the scene
  Scene->items(QPointF(0, 0));
  return Scene;
}

void PaintFigureLoop(const std::vector<TShapeFigures>& Shapes, QImage& Target, const QRect& Source) {
  Target.fill(Qt::white);
  QPainter P(&Target);
  const QTransform Base = QTransform::fromTranslate(-Source.left(), -Source.top());
  for (const TShapeFigures& S : Shapes) {
    if (!S.Bounds.intersects(Source)) continue;
    for (const TFigure& F : S.Figures) F.Draw(P, Base);
  }
}
