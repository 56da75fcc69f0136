// Editing labels in place: which shape a key or double click opens, and the box the site
// puts its editor over; sliding a route label along its route with the selecting tool.

#include "cad/LabelDrawing.h"
#include "cad/MyCAD.h"

bool TMyCAD::EditLabel(TMyShape* Shape, const std::string& Typed) {
  if (!Shape || !TakesLabel(*Shape) || Shape->Locked() || Shape->PointCount() == 0) return false;
  FSite->EditLabel(*Shape, LabelEditBox(*Shape), Typed);
  return true;
}

// Control characters (Enter, Tab, Escape, Delete) are no text to start a label with.
bool TMyCAD::KeyPress(const std::string& Text) {
  if (!FBuiltInKeys || FAction == TCADAction::caNone || FSelected.size() != 1 || Text.empty()) return false;
  const auto First = static_cast<unsigned char>(Text.front());
  if (First < 0x20 || First == 0x7F) return false;
  return EditLabel(FSelected.front(), Text);
}

bool TMyCAD::PressesSlidableLabel(const TMyShape* S) const {
  return FAction == TCADAction::caSelecting && S && !S->Locked() && RouteLabelHit(*S, FDownPoint);
}

void TMyCAD::StartLabelSlide() {
  FSlidePreview = TRect{};
  FAction = TCADAction::caSlidingLabel;
}

// The preview is the outline of the label's patch where the label would go, drawn in the
// rubber band's pen so that drawing it again takes it off; none where the label already is.
void TMyCAD::LabelSlideMove(int X, int Y) {
  TLabelLayout Layout;
  if (!FCurShape || !LayOutLabel(*FCurShape, Layout)) return;
  SetRubberBandPen();
  const TRect& Old = FSlidePreview;
  if (!IsRectEmpty(Old) && !SmoothPreviews()) Canvas().Rectangle(Old.Left, Old.Top, Old.Right, Old.Bottom);
  FCurPoint = Point(X, Y);
  const TMyPoint From = RoutePointAt(*FCurShape, FCurShape->LabelPosition());
  const TMyPoint To = RoutePointAt(*FCurShape, RouteFractionNear(*FCurShape, PointToMyPoint(FCurPoint)));
  const int DX = RoundToInt(To.X - From.X), DY = RoundToInt(To.Y - From.Y);
  FSlidePreview = TRect{};
  if (DX == 0 && DY == 0) return;
  FSlidePreview = Layout.Patch;
  OffsetRect(FSlidePreview, DX, DY);
  BeginPreviewFrame();
  Canvas().Rectangle(FSlidePreview.Left, FSlidePreview.Top, FSlidePreview.Right, FSlidePreview.Bottom);
}

// One recorded change; a click on the label leaves it where it is.
void TMyCAD::LabelSlideRelease(int X, int Y) {
  if (!IsRectEmpty(FSlidePreview)) {
    // A smoothed preview came off when the release began.
    if (!SmoothPreviews()) {
      SetRubberBandPen();
      Canvas().Rectangle(FSlidePreview.Left, FSlidePreview.Top, FSlidePreview.Right, FSlidePreview.Bottom);
    }
    FSlidePreview = TRect{};
  }
  if (FCurShape && !ReleasedWherePressed(X, Y)) {
    FModified = true;
    FCurShape->SetLabelPosition(RouteFractionNear(*FCurShape, PointToMyPoint(FCurPoint)));
  }
  FAction = FResumeAction;
  Invalidate();
}
