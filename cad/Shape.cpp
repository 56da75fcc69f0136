/*
 * Holds the state every shape shares and reports its changes to the owning control through
 * NoteChange. Rarely used fields sit in a separate record that is created on the first write that
 * needs it. Changes to pen, brush, font and gradient also run down to a group's members, which are
 * found by list position through the control. Copying is split in two: CopyShapeData takes the
 * look and geometry, CopyLinks the index, parent, children and attached connectors. The methods at
 * the end are neutral defaults that do nothing or answer "none".
 */
#include "cad/Shape.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "cad/MyCAD.h"
#include "cad/bitmaps.h"

namespace {

bool IsValidIdentifier(const std::string& S) {
  // The parameter is unsigned because isalnum is undefined for negative char values. The 0x80 test
  // below keeps letters to ASCII whatever the locale: "Box_1" passes, "1Box" does not.
  auto Word = [](unsigned char C) { return std::isalnum(C) || C == '_'; };
  if (S.empty()) return true;  // a component may have no name
  if (std::isdigit((unsigned char)S[0])) return false;
  return std::all_of(S.begin(), S.end(), [&](char C) { return (unsigned char)C < 0x80 && Word(C); });
}

}  // namespace

TMyShape::TMyShape(TMyCAD* ACAD) : FCAD(ACAD) {
  // Checked before the first use: the copies below and nearly every setter go through the control
  // without testing it again.
  if (!ACAD) throw std::invalid_argument("TMyShape needs a control");
  FPen.Assign(ACAD->Pen());
  FBrush.Assign(ACAD->Brush());
  FFont.Assign(ACAD->Font());
  // Installed after the copies above, so that constructing a shape notifies nobody.
  FPen.OnChange = [this] { StyleChanged(); };
  FBrush.OnChange = [this] { StyleChanged(); };
  FFont.OnChange = [this] { FontChanged(); };
  FResizeEnable = ACAD->ResizeEnable();
}

TMyShape::~TMyShape() = default;

// One constant record of defaults, built on the first call and shared by all callers, so a
// reference to it stays valid.
const TMyShape::TExtras& TMyShape::NoExtras() {
  static const TExtras None;
  return None;
}

// The handlers are attached when the record is created, so later edits made directly to MultiInfo
// or UserData are reported as well. Call this only to write, since it allocates.
TMyShape::TExtras& TMyShape::WritableExtras() {
  if (!FExtras) {
    FExtras = std::make_unique<TExtras>();
    FExtras->MultiInfo.OnChange = [this] { NoteChange(); };
    FExtras->UserData.OnChange = [this] { NoteChange(); };
  }
  return *FExtras;
}

// A caption that was the old name stays what it was.
void TMyShape::SetName(const std::string& Value) {
  if (!IsValidIdentifier(Value)) throw std::invalid_argument("\"" + Value + "\" is not a valid component name");
  TakeName(Value);
  NoteChange();
  if (Caption().empty()) SetCaption(Value);
}

// While the caption equals the name only a flag says so, and no text is stored. A rename from "A"
// to "B" must therefore write "A" out as the caption before FName is overwritten.
void TMyShape::TakeName(const std::string& Value) {
  if (FCaptionIsName && Value != FName) {
    FCaptionIsName = false;
    SetExtra(&TExtras::Caption, FName);
  }
  FName = Value;
}

void TMyShape::SetCaption(const std::string& Value) {
  TakeCaption(Value);
  NoteChange();
}

void TMyShape::TakeCaption(const std::string& Value) {
  // An empty caption never counts as the name, even when the name is empty too. SetName relies on
  // this to find captions still to be filled.
  FCaptionIsName = !Value.empty() && Value == FName;
  SetExtra(&TExtras::Caption, FCaptionIsName ? std::string() : Value);
}

void TMyShape::SetInfo(const std::string& Value) {
  SetExtra(&TExtras::Info, Value);
  NoteChange();
}

void TMyShape::SetTag(int Value) {
  SetExtra(&TExtras::Tag, Value);
  NoteChange();
}

void TMyShape::SetLogHeight(int Value) {
  SetExtra(&TExtras::LogHeight, Value);
  NoteChange();
}

void TMyShape::SetLogWidth(int Value) {
  SetExtra(&TExtras::LogWidth, Value);
  NoteChange();
}

void TMyShape::SetMultiInfoAlignment(TAlignment Value) {
  SetExtra(&TExtras::MultiInfoAlignment, Value);
  NoteChange();
}

// Assign notifies only when the items differ.
void TMyShape::SetUserData(const TUserData& Value) {
  // An empty value on a shape without extras allocates nothing. Once extras exist it must still be
  // assigned, to clear the old items.
  if (FExtras || Value.Count() > 0) WritableExtras().UserData.Assign(Value);
}

void TMyShape::SetAngle(float Value) {
  // Without points there is nothing to turn, so the angle is just recorded. Otherwise the control
  // rotates the shape about the centre of its root shape, so a group member turns around its
  // group's centre and not its own.
  if (FPoints.empty()) {
    FAngle = Value;
    NoteChange();
    return;
  }
  FCAD->RotateShape(this, FCAD->RootShape(this)->GetCenter(), Value);
}

void TMyShape::SetColorBegin(TColor Value) {
  if (Value == ColorBegin()) return;
  WritableExtras().ColorBegin = Value;
  // The picture depends on both colours and the style, so it is renewed after the new colour is
  // stored.
  UpdateGradientBitmap();
  StyleChanged();
  FCAD->Invalidate();
}

void TMyShape::SetColorEnd(TColor Value) {
  if (Value == ColorEnd()) return;
  WritableExtras().ColorEnd = Value;
  UpdateGradientBitmap();
  StyleChanged();
  FCAD->Invalidate();
}

void TMyShape::SetGradientStyle(TGradientStyle Value) {
  if (Value == GradientStyle()) return;
  WritableExtras().GradientStyle = Value;
  StyleChanged();
  MirrorGradientBitmap();
  FCAD->Invalidate();
}

void TMyShape::SetIsFlipHorz(bool) {
  FCAD->FlipShapeHorz(this);
  // The picture is taken from the flip flags, so this has to follow the control's flip.
  MirrorGradientBitmap();
}

void TMyShape::SetIsFlipVert(bool) {
  FCAD->FlipShapeVert(this);
  MirrorGradientBitmap();
}

void TMyShape::MirrorGradientBitmap() { TakeGradientPicture(FIsFlipHorz, FIsFlipVert); }

const TBitmap& TMyShape::GradientBitmap() const {
  static const TBitmap None;
  const auto& Picture = Extra().GradientBitmap;
  return Picture ? *Picture : None;
}

void TMyShape::SetLocked(bool Value) {
  if (Value == FLocked) return;
  FCAD->LockShape(this, Value);
  FCAD->Invalidate();
}

void TMyShape::SetMultiInfo(const TStrings& Value) {
  if (FExtras || Value.Count() > 0) WritableExtras().MultiInfo.Assign(Value);
  FCAD->Invalidate();
}

void TMyShape::SetLabel(const std::string& Value) {
  if (Value == Label()) return;
  WritableExtras().Label = Value;
  NoteChange();
  FCAD->Invalidate();
}

void TMyShape::SetLabelHAlign(TAlignment Value) {
  if (Value == LabelHAlign()) return;
  WritableExtras().LabelHAlign = Value;
  NoteChange();
  FCAD->Invalidate();
}

void TMyShape::SetLabelVAlign(TVAlignment Value) {
  if (Value == LabelVAlign()) return;
  WritableExtras().LabelVAlign = Value;
  NoteChange();
  FCAD->Invalidate();
}

// A value outside 0 .. 1 (or not a number) names no place on the route.
void TMyShape::SetLabelPosition(double Value) {
  // NaN is caught first because its comparisons are all false and clamp could not bring it into
  // range. So 1.7 becomes 1, NaN becomes 0.5, and the equality test below always compares real
  // numbers.
  const double P = std::isnan(Value) ? 0.5 : std::clamp(Value, 0.0, 1.0);
  if (P == LabelPosition()) return;
  WritableExtras().LabelPosition = P;
  NoteChange();
  FCAD->Invalidate();
}

void TMyShape::UpdateGradientBitmap() { TakeGradientPicture(false, false); }

// Asks for a shared picture of this style, colours and flips. If there is none, the present
// picture is mirrored, and without a picture or a flip everything stays as it is.
void TMyShape::TakeGradientPicture(bool FlipHorz, bool FlipVert) {
  if (auto Picture = SharedGradient(GradientStyle(), ColorBegin(), ColorEnd(), FlipHorz, FlipVert)) {
    WritableExtras().GradientBitmap = std::move(Picture);
    return;
  }
  const auto& Old = Extra().GradientBitmap;
  if (!Old || (!FlipHorz && !FlipVert)) return;
  // The mirroring works on a new bitmap because copied shapes hold the same picture by pointer;
  // flipping it in place would turn theirs too.
  auto Mirrored = std::make_shared<TBitmap>();
  Mirrored->Assign(*Old);
  FlipBitmap(*Mirrored, FlipHorz, FlipVert);
  WritableExtras().GradientBitmap = std::move(Mirrored);
}

// Members follow their group's look; a member that is itself a group passes it on through
// its own change handlers.
// While a copy or an undo sets a group's state, its members take their own.
void TMyShape::StyleChanged() {
  // The shape itself is reported even while changes are quiet; only the passing on to members is
  // held back.
  NoteChange();
  if (FCAD->FQuietChanges > 0) return;
  for (int I : FChildren) {
    TMyShape* Member = FCAD->ShapeByIndex(I);
    if (!Member) continue;
    Member->Pen().Assign(FPen);
    Member->Brush().Assign(FBrush);
    Member->Font().Assign(FFont);
    // These setters return at once on an equal value, so a member that already matches does no
    // further work.
    Member->SetColorBegin(ColorBegin());
    Member->SetColorEnd(ColorEnd());
    Member->SetGradientStyle(GradientStyle());
  }
}

// Passes on the font alone, so a font change leaves members their own pens, brushes and gradients.
void TMyShape::FontChanged() {
  NoteChange();
  if (FCAD->FQuietChanges > 0) return;
  for (int I : FChildren)
    if (TMyShape* Member = FCAD->ShapeByIndex(I)) Member->Font().Assign(FFont);
}

void TMyShape::NoteChange() { FCAD->ShapeChanged(*this); }

void TMyShape::AddLinkedLine(int LineIndex) {
  // A connector is listed once however often it is attached, so a single removal takes it out.
  if (std::find(FLinkedLines.begin(), FLinkedLines.end(), LineIndex) == FLinkedLines.end())
    FLinkedLines.push_back(LineIndex);
}

void TMyShape::RemoveLinkedLine(int LineIndex) {
  auto It = std::find(FLinkedLines.begin(), FLinkedLines.end(), LineIndex);
  if (LineIndex >= 0 && It != FLinkedLines.end()) FLinkedLines.erase(It);
}

void TMyShape::Assign(const TMyShape& Source) {
  if (&Source == this) return;
  CopyShapeData(Source);
  CopyLinks(Source);
}

// The target keeps its index, parent, children and connectors, and also its MultiInfo and the
// alignment of it, which CopyLinks handles.
void TMyShape::AssignWithoutLinks(const TMyShape& Source) {
  if (&Source == this) return;
  CopyShapeData(Source);
}

// Only an id in the list changes the list: copies made for undo steps leave it as it is.
void TMyShape::SetShapeId(uint32_t Value) {
  if (Value == FShapeId) return;
  FShapeId = Value;
  if (FCAD && FCAD->IsLiveShape(*this)) FCAD->ShapeListChanged();
}

// The pen is copied while the old members are still in FChildren, so its change
// notification reaches the members this shape had before the copy.
void TMyShape::CopyShapeData(const TMyShape& Source) {
  SetTag(Source.Tag());
  // The name is not copied. The caption is compared with this shape's own name, so it may be
  // stored as text here although Source holds it as a flag.
  SetCaption(Source.Caption());
  SetShapeId(Source.FShapeId);
  FLayerId = Source.FLayerId;
  FHotIndex = -1;
  const TExtras& From = Source.Extra();
  // The picture is shared by pointer, and the gradient fields are written directly, so no setter
  // rebuilds it. They precede the pen because its handler hands this shape's gradient to the
  // members.
  SetExtra(&TExtras::GradientBitmap, From.GradientBitmap);
  SetExtra(&TExtras::ColorBegin, From.ColorBegin);
  SetExtra(&TExtras::ColorEnd, From.ColorEnd);
  SetExtra(&TExtras::GradientStyle, From.GradientStyle);
  FIsFlipHorz = Source.FIsFlipHorz;
  FIsFlipVert = Source.FIsFlipVert;
  FLocked = Source.FLocked;
  SetExtra(&TExtras::Info, From.Info);
  FPen.Assign(Source.FPen);
  FBrush.Assign(Source.FBrush);
  FFont.Assign(Source.FFont);
  FPoints = Source.FPoints;
  FLinkPoints = Source.FLinkPoints;
  FAngle = Source.FAngle;
  // Recomputed rather than copied: after a rotation Source's pivot may lie elsewhere.
  FCenter = GetBoundPoint(4);
  FInfoPos = Source.FInfoPos;
  SetUserData(From.UserData);
  SetExtra(&TExtras::Label, From.Label);
  SetExtra(&TExtras::LabelHAlign, From.LabelHAlign);
  SetExtra(&TExtras::LabelVAlign, From.LabelVAlign);
  SetExtra(&TExtras::LabelPosition, From.LabelPosition);
}

void TMyShape::CopyLinks(const TMyShape& Source) {
  // These are positions in the control's list, not pointers, so they mean the same shapes only
  // while the list keeps its numbering.
  FIndex = Source.FIndex;
  FChildren = Source.FChildren;
  FLinkedLines = Source.FLinkedLines;
  FParentIndex = Source.FParentIndex;
  if (FExtras || Source.MultiInfo().Count() > 0) WritableExtras().MultiInfo.Assign(Source.MultiInfo());
  SetExtra(&TExtras::MultiInfoAlignment, Source.MultiInfoAlignment());
}

void TMyShape::OffsetByPoints(const TPoint& FromPt, const TPoint& ToPt) {
  // Widened before subtracting: from -2000000000 to 2000000000 is 4000000000, more than a 32-bit
  // int holds.
  OffsetBy(double(ToPt.X) - FromPt.X, double(ToPt.Y) - FromPt.Y);
}

void TMyShape::DrawMovePreview(TCanvas&, const TPoint&, const TPoint&) {}

void TMyShape::CreationFinished(const TPoint&, const TPoint&) {
  // The centre comes first because the info position takes its X from it. With the centre at X 50
  // and the bottom at 80, the text goes to (50, 90).
  FCenter = GetBoundPoint(4);
  FInfoPos = TMyPoint{FCenter.X, float((long double)GetBottomRight().Y + 10)};
}

void TMyShape::DrawHotPoints(TCanvas&) {}

void TMyShape::DrawCreatePreview(TCanvas&, const TPoint&, const TPoint&) {}

TCursor TMyShape::CursorAt(int, int) { return crCross; }

int TMyShape::HotPointAt(const TPoint&) { return -1; }

bool TMyShape::CreationComplete(TMouseButton, const TPoint&) { return false; }

void TMyShape::DrawRotatePreview(TCanvas&, const TMyPoint&, long double) {}

void TMyShape::DragHotPoint(const TMyPoint&, const TMyPoint&) {}

void TMyShape::DrawResizePreview(TCanvas&, const TPoint&, const TPoint&) {}

void TMyShape::AddCreationPoint(const TPoint& Pt) { AddScreenPoint(PointToMyPoint(Pt)); }

TMyPoint TMyShape::GetCenter() const { return FCenter; }

TMyPoint TMyShape::GetScreenCenter() const { return ToScreen(FCenter); }

void TMyShape::GetInfoText(std::string&) {}

bool TMyShape::ContainsPoint(TCanvas&, const TPoint&) { return false; }

// All four outputs are set, so a caller may pass uninitialised variables and reads -1 as "not
// attached".
void TMyShape::GetConnectorEnds(int& StartShape, int& StartLink, int& EndShape, int& EndLink) const {
  StartShape = StartLink = EndShape = EndLink = -1;
}

void TMyShape::SetConnectorEnds(int, int, int, int) {}
