#pragma once
// Minimal shapes for exercising the shape base and the control before the concrete shape
// classes exist: a plain shape with helpers to set its geometry, and a connector.

#include <memory>
#include <string>

#include "cad/History.h"
#include "cad/MyCAD.h"

class TTestShape : public TMyShape {
 public:
  using TMyShape::TMyShape;
  std::string ClassName() const override { return "TTestShape"; }

  void AddPoint(float X, float Y) { FPoints.push_back(TMyPoint{X, Y}); }
  void AddLinkPoint(float X, float Y) { FLinkPoints.push_back(TMyPoint{X, Y}); }
  void SetCenter(const TMyPoint& P) { FCenter = P; }
  // A box from (L, T) to (R, B), its centre in the middle.
  void SetBox(float L, float T, float R, float B) {
    FPoints = {{L, T}, {R, T}, {R, B}, {L, B}};
    FCenter = TMyPoint{(L + R) / 2, (T + B) / 2};
  }
};

class TTestConnector : public TTestShape {
 public:
  using TTestShape::TTestShape;
  std::string ClassName() const override { return "TTestConnector"; }
  bool IsConnector() const override { return true; }
  void GetConnectorEnds(int& StartShape, int& StartLink, int& EndShape, int& EndLink) const override {
    StartShape = FStartShape;
    StartLink = FStartLink;
    EndShape = FEndShape;
    EndLink = FEndLink;
  }
  void SetConnectorEnds(int StartShape, int StartLink, int EndShape, int EndLink) override {
    FStartShape = StartShape;
    FStartLink = StartLink;
    FEndShape = EndShape;
    FEndLink = EndLink;
  }

  int FStartShape = -1;
  int FStartLink = -1;
  int FEndShape = -1;
  int FEndLink = -1;
};

inline const TShapeRegistration TestShapeClass{"TTestShape", ShapeConstructor<TTestShape>};
inline const TShapeRegistration TestConnectorClass{"TTestConnector", ShapeConstructor<TTestConnector>};

// Adds a new shape the way a drawing tool does: numbered, named, on the current layer.
template <typename Shape = TTestShape>
Shape* AddTestShape(TMyCAD& CAD) {
  auto Owned = std::make_unique<Shape>(&CAD);
  Shape* Raw = Owned.get();
  Raw->SetShapeId(CAD.NextShapeId());
  Raw->SetName("Shape" + std::to_string(CAD.NextShapeId()));
  std::unique_ptr<TMyShape> Base = std::move(Owned);
  if (!CAD.AddShape(Base)) return nullptr;
  return Raw;
}

// Makes Group the parent of Members.
inline void MakeGroup(TMyShape& Group, std::initializer_list<TMyShape*> Members) {
  TMyShapeNo Children;
  for (TMyShape* M : Members) {
    Children.push_back(M->Index());
    M->SetParentIndex(Group.Index());
  }
  Group.SetChildren(Children);
}

// Attaches the connector's ends to two shapes, as the connector tools do.
inline void Connect(TTestConnector& Line, TMyShape* Start, TMyShape* End) {
  Line.SetConnectorEnds(Start ? Start->Index() : -1, Start ? 0 : -1, End ? End->Index() : -1, End ? 0 : -1);
  if (Start) Start->AddLinkedLine(Line.Index());
  if (End) End->AddLinkedLine(Line.Index());
}
