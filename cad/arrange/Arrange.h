#pragma once
// What the arranging commands of the control (TMyCAD::AlignSelection, DistributeSelection,
// SameSize) line up and spread, and the frame helpers they share with hosts that size shapes.

#include "cad/geometry.h"

class TMyCAD;
class TMyShape;

// The edge or centre line the selected shapes are brought to: left, vertical centre, right,
// top, horizontal middle, bottom of the selection's bounds.
enum class TAlignEdge { aeLeft, aeCenter, aeRight, aeTop, aeMiddle, aeBottom };

// Which way the gaps between neighbouring shapes are made equal.
enum class TDistribute { dsHorizontal, dsVertical };

// The shape's points seen in its own unturned frame about its centre (logical units).
TMyShapeRect UnturnedFrame(const TMyShape& S);

// Scales S and its members by SX, SY in S's unturned frame, keeping that frame's top-left
// corner where it is; locked shapes keep their points. No history record, no re-routing.
void ScaleShapeFrame(TMyCAD& CAD, TMyShape& S, double SX, double SY);
