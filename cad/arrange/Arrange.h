#pragma once
// What the arranging commands of the control (TMyCAD::AlignSelection, DistributeSelection,
// SameSize) line up and spread.

// The edge or centre line the selected shapes are brought to: left, vertical centre, right,
// top, horizontal middle, bottom of the selection's bounds.
enum class TAlignEdge { aeLeft, aeCenter, aeRight, aeTop, aeMiddle, aeBottom };

// Which way the gaps between neighbouring shapes are made equal.
enum class TDistribute { dsHorizontal, dsVertical };
