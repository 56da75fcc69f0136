// The shape factory: class names to constructors, for the history's copies and for
// records read back by class name.

#include <map>

#include "cad/History.h"
#include "cad/Line.h"
#include "cad/MyCAD.h"
#include "cad/shapes/ElliArc.h"
#include "cad/shapes/FlowShape.h"
#include "cad/shapes/Group.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/LinkPoint.h"
#include "cad/shapes/PolyBezier.h"
#include "cad/shapes/PolyLine.h"
#include "cad/shapes/Rectangle.h"
#include "cad/shapes/RuleLine.h"
#include "cad/shapes/Text.h"

namespace {

using TShapeClasses = std::map<std::string, TShapeConstructor>;

// The library's own classes are listed here rather than registered from their files:
// mycad is a static library, and the linker leaves out an object file that nothing refers
// to, static registration object and all.
TShapeClasses& Registry() {
  static TShapeClasses Classes = {
      {"TMyRectangle", ShapeConstructor<TMyRectangle>},
      {"TMyPolyBezier", ShapeConstructor<TMyPolyBezier>},
      {"TMyElliArc", ShapeConstructor<TMyElliArc>},
      {"TMyLine", ShapeConstructor<TMyLine>},
      {"TMyPolyLine", ShapeConstructor<TMyPolyLine>},
      {"TMyPolygon", ShapeConstructor<TMyPolygon>},
      {"TMyRuleLine", ShapeConstructor<TMyRuleLine>},
      {"TMyEllipse", ShapeConstructor<TMyEllipse>},
      {"TMyText", ShapeConstructor<TMyText>},
      {"TMyImage", ShapeConstructor<TMyImage>},
      {"TMyGroup", ShapeConstructor<TMyGroup>},
      {"TMyCombine", ShapeConstructor<TMyCombine>},
      {"TMyLinkPoint", ShapeConstructor<TMyLinkPoint>},
      {"TMyLineLinkLine", ShapeConstructor<TMyLineLinkLine>},
      {"TMyLinkLine", ShapeConstructor<TMyLinkLine>},
      {"TMyFlowShape", ShapeConstructor<TMyFlowShape>},
  };
  return Classes;
}

}  // namespace

void RegisterShapeClass(const std::string& ClassName, TShapeConstructor Create) { Registry()[ClassName] = Create; }

TShapeConstructor FindShapeClass(const std::string& ClassName) {
  const auto It = Registry().find(ClassName);
  return It == Registry().end() ? nullptr : It->second;
}

std::vector<std::string> RegisteredShapeClasses() {
  std::vector<std::string> Names;
  for (const auto& Entry : Registry()) Names.push_back(Entry.first);
  return Names;
}

std::unique_ptr<TMyShape> TMyCAD::CreateShapeByClassName(const std::string& ClassName, TMyCAD* ACAD) {
  const TShapeConstructor Create = FindShapeClass(ClassName);
  return Create ? Create(ACAD ? ACAD : this) : nullptr;
}
