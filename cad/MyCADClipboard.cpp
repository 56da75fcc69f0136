// Cut, copy, paste and duplicate. A copy is a shape fragment (cad/document/Fragment.h): the
// selection with its group members and the connectors among the copied shapes. A paste adds
// the fragment's shapes as new shapes, in one recorded "ACT_ADD" step, and selects them.

#include <optional>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/document/Export.h"
#include "cad/document/Fragment.h"
#include "cad/geometry.h"
#include "cad/platform/Clipboard.h"
#include "cad/platform/Streams.h"
#include "cad/shapes/Image.h"

namespace {

std::vector<uint8_t> SelectionFragment(const TMyCAD& CAD) {
  std::vector<int> Indices;
  for (const TMyShape* S : CAD.Selected()) Indices.push_back(S->Index());
  TMemoryStream Stream;
  WriteShapesFragment(CAD, Indices, Stream);
  return Stream.Bytes();
}

// One grid step on the screen, whatever the zoom.
TPoint GridStep(TMyCAD& CAD) {
  const TGridObject& Grid = CAD.GridOperation();
  const long double S = CAD.DeviceScale();
  return Point(RoundToInt(Grid.GridWidth() * S), RoundToInt(Grid.GridHeight() * S));
}

// The shapes from list position First on are the paste: they move as one block so that
// their top-left lands at At, or one grid step from where the copies were taken. The base
// class moves each shape alone: a connector's own OffsetBy would attach its ends to
// whatever lies under them at the new place, and the pasted ends are already right.
void PlacePasted(TMyCAD& CAD, int First, const TArrMyShape& TopLevel, const std::optional<TPoint>& At) {
  TPoint Delta = GridStep(CAD);
  if (At) {
    const TMyShapeRect Bounds = CAD.ShapesScreenBounds(TopLevel, int(TopLevel.size()) - 1);
    Delta = Point(At->X - RoundToInt(Bounds.MinX), At->Y - RoundToInt(Bounds.MinY));
  }
  for (int I = First; I < CAD.ShapeCount(); ++I) CAD.ShapeByIndex(I)->TMyShape::OffsetBy(Delta.X, Delta.Y);
}

// Records every shape from First on as one added step, selects the new top-level shapes and
// tells the host about each.
void FinishPaste(TMyCAD& CAD, int First, const TArrMyShape& TopLevel) {
  TArrMyShape Added;
  for (int I = First; I < CAD.ShapeCount(); ++I) Added.push_back(CAD.ShapeByIndex(I));
  CAD.RecordHistory(Added, "ACT_ADD");
  CAD.ClearSelection();
  for (TMyShape* S : TopLevel) CAD.SelectShape(S);
  for (TMyShape* S : TopLevel) FireEvent(CAD.OnShapeAdded, S, CAD.ShapeCount());
  CAD.SetModified(true);
  CAD.Invalidate();
}

bool PasteFragment(TMyCAD& CAD, const std::vector<uint8_t>& Fragment, const std::optional<TPoint>& At) {
  TMemoryStream Stream;
  Stream.WriteBuffer(Fragment.data(), int64_t(Fragment.size()));
  Stream.SetPosition(0);
  const int First = CAD.ShapeCount();
  std::vector<int> Positions;
  try {
    Positions = AppendShapesFragment(CAD, Stream);
  } catch (const EReadError& E) {
    CAD.Site().MessageBox(std::string("Cannot paste: ") + E.what());
    return false;
  }
  TArrMyShape TopLevel;
  for (int I : Positions) TopLevel.push_back(CAD.ShapeByIndex(I));
  if (TopLevel.empty()) return false;
  PlacePasted(CAD, First, TopLevel, At);
  FinishPaste(CAD, First, TopLevel);
  return true;
}

bool Paste(TMyCAD& CAD, const std::optional<TPoint>& At) {
  if (CAD.LayerCount() == 0) {
    CAD.Site().MessageBox("Cannot paste: the drawing has no layer");
    return false;
  }
  const std::vector<uint8_t> Fragment = ClipboardFragment();
  if (!Fragment.empty()) return PasteFragment(CAD, Fragment, At);
  TBitmap Picture;
  if (!ClipboardPicture(Picture)) return false;
  return CAD.AddPicture(Picture, At.value_or(GridStep(CAD)));
}

}  // namespace

// Other programs get the selection as PNG and SVG pictures beside our own fragment; a
// selection too large for a picture is still copied, as shapes only.
bool TMyCAD::CopySelection() {
  if (FSelected.empty()) return false;
  TClipboardContent Content{SelectionFragment(*this), {}, {}};
  TExportOptions Pictures;
  Pictures.SelectionOnly = true;
  try {
    Content.Png = ExportPngBytes(*this, Pictures);
    Content.Svg = ExportSvgBytes(*this, Pictures);
  } catch (const EExportError&) {
    Content.Png.clear();
    Content.Svg.clear();
  }
  SetClipboardContent(Content);
  return true;
}

// One recorded deletion for the whole selection, so that it is one step in the history.
bool TMyCAD::CutSelection() {
  if (!CopySelection()) return false;
  TEditScope Edit(*this);
  TArrMyShape Unlocked;
  std::vector<uint32_t> Ids;
  for (TMyShape* S : FSelected)
    if (!S->Locked()) {
      Unlocked.push_back(S);
      Ids.push_back(S->ShapeId());
    }
  RecordHistory(Unlocked, "ACT_DELETE");
  DeleteShapes(Ids, false);
  if (!Ids.empty()) {
    SetModified(true);
    Invalidate();
  }
  return true;
}

bool TMyCAD::PasteClipboard() {
  TEditScope Edit(*this);
  return Paste(*this, std::nullopt);
}

bool TMyCAD::PasteClipboardAt(const TPoint& Pt) {
  TEditScope Edit(*this);
  return Paste(*this, Pt);
}

bool TMyCAD::DuplicateSelection() {
  if (FSelected.empty() || LayerCount() == 0) return false;
  TEditScope Edit(*this);
  return PasteFragment(*this, SelectionFragment(*this), std::nullopt);
}

bool TMyCAD::AddPicture(TBitmap& Picture, const TPoint& Pt) {
  if (Picture.Empty() || LayerCount() == 0) return false;
  if (!Picture.FitsPictureLimit()) {
    FSite->MessageBox("Cannot add the picture: " + std::to_string(Picture.Width()) + " x " +
                      std::to_string(Picture.Height()) + " pixels, more than the " + std::to_string(kMaxPicturePixels) +
                      " an image can hold");
    return false;
  }
  TEditScope Edit(*this);
  auto Owned = std::make_unique<TMyImage>(this);
  TMyImage* Image = Owned.get();
  const TPoint Far = Point(Pt.X + Picture.Width(), Pt.Y + Picture.Height());
  Image->AddCreationPoint(Pt);
  Image->AddCreationPoint(Far);
  Image->SetBitmap(&Picture);
  Image->CreationFinished(Pt, Far);
  Image->SetShapeId(NextShapeId());
  Image->SetName("Shape" + std::to_string(NextShapeId()));
  const int First = ShapeCount();
  std::unique_ptr<TMyShape> Shape = std::move(Owned);
  if (!AddShape(Shape)) return false;
  FinishPaste(*this, First, {Image});
  return true;
}

bool TMyCAD::CanPaste() const { return LayerCount() > 0 && (!ClipboardFragment().empty() || ClipboardHasPicture()); }
