// Construction, destruction, the window site and the property setters of the control.

#include "cad/MyCAD.h"

#include "cad/routing/ShapeRouting.h"

TMyCAD::TMyCAD() : FLoadVersion("XP.h"), FVersion("XP.h") {
  // Qt strokes into 24-bit images through its thread pool, many times slower than into
  // 32-bit ones; the buffer only ever holds what is copied to the screen.
  FBuffer.SetPixelFormat(TPixelFormat::pf32bit);
  AddLayer("Layer0", true);
  SetShapeTool(TDrawTool::SpSelecting);
  SetColorOfBackGround(clWhite);
  SetUndoRedoSize(10);
  SetCursor(crCross);
}

TMyCAD::~TMyCAD() { ReleaseAll(); }

// Nothing may stop the control from going away: handlers that throw are ignored here.
void TMyCAD::ReleaseAll() noexcept {
  // The undo steps go with the drawing; a host being torn down is not told about them.
  OnHistoryChanged = nullptr;
  try {
    FSelected.clear();
    FSelectedSet.clear();
    FRemovals.reset();
    FShapes.clear();
    FShapeIndex.MarkStale();
    RouteTouched(nullptr);
    ClearHistory();
    FUndoRedoSize = 0;
    DeleteAllLayers();
  } catch (...) {
  }
  WatchLabel(FLabelXY, nullptr);
  WatchLabel(FLabelValue, nullptr);
}

void TMyCAD::SetSite(TControlSite* Site) {
  FSite = Site ? Site : &FHeadlessSite;
  FSite->Resized(FWidth, FHeight, FBufferRect);
  FSite->SetCursor(FCursor);
}

void TMyCAD::Invalidate() {
  FShapeIndex.MarkStale();
  RepaintAllLater();
}

void TMyCAD::Invalidate(const std::vector<TRect>& Rects) {
  FShapeIndex.MarkStale();
  RepaintLater(Rects);
}

void TMyCAD::RepaintAllLater() {
  ++FRepaintsAsked;
  FSite->Invalidate(Rect(0, 0, FWidth, FHeight));
}

void TMyCAD::RepaintLater(const std::vector<TRect>& Rects) {
  ++FRepaintsAsked;
  for (const TRect& R : Rects) {
    TRect Visible;
    if (IntersectRect(Visible, R, Rect(0, 0, FWidth, FHeight))) FSite->Invalidate(Visible);
  }
}

void TMyCAD::SetCursor(TCursor Value) {
  FCursor = Value;
  FSite->SetCursor(Value);
}

void TMyCAD::SetArrowAngle(int Value) {
  if (Value >= 0 && Value < 360) FArrowAngle = Value;
}

void TMyCAD::SetArrowLength(uint8_t Value) {
  if (Value >= 10 && Value <= 80) FArrowLength = Value;
}

void TMyCAD::SetColorOfBackGround(TColor Value) {
  if (Value == FColorOfBackGround) return;
  FColorOfBackGround = Value;
  Invalidate();
}

void TMyCAD::SetBkBitmap(TBitmap* Value) {
  if (Value && !Value->FitsPictureLimit()) return;
  if (Value) {
    Value->SetPixelFormat(TPixelFormat::pf24bit);
    FBkBitmap.Assign(*Value);
  } else {
    FBkBitmap.SetSize(0, 0);
  }
  Invalidate();
}

void TMyCAD::SetBkBitmapMode(TBkBitmapMode Value) {
  FBkBitmapMode = Value;
  Invalidate();
}

void TMyCAD::SetAntialiased(bool Value) {
  if (FAntialiased == Value) return;
  FAntialiased = Value;
  Invalidate();
}

void TMyCAD::SetScalePens(bool Value) {
  if (FScalePens == Value) return;
  FScalePens = Value;
  // Wider outlines reach further: the extents grow with them.
  FShapeIndex.MarkStale();
  Invalidate();
}

int TMyCAD::PenWidthOnDevice(int Width) const {
  if (!FScalePens || Width == 0) return Width;
  // A pen one pixel wide at the user's zoom stays one device pixel on a scaled screen, crisp
  // rather than smoothed across two.
  if (std::max(RoundToInt((long double)FZoom * Width), 1) == 1) return 1;
  return std::max(RoundToInt((long double)DeviceZoom() * Width), 1);
}

void TMyCAD::SetColorOfHot(TColor Value) {
  FColorOfHot = Value;
  HandleColor = Value;
}

void TMyCAD::SetRatio(double Value) {
  FRatio = Value;
  Invalidate();
}

void TMyCAD::SetTheUNIT(TUnits Value) {
  FTheUNIT = Value;
  Invalidate();
}

void TMyCAD::SetSnapPixels(uint8_t Value) {
  if (Value < FGridOperation.GridWidth() && Value < FGridOperation.GridHeight()) FSnapPixels = Value;
}

void TMyCAD::SetRotateConstraintDegree(int Value) {
  if (Value >= 0) FRotateConstraintDegree = Value;
}

void TMyCAD::SetOperateAllLayer(bool Value) {
  if (Value == FOperateAllLayer) return;
  FOperateAllLayer = Value;
  ClearSelection();
  Invalidate();
}

void TMyCAD::SetLabelXY(TLabel* Value) { WatchLabel(FLabelXY, Value); }

void TMyCAD::SetLabelValue(TLabel* Value) { WatchLabel(FLabelValue, Value); }

// The control registers with the labels it writes to, so that a label destroyed by the
// host is forgotten here; it unregisters when it lets a label go.
void TMyCAD::WatchLabel(TLabel*& Field, TLabel* Value) {
  if (Value == Field) return;
  TLabel* Old = Field;
  Field = Value;
  if (Old && Old != FLabelXY && Old != FLabelValue) Old->RemoveFreeNotification(this);
  if (Value) Value->FreeNotification(this, [this](TLabel* Gone) { Notification(Gone); });
}

void TMyCAD::Notification(TLabel* Label) {
  if (Label == FLabelXY) FLabelXY = nullptr;
  if (Label == FLabelValue) FLabelValue = nullptr;
}
