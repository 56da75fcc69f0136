#pragma once
// The peers a C++/Qt programmer would pick instead of the control: a QGraphicsScene of
// polygon items (with or without its BSP index) and a plain QPainter loop.

#include <QGraphicsScene>
#include <QImage>
#include <memory>
#include <vector>

#include "bench/BenchDrawing.h"
#include "bench/FigureRecorder.h"

std::unique_ptr<QGraphicsScene> BuildScene(const std::vector<TPeerShape>& Shapes, const QRectF& Page,
                                           QGraphicsScene::ItemIndexMethod Index);
// Renders the scene's Source rectangle into Target (same size), over a white background.
void RenderScene(QGraphicsScene& Scene, QImage& Target, const QRectF& Source);
// Draws every polygon whose bounds meet Source, translated so that Source's corner lands
// on Target's origin.
void PaintLoop(const std::vector<TPeerShape>& Shapes, QImage& Target, const QRect& Source);

// The same for the figures the control itself draws for each shape (bench/FigureRecorder.h):
// one item per shape that paints its figures, or a loop drawing them.
std::unique_ptr<QGraphicsScene> BuildFigureScene(const std::vector<TShapeFigures>& Shapes, const QRectF& Page,
                                                 QGraphicsScene::ItemIndexMethod Index);
void PaintFigureLoop(const std::vector<TShapeFigures>& Shapes, QImage& Target, const QRect& Source);
