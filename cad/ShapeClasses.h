#pragma once
// Class tests the mouse tools make on shapes. Box shapes are recognised by type; the line,
// group and connection-point families by the class names they register with the factory.

#include <initializer_list>
#include <string_view>

#include "cad/Shape.h"
#include "cad/shapes/Rectangle.h"

inline bool ClassIsOneOf(const TMyShape* S, std::initializer_list<std::string_view> Names) {
  if (!S) return false;
  const std::string Name = S->ClassName();
  for (std::string_view N : Names)
    if (Name == N) return true;
  return false;
}

// TMyRectangle and every box built on it (ellipse, text, image, group, connection points).
inline bool IsBoxShape(const TMyShape* S) { return dynamic_cast<const TMyRectangle*>(S) != nullptr; }

// TMyLine and its descendants.
inline bool IsLineShape(const TMyShape* S) {
  return ClassIsOneOf(S, {"TMyLine", "TMyRuleLine", "TMyLinkLine", "TMyPolyLine", "TMyPolygon"});
}

// Shapes drawn vertex by vertex, whose rubber band starts at the last vertex.
inline bool IsPolyLineShape(const TMyShape* S) { return ClassIsOneOf(S, {"TMyPolyLine", "TMyPolygon"}); }

// Two-point lines whose resizing Shift keeps horizontal or vertical (these classes only).
inline bool IsStraightLineClass(const TMyShape* S) { return ClassIsOneOf(S, {"TMyLine", "TMyRuleLine"}); }

// Combined shapes are the only obstacles connector routes walk around.
inline bool IsCombineShape(const TMyShape* S) { return ClassIsOneOf(S, {"TMyCombine"}); }

inline bool IsGroupShape(const TMyShape* S) { return ClassIsOneOf(S, {"TMyGroup", "TMyCombine"}); }

// A connection point placed on a line: it wins every pick it takes part in.
inline bool IsLineLinkLine(const TMyShape* S) { return ClassIsOneOf(S, {"TMyLineLinkLine"}); }
