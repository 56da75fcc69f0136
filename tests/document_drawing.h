#pragma once
// A drawing with one shape of every library class, a group, connectors attached to shapes,
// two layers, user data and strings of awkward lengths, for the document tests, the tool
// tests and the fuzz seeds.

#include <memory>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/shapes/FlowShape.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/RuleLine.h"
#include "cad/shapes/Text.h"

namespace docsample {

inline const std::vector<std::string>& LibraryClasses() {
  static const std::vector<std::string> Classes = {
      "TMyRectangle", "TMyEllipse", "TMyText",     "TMyImage",    "TMyLine",     "TMyRuleLine", "TMyPolyLine",     "TMyPolygon",
      "TMyPolyBezier", "TMyElliArc", "TMyLinkPoint", "TMyLineLinkLine", "TMyGroup", "TMyCombine", "TMyLinkLine", "TMyFlowShape"};
  return Classes;
}

// N bytes of text; non-ASCII ones are two-byte characters with an ASCII tail where N is odd.
inline std::string Bytes(size_t N, bool NonAscii) {
  std::string S;
  while (S.size() + (NonAscii ? 2 : 1) <= N) S += NonAscii ? "\xC3\xA4" : "a";
  S.resize(N, 'z');
  return S;
}

// Adds Shape as a drawing tool would: numbered, named, on the current layer.
inline TMyShape* Add(TMyCAD& CAD, std::unique_ptr<TMyShape> Shape) {
  TMyShape* Raw = Shape.get();
  Raw->SetShapeId(CAD.NextShapeId());
  Raw->SetName("Shape" + std::to_string(CAD.NextShapeId()));
  CAD.AddShape(Shape);
  return Raw;
}

inline TMyShape* AddBox(TMyCAD& CAD, const std::string& ClassName, int X, int Y) {
  auto Shape = CAD.CreateShapeByClassName(ClassName);
  Shape->AddCreationPoint(TPoint{X, Y});
  Shape->AddCreationPoint(TPoint{X + 40, Y + 30});
  Shape->AddCreationPoint(TPoint{X + 20, Y + 50});
  return Add(CAD, std::move(Shape));
}

inline void Group(TMyShape& Group, const std::vector<TMyShape*>& Members) {
  TMyShapeNo Children;
  for (TMyShape* M : Members) {
    Children.push_back(M->Index());
    M->SetParentIndex(Group.Index());
  }
  Group.SetChildren(Children);
}

inline TMyShape* Connect(TMyCAD& CAD, TMyShape* Start, TMyShape* End) {
  TMyShape* Line = AddBox(CAD, "TMyLinkLine", 5, 5);
  Line->SetConnectorEnds(Start ? Start->Index() : -1, Start ? 0 : -1, End ? End->Index() : -1, End ? 0 : -1);
  if (Start) Start->AddLinkedLine(Line->Index());
  if (End) End->AddLinkedLine(Line->Index());
  return Line;
}

// Strings of 0, 255, 256 and 100,000 bytes, ASCII and not, in every string field there is.
inline void FillStrings(TMyShape& S, size_t Length, bool NonAscii) {
  const std::string Text = Bytes(Length, NonAscii);
  S.SetCaption(Text);
  S.SetInfo(Bytes(Length / 2 + 200, !NonAscii));
  S.Font().SetName(Length > 0 ? Text.substr(0, std::min<size_t>(Length, 300)) : "DejaVu Sans");
  S.MultiInfo().Add(Text);
  S.MultiInfo().Add("second");
  S.UserData().AddItem(Bytes(Length, !NonAscii), Text);
  S.UserData().AddItem("k", "v");
  if (auto* T = dynamic_cast<TMyText*>(&S)) {
    TStrings Lines;
    Lines.Add(Text);
    Lines.Add("");
    Lines.Add(Bytes(300, true));
    T->SetLines(Lines);
  }
  if (auto* R = dynamic_cast<TMyRuleLine*>(&S)) R->SetUserInfo(Text);
}

// The whole sample: a shape of every class on two layers, a group of two with a connector
// inside it, connectors between top-level shapes and one with a free end.
inline void BuildDrawing(TMyCAD& CAD) {
  CAD.SetPageStyle(TPageStyle::A5);
  CAD.SetColorOfBackGround(RGB(250, 240, 230));
  CAD.SetPageHead(Bytes(300, true));
  CAD.UserData().AddItem("author", Bytes(256, true));
  TBitmap Background;
  Background.SetSize(4, 3);
  Background.SetPixel(2, 1, clBlue);
  CAD.SetBkBitmap(&Background);
  CAD.SetBkBitmapMode(TBkBitmapMode::Tiled);
  const size_t Lengths[] = {0, 255, 256, 100000};
  std::vector<TMyShape*> Made;
  int N = 0;
  for (const std::string& ClassName : LibraryClasses()) {
    if (ClassName == "TMyLinkLine" || ClassName == "TMyGroup") continue;
    if (N == 7) CAD.AddLayer("Second layer", false);
    TMyShape* S = AddBox(CAD, ClassName, 10 + 30 * N, 20 + 10 * N);
    FillStrings(*S, Lengths[N % 4], N % 2 == 1);
    // Labels of every length too, with settings off their defaults on every other shape.
    S->SetLabel(Bytes(Lengths[(N + 1) % 4], N % 2 == 0));
    if (N % 2) {
      S->SetLabelHAlign(TAlignment::taRightJustify);
      S->SetLabelVAlign(TVAlignment::vaTop);
      S->SetLabelPosition(0.125);
    }
    if (auto* Flow = dynamic_cast<TMyFlowShape*>(S)) Flow->SetKind(TFlowKind::fkDocument);
    if (auto* Image = dynamic_cast<TMyImage*>(S)) {
      TBitmap Picture;
      Picture.SetSize(3, 2);
      Picture.SetPixel(1, 1, clRed);
      Image->SetBitmap(&Picture);
    }
    Made.push_back(S);
    ++N;
  }
  Made[0]->SetName(Bytes(300, false));
  TMyShape* A = AddBox(CAD, "TMyRectangle", 300, 300);
  TMyShape* B = AddBox(CAD, "TMyEllipse", 400, 300);
  TMyShape* Inner = Connect(CAD, A, B);
  TMyShape* G = AddBox(CAD, "TMyGroup", 290, 290);
  Group(*G, {A, B, Inner});
  Connect(CAD, Made[0], Made[1]);
  Connect(CAD, G, Made[2]);
  Connect(CAD, Made[3], nullptr);
}

// A drawing small enough to keep in the repository: two rectangles joined by a connector
// and grouped with it, an ellipse, a text box on a second layer, a connector with a free end.
inline void BuildSmallDrawing(TMyCAD& CAD) {
  TMyShape* A = AddBox(CAD, "TMyRectangle", 10, 10);
  TMyShape* B = AddBox(CAD, "TMyRectangle", 120, 10);
  TMyShape* Inner = Connect(CAD, A, B);
  TMyShape* G = AddBox(CAD, "TMyGroup", 5, 5);
  Group(*G, {A, B, Inner});
  TMyShape* E = AddBox(CAD, "TMyEllipse", 60, 120);
  Connect(CAD, E, nullptr);
  CAD.AddLayer("Notes", true);
  TMyShape* T = AddBox(CAD, "TMyText", 200, 200);
  FillStrings(*T, 300, true);
  CAD.UserData().AddItem("title", "Sample");
}

}  // namespace docsample
