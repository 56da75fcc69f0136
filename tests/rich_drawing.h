#pragma once
// A drawing as people leave it: a shape of every class with every field filled (captions,
// label texts and information lines, labels, user data, pens, brushes, fonts, text lines, a picture,
// rule line text), groups and a combine, connectors attached at both ends, three layers (one
// hidden), one locked shape. The editing suites start from it, so that an edit which loses or
// doubles a field shows.

#include <memory>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/shapes/FlowShape.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/RuleLine.h"
#include "cad/shapes/Text.h"

namespace richdrawing {

// Fills every field the base class and the shape's own class store.
inline void Fill(TMyShape& S, int N) {
  // Every third shape carries strings longer than a record holds (documents keep them beside it).
  const std::string Tag = std::to_string(N) + (N % 3 == 2 ? std::string(300, 'x') + "\xC3\xA4" : "");
  S.SetCaption("Caption " + Tag + " \xC3\xA4\xE2\x82\xAC");
  S.SetInfo("Info " + Tag);
  TStrings Lines;
  Lines.Add("first information line " + Tag);
  Lines.Add("second \xC3\xB6");
  S.SetMultiInfo(Lines);
  S.UserData().AddItem("key" + Tag, "value " + Tag);
  S.UserData().AddItem("owner", "\xC3\xA9quipe");
  S.Pen().SetColor(RGB(20 * N % 256, 90, 200));
  S.Pen().SetWidth(1 + N % 3);
  S.Brush().SetColor(RGB(250, 200 - 10 * N % 200, 120));
  if (N % 3 == 1) S.Brush().SetStyle(TBrushStyle::bsDiagCross);
  S.Font().SetName("DejaVu Sans");
  S.Font().SetSize(8 + N % 5);
  S.SetTag(1000 + N);
  S.SetLabel("Label " + Tag + "\nsecond \xE2\x9C\x93 line");
  S.SetLabelHAlign(TAlignment(N % 3));
  S.SetLabelVAlign(TVAlignment((N + 1) % 3));
  S.SetLabelPosition(0.25 + 0.05 * (N % 10));
  if (auto* T = dynamic_cast<TMyText*>(&S)) {
    TStrings Text;
    Text.Add("One");
    Text.Add("Two \xE2\x86\x92 three");
    Text.Add("");
    Text.Add("Last line " + Tag);
    T->SetLines(Text);
    T->SetIsBorder(true);
  }
  if (auto* R = dynamic_cast<TMyRuleLine*>(&S)) {
    R->SetUserInfo("rule " + Tag);
    R->SetShowUserInfo(true);
  }
  if (auto* Flow = dynamic_cast<TMyFlowShape*>(&S)) Flow->SetKind(TFlowKind(1 + N % 9));
  if (auto* Image = dynamic_cast<TMyImage*>(&S)) {
    TBitmap Picture;
    Picture.SetSize(8, 6);
    for (int Y = 0; Y < 6; ++Y)
      for (int X = 0; X < 8; ++X) Picture.SetPixel(X, Y, RGB(30 * X, 40 * Y, 128));
    Image->SetBitmap(&Picture);
  }
}

// A shape as a drawing tool finishes it, between the device points given, on the current layer.
inline TMyShape* Draw(TMyCAD& C, const std::string& ClassName, const std::vector<TPoint>& Points) {
  std::unique_ptr<TMyShape> S = C.CreateShapeByClassName(ClassName);
  for (const TPoint& P : Points) S->AddCreationPoint(P);
  S->CreationFinished(Points.front(), Points.back());
  S->SetShapeId(C.NextShapeId());
  S->SetName("Shape" + std::to_string(C.NextShapeId()));
  TMyShape* Raw = S.get();
  return C.AddShape(S) ? Raw : nullptr;
}

inline TMyShape* Box(TMyCAD& C, const std::string& ClassName, int X, int Y) {
  return Draw(C, ClassName, {Point(X, Y), Point(X + 60, Y + 40)});
}

// A connector drawn with the mouse from connection point A of From to B of To.
inline void Join(TMyCAD& C, TMyShape* From, int A, TMyShape* To, int B) {
  const TPoint P = MyPointToPoint(From->GetScreenLinkPoint(A)), Q = MyPointToPoint(To->GetScreenLinkPoint(B));
  C.SetShapeTool(TDrawTool::SpLinkLine);
  C.MouseDown(TMouseButton::mbLeft, {}, P.X, P.Y);
  C.MouseMove({}, (P.X + Q.X) / 2, (P.Y + Q.Y) / 2);
  C.MouseMove({}, Q.X, Q.Y);
  C.MouseUp(TMouseButton::mbLeft, {}, Q.X, Q.Y);
  C.SetShapeTool(TDrawTool::SpSelecting);
}

// Needs SideLinkPoints on and a page of at least 700 x 520 pixels.
inline void Build(TMyCAD& C) {
  int N = 0;
  std::vector<TMyShape*> Boxes;
  for (const char* ClassName : {"TMyRectangle", "TMyEllipse", "TMyText", "TMyImage", "TMyRectangle"}) {
    Boxes.push_back(Box(C, ClassName, 20 + 130 * N, 20));
    Fill(*Boxes.back(), N++);
  }
  const std::vector<std::pair<std::string, std::vector<TPoint>>> Figures = {
      {"TMyLine", {Point(20, 120), Point(120, 160)}},
      {"TMyRuleLine", {Point(150, 120), Point(260, 120)}},
      {"TMyPolyLine", {Point(290, 120), Point(330, 170), Point(380, 120)}},
      {"TMyPolygon", {Point(420, 110), Point(470, 140), Point(420, 170), Point(380, 140)}},
      {"TMyPolyBezier", {Point(520, 120), Point(540, 100), Point(580, 170), Point(620, 130)}},
      {"TMyElliArc", {Point(20, 200), Point(100, 260), Point(60, 200)}},
      {"TMyLinkPoint", {Point(150, 220), Point(156, 226)}},
  };
  for (const auto& [ClassName, Points] : Figures)
    if (TMyShape* S = Draw(C, ClassName, Points)) Fill(*S, N++);
  Join(C, Boxes[0], 1, Boxes[1], 3);
  Join(C, Boxes[1], 2, Boxes[3], 0);
  Join(C, Boxes[2], 1, Boxes[4], 3);
  // A flowchart node between the figures, attached to a box.
  TMyShape* Node = Box(C, "TMyFlowShape", 300, 200);
  Fill(*Node, N++);
  Join(C, Boxes[3], 2, Node, 1);
  // A group of two boxes with a connector between them, and a combine of two.
  TMyShape* A = Box(C, "TMyRectangle", 220, 300);
  TMyShape* B = Box(C, "TMyEllipse", 360, 300);
  Fill(*A, N++);
  Fill(*B, N++);
  Join(C, A, 1, B, 3);
  C.ClearSelection();
  C.SelectShape(A);
  C.SelectShape(B);
  C.SelectShape(C.ShapeByIndex(C.ShapeCount() - 1));
  if (TMyShape* G = C.GroupSelected()) Fill(*G, N++);
  C.ClearSelection();
  C.SelectShape(Box(C, "TMyRectangle", 20, 400));
  C.SelectShape(Box(C, "TMyRectangle", 60, 430));
  if (TMyShape* K = C.CombineSelected()) Fill(*K, N++);
  C.ClearSelection();
  Boxes[4]->SetLocked(true);
  C.AddLayer("Notes", true);
  TMyShape* Note = Box(C, "TMyText", 520, 300);
  Fill(*Note, N++);
  Join(C, Boxes[4], 2, Note, 0);
  C.AddLayer("Hidden", false);
  Fill(*Box(C, "TMyRectangle", 520, 420), N++);
  C.SetCurLayer(C.Layers().front().LayerId);
  C.ClearSelection();
}

}  // namespace richdrawing
