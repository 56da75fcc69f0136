#pragma once
// Edit history records and the shape factory that makes their copies.

#include <memory>
#include <string>
#include <vector>

#include "cad/Shape.h"

// One recorded shape. All records made by one recording share their Step.
struct TSavedShape {
  int Step = 0;
  std::string ShapeName;  // the shape's Name when recorded, at most 255 characters
  std::unique_ptr<TMyShape> Snapshot;
  std::string Action;
};

// Creates an empty shape of one concrete class for the given control.
using TShapeConstructor = std::unique_ptr<TMyShape> (*)(TMyCAD* ACAD);

// Makes a class known to CreateShapeByClassName. The library's own classes are listed in
// ShapeFactory.cpp; classes defined elsewhere (a host's, a test's) register themselves with
// a static TShapeRegistration.
void RegisterShapeClass(const std::string& ClassName, TShapeConstructor Create);
TShapeConstructor FindShapeClass(const std::string& ClassName);
// Every class name the factory knows, in name order.
std::vector<std::string> RegisteredShapeClasses();

struct TShapeRegistration {
  TShapeRegistration(const char* ClassName, TShapeConstructor Create) { RegisterShapeClass(ClassName, Create); }
};

// A constructor for the registry: ShapeConstructor<TMyRectangle>.
template <typename Shape>
std::unique_ptr<TMyShape> ShapeConstructor(TMyCAD* ACAD) {
  return std::make_unique<Shape>(ACAD);
}
