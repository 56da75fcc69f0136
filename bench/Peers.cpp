#include "bench/Peers.h"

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
  Scene.render(&P, QRectF(0, 0, Target.width(), Target.height()), Source);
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
