#pragma once
// Shape fragments: a part of a drawing as bytes, for the clipboard. A fragment holds the
// chosen top-level shapes with all their group members and the connectors between them, in
// the drawing's order, framed as in a document (docs/document-format.md).

#include <vector>

#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"

// Writes the shapes at Indices (a member stands for its top-level group) with their members,
// plus every connector whose two ends are attached to written shapes. A written connector
// with an end on a shape left behind comes back with that end free. std::out_of_range for
// an index that names no shape.
void WriteShapesFragment(const TMyCAD& CAD, const std::vector<int>& Indices, TStream& Stream);

// Appends the fragment's shapes on top of CAD's list on the current layer, numbered and named
// as new shapes ("Shape" and the id), links renumbered; returns the list positions of the
// new top-level shapes. All or nothing: EReadError for a damaged fragment (or a drawing
// without layers), with CAD unchanged.
std::vector<int> AppendShapesFragment(TMyCAD& CAD, TStream& Stream);
