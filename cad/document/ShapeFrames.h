#pragma once
// The shape list of a document or fragment: a count, then one frame per shape holding the
// position other records name it by, its class name, the record version, the record and the
// strings too long for the record (docs/document-format.md).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/Shape.h"
#include "cad/document/DocumentFormat.h"
#include "cad/platform/Streams.h"

struct TFramedShape {
  int Position;
  TMyShape* Shape;
};

void WriteShapeFrames(TStream& Stream, const std::vector<TFramedShape>& Shapes);

// In a document the positions are the frame numbers and every reference must name one of
// them; a fragment carries the positions its shapes had in the drawing they were copied
// from, and a reference to a position it does not hold names a shape left behind.
enum class TFrameNumbering : uint8_t { Document, Fragment };

struct TReadShapes {
  // Owned by the control the reader was given but not in its list yet; their references
  // are positions in this vector.
  std::vector<std::unique_ptr<TMyShape>> Shapes;
  std::vector<std::string> Warnings;
};

// Reads and checks every frame; a shape of an unknown class or record version is skipped
// with a warning and every reference to it dropped. EReadError for anything else wrong.
TReadShapes ReadShapeFrames(TDocReader& Reader, TMyCAD& CAD, TFrameNumbering Numbering);
