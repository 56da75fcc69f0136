/*
 * Carries a drawing's settings and layer list between the control and the bytes of their chunks.
 * Saving goes through CaptureSettings, which takes a snapshot, and WriteSettings; loading goes
 * through ReadSettings, which checks the values, and ApplySettings, which sets them on the
 * control. While reading, the control is only asked which page and zoom it can show. Fields carry
 * no tags, so each writer and its reader must keep the same order and widths. Layers are written
 * straight from the control and come back as a separate TDocumentLayers.
 */
#include "cad/document/DocumentSettings.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <set>

namespace {

// The lowest zoom a document's page is tried at before it counts as too large.
constexpr double kMinOpeningZoom = 1e-3;

// A style's place in this array is its bit number in saved documents, so reordering it would
// change the fonts of existing files. Bold with underline is 1 + 4 = 5.
constexpr std::array<TFontStyle, 4> kStyleBits = {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline,
                                                  TFontStyle::fsStrikeOut};

// The closing 0 starts Style with no bits set; the loop then adds one for each style the font has.
TFontValues CaptureFont(const TFont& F) {
  TFontValues V{F.Name(), F.Charset(), F.Color(), F.Height(), F.PixelsPerInch(), F.Pitch(), 0};
  for (size_t I = 0; I < kStyleBits.size(); ++I)
    if (F.Style().count(kStyleBits[I])) V.Style |= uint8_t(1u << I);
  return V;
}

void ApplyFont(TFont& F, const TFontValues& V) {
  F.SetName(V.Name);
  F.SetCharset(V.Charset);
  F.SetColor(V.Color);
  F.SetPixelsPerInch(V.PixelsPerInch);
  F.SetHeight(V.Height);
  F.SetPitch(V.Pitch);
  // The set is built from nothing and assigned whole, so styles the font had before do not linger
  // when their bits are clear.
  TFontStyles Style;
  for (size_t I = 0; I < kStyleBits.size(); ++I)
    if (V.Style & (1u << I)) Style.insert(kStyleBits[I]);
  F.SetStyle(Style);
}

// The field order here is the one ReadFont expects; it is used for the drawing's font and for
// those of page head and foot.
void WriteFont(TStream& Stream, const TFontValues& V) {
  WriteText(Stream, V.Name);
  Stream.WriteByte(V.Charset);
  Stream.WriteInt32(V.Color);
  Stream.WriteInt32(V.Height);
  Stream.WriteInt32(V.PixelsPerInch);
  Stream.WriteByte(uint8_t(V.Pitch));
  Stream.WriteByte(V.Style);
}

TFontValues ReadFont(TDocReader& R) {
  TFontValues V;
  V.Name = R.Text("font name");
  V.Charset = R.Byte("font character set");
  V.Color = R.Int32("font colour");
  const int64_t At = R.Offset();
  V.Height = R.Int32("font height");
  // Both signs are accepted and the sign is kept; only the magnitude is limited.
  if (V.Height < -TFont::MaxHeight || V.Height > TFont::MaxHeight) DamagedDocument("font height out of range", At);
  V.PixelsPerInch = R.Int32("font resolution");
  // At marks the height, a field of four bytes, so the resolution starts at At + 4.
  if (V.PixelsPerInch <= 0) DamagedDocument("font resolution out of range", At + 4);
  V.Pitch = R.Enum(TFontPitch::fpFixed, "font pitch");
  V.Style = R.Byte("font style");
  // Four styles fill bits 0 to 3, so 15 is the largest valid value. The byte has been read
  // already, hence the step back by one.
  if (V.Style > 15) DamagedDocument("unknown font style bits", R.Offset() - 1);
  return V;
}

void WriteBitmap(TStream& Stream, const TBitmap* Bitmap) {
  // Turns a false result into an exception, so that the save stops instead of going on with an
  // incomplete settings chunk.
  if (!TMyCAD::WriteBitmapToStream(Stream, Bitmap)) throw EWriteError("Stream write error");
}

std::shared_ptr<TBitmap> ReadBitmap(TDocReader& R, const char* What) {
  const int64_t At = R.Offset();
  const int64_t Size = R.Int64(What);
  // Size 0 means that the drawing has no bitmap. The null pointer travels on to SetBkBitmap in
  // ApplySettings.
  if (Size == 0) return nullptr;
  if (Size < 0) DamagedDocument(std::string("negative size of ") + What, At);
  // R steps over the full stated size here, so the next field is found however many of these bytes
  // the bitmap loader uses.
  TDocReader Bytes = R.Sub(Size, What);
  TByteSpanStream Stream(Bytes.Here(), Bytes.Left());
  auto Bitmap = std::make_shared<TBitmap>();
  try {
    Bitmap->LoadFromStream(Stream);
  } catch (const std::exception& E) {
    // Whatever the loader throws is raised again as document damage, naming the byte where the
    // bitmap's size field lies.
    DamagedDocument(std::string(What) + ": " + E.what(), At);
  }
  return Bitmap;
}

// Used both for the trial in CheckPage and for the final SetPageSetup, so what was tested is what
// gets applied. The values follow the order of TPageSetup's fields.
TPageSetup PageSetupOf(const TDocumentSettings& S) {
  return {S.PageStyle, S.PageWidth, S.PageHeight, S.PageOrientation, S.Zoom};
}

// The control's own limits: what it lets a host set is what it reads back. A zoom this
// control cannot show (a document saved through a view, zoomed far in, opened by a control
// shown whole) is no damage: the drawing opens at the largest halving of it that shows.
void CheckPage(TDocumentSettings& S, int64_t At, const TMyCAD& CAD) {
  // The sizes are unsigned, so only zero and the upper limit need a test.
  if (S.PageWidth == 0 || S.PageHeight == 0 || S.PageWidth > kMaxPageMillimetres || S.PageHeight > kMaxPageMillimetres)
    DamagedDocument("page size out of range", At);
  // Written as !(x > 0) so that NaN would fail as well as zero and negative values.
  if (!(S.Zoom > 0) || !(S.Ratio > 0) || !std::isfinite(S.Zoom)) DamagedDocument("zoom or ratio out of range", At);
  // Kept for the warning. If the control accepts zooms up to 10, a stored 64 is tried as 32 and 16
  // and opens at 8. Halving stops once the zoom is no longer above kMinOpeningZoom, so the last
  // value tried can lie just below it: 0.0015 becomes 0.00075.
  const double Stored = S.Zoom;
  while (!CAD.CanSetPageSetup(PageSetupOf(S)) && S.Zoom > kMinOpeningZoom) S.Zoom /= 2;
  // Tells the two ways out of the loop apart: a zoom that fits, or the lower limit reached with a
  // page that still does not.
  if (!CAD.CanSetPageSetup(PageSetupOf(S))) DamagedDocument("page too large at its zoom", At);
  // An exact comparison is enough, because the zoom is either untouched or has been halved.
  // ReadDocument passes the text on to the load warnings.
  if (S.Zoom != Stored) {
    std::ostringstream Text;
    Text << "byte " << At << ": zoom " << Stored << " is more than this control can show; opened at " << S.Zoom;
    S.Warning = Text.str();
  }
  if (!(S.Grid.GridWidth() > 0) || !(S.Grid.GridHeight() > 0)) DamagedDocument("grid spacing out of range", At);
}

}  // namespace

// Copies the values out of the control so that WriteSettings works from the snapshot alone. A new
// setting needs a line here, in WriteSettings, in ReadSettings and in ApplySettings; left out
// here, it would be saved at its default.
TDocumentSettings CaptureSettings(TMyCAD& CAD) {
  TDocumentSettings S;
  S.PageStyle = CAD.PageStyle();
  S.PageWidth = CAD.PageWidth();
  S.PageHeight = CAD.PageHeight();
  S.PageOrientation = CAD.PageOrientation();
  S.Zoom = CAD.Zoom();
  S.Ratio = CAD.Ratio();
  S.TheUNIT = CAD.TheUNIT();
  S.XYMode = CAD.XYMode();
  S.Grid.Assign(CAD.GridOperation());
  S.ColorOfBackGround = CAD.ColorOfBackGround();
  // An empty bitmap leaves the pointer null, the same form ReadBitmap returns for size 0.
  // Otherwise the snapshot gets a bitmap object of its own.
  if (!CAD.BkBitmap().Empty()) {
    S.BkBitmap = std::make_shared<TBitmap>();
    S.BkBitmap->Assign(CAD.BkBitmap());
  }
  S.BkBitmapMode = CAD.BkBitmapMode();
  S.PenColor = CAD.Pen().Color();
  S.PenMode = CAD.Pen().Mode();
  S.PenStyle = CAD.Pen().Style();
  S.PenWidth = CAD.Pen().Width();
  S.BrushColor = CAD.Brush().Color();
  S.BrushStyle = CAD.Brush().Style();
  S.Font = CaptureFont(CAD.Font());
  S.ArrowAngle = CAD.ArrowAngle();
  S.ArrowLength = CAD.ArrowLength();
  S.ArrowOffset = CAD.ArrowOffset();
  S.ArrowStyle = CAD.ArrowStyle();
  S.LinkLineDrawStyle = CAD.LinkLineDrawStyle();
  S.LinklineAroundShape = CAD.LinklineAroundShape();
  S.CrossLine = CAD.CrossLine();
  S.SideLinkPoints = CAD.SideLinkPoints();
  S.AvoidShapes = CAD.AvoidShapes();
  S.RouteMargin = CAD.RouteMargin();
  S.PageHead = CAD.PageHead();
  S.PageFoot = CAD.PageFoot();
  S.PageHeadAlignment = CAD.PageHeadAlignment();
  S.PageFootAlignment = CAD.PageFootAlignment();
  S.PageHeadFont = CaptureFont(CAD.PageHeadFont());
  S.PageFootFont = CaptureFont(CAD.PageFootFont());
  S.PageHeadToTop = CAD.PageHeadToTop();
  S.PageFootToBottom = CAD.PageFootToBottom();
  S.PrintABorder = CAD.PrintABorder();
  S.PrintABordertoTop = CAD.PrintABordertoTop();
  S.PrintABordertoBottom = CAD.PrintABordertoBottom();
  S.PrintABordertoLeft = CAD.PrintABordertoLeft();
  S.PrintABordertoRight = CAD.PrintABordertoRight();
  S.PrintBackground = CAD.PrintBackground();
  S.UserData = CAD.UserData().Items();
  S.NextShapeId = CAD.NextShapeId();
  S.LinkPointsShow = CAD.LinkPointsShow();
  S.HandleStyle = CAD.HandleStyle();
  S.Antialiased = CAD.Antialiased();
  S.ScalePens = CAD.ScalePens();
  S.SnapToShapes = CAD.SnapToShapes();
  S.SnapDistance = CAD.SnapDistance();
  return S;
}

// The order of these writes is the format itself. A field put in the middle would shift all that
// follow it for existing documents, so additions belong at the end, where ReadSettings can tell by
// the bytes left whether they are there.
void WriteSettings(TStream& Stream, const TDocumentSettings& S) {
  Stream.WriteByte(uint8_t(S.PageStyle));
  Stream.WriteUInt32(S.PageWidth);
  Stream.WriteUInt32(S.PageHeight);
  Stream.WriteByte(uint8_t(S.PageOrientation));
  Stream.WriteDouble(S.Zoom);
  Stream.WriteDouble(S.Ratio);
  Stream.WriteByte(uint8_t(S.TheUNIT));
  Stream.WriteByte(uint8_t(S.XYMode));
  Stream.WriteInt32(S.Grid.GridColor());
  Stream.WriteDouble(S.Grid.GridWidth());
  Stream.WriteDouble(S.Grid.GridHeight());
  Stream.WriteByte(S.Grid.GridPenSize());
  Stream.WriteBoolean(S.Grid.GridShow());
  Stream.WriteByte(uint8_t(S.Grid.GridType()));
  Stream.WriteInt32(S.ColorOfBackGround);
  WriteBitmap(Stream, S.BkBitmap.get());
  Stream.WriteByte(uint8_t(S.BkBitmapMode));
  Stream.WriteInt32(S.PenColor);
  Stream.WriteByte(uint8_t(S.PenMode));
  Stream.WriteByte(uint8_t(S.PenStyle));
  Stream.WriteInt32(S.PenWidth);
  Stream.WriteInt32(S.BrushColor);
  Stream.WriteByte(uint8_t(S.BrushStyle));
  WriteFont(Stream, S.Font);
  Stream.WriteInt32(S.ArrowAngle);
  Stream.WriteByte(S.ArrowLength);
  Stream.WriteByte(S.ArrowOffset);
  Stream.WriteByte(uint8_t(S.ArrowStyle));
  Stream.WriteByte(uint8_t(S.LinkLineDrawStyle));
  Stream.WriteBoolean(S.LinklineAroundShape);
  Stream.WriteBoolean(S.CrossLine);
  Stream.WriteBoolean(S.SideLinkPoints);
  WriteText(Stream, S.PageHead);
  WriteText(Stream, S.PageFoot);
  Stream.WriteByte(uint8_t(S.PageHeadAlignment));
  Stream.WriteByte(uint8_t(S.PageFootAlignment));
  WriteFont(Stream, S.PageHeadFont);
  WriteFont(Stream, S.PageFootFont);
  Stream.WriteByte(S.PageHeadToTop);
  Stream.WriteByte(S.PageFootToBottom);
  Stream.WriteBoolean(S.PrintABorder);
  Stream.WriteByte(S.PrintABordertoTop);
  Stream.WriteByte(S.PrintABordertoBottom);
  Stream.WriteByte(S.PrintABordertoLeft);
  Stream.WriteByte(S.PrintABordertoRight);
  Stream.WriteBoolean(S.PrintBackground);
  // The count comes first, then a key and a value for each item, in the order the snapshot holds
  // them.
  Stream.WriteInt32(int32_t(S.UserData.size()));
  for (const TUserDataItem& Item : S.UserData) {
    WriteText(Stream, Item.Key);
    WriteText(Stream, Item.Value);
  }
  Stream.WriteUInt32(S.NextShapeId);
  // Appended later, all or none: a drawing at their defaults saves as it always did.
  if (S.AvoidShapes || S.RouteMargin != 10 || S.LinkPointsShow != TLinkPointsShow::lpsAlways ||
      S.HandleStyle != THandleStyle::hsClassic || S.Antialiased || S.ScalePens || S.SnapToShapes ||
      S.SnapDistance != 6) {
    // These eight fields take 11 bytes. A snap distance of 8 alone is enough to write them all.
    // The defaults in the condition must agree with those of TDocumentSettings, since a reader
    // that finds no such fields keeps the latter.
    Stream.WriteBoolean(S.AvoidShapes);
    Stream.WriteInt32(S.RouteMargin);
    Stream.WriteByte(uint8_t(S.LinkPointsShow));
    Stream.WriteByte(uint8_t(S.HandleStyle));
    Stream.WriteBoolean(S.Antialiased);
    Stream.WriteBoolean(S.ScalePens);
    Stream.WriteBoolean(S.SnapToShapes);
    Stream.WriteByte(S.SnapDistance);
  }
}

// Fills a local value and throws at the first bad field, so the caller gets either complete
// settings or none. R is expected to cover the settings payload alone, because its end decides
// which of the later fields exist.
TDocumentSettings ReadSettings(TDocReader& R, const TMyCAD& CAD) {
  TDocumentSettings S;
  const int64_t PageAt = R.Offset();
  // Enum is given the last valid enumerator and refuses larger bytes. An enumeration that grows at
  // its end needs its new last value here, or documents using it are refused.
  S.PageStyle = R.Enum(TPageStyle::CustomerPage, "page style");
  S.PageWidth = R.UInt32("page width");
  S.PageHeight = R.UInt32("page height");
  S.PageOrientation = R.Enum(TPrinterOrientation::poLandscape, "page orientation");
  S.Zoom = R.Double("zoom");
  S.Ratio = R.Double("ratio");
  S.TheUNIT = R.Enum(TUnits::inch, "unit");
  S.XYMode = R.Enum(TXYMode::Mode3, "coordinate mode");
  S.Grid.SetGridColor(R.Int32("grid colour"));
  S.Grid.SetGridWidth(R.Double("grid width"));
  S.Grid.SetGridHeight(R.Double("grid height"));
  S.Grid.SetGridPenSize(R.Byte("grid pen size"));
  S.Grid.SetGridShow(R.Boolean("grid shown"));
  S.Grid.SetGridType(R.Enum(TGridType::gNone, "grid type"));
  // Waits for the grid fields because it checks them too, and comes before the bitmap is decoded.
  // It may lower S.Zoom and set S.Warning; PageAt makes its messages point to the start of the
  // settings.
  CheckPage(S, PageAt, CAD);
  S.ColorOfBackGround = R.Int32("background colour");
  S.BkBitmap = ReadBitmap(R, "background bitmap");
  S.BkBitmapMode = R.Enum(TBkBitmapMode::LeftTop, "background bitmap mode");
  S.PenColor = R.Int32("pen colour");
  S.PenMode = R.Enum(TPenMode::pmNotXor, "pen mode");
  S.PenStyle = R.Enum(TPenStyle::psInsideFrame, "pen style");
  S.PenWidth = R.Int32("pen width");
  S.BrushColor = R.Int32("brush colour");
  S.BrushStyle = R.Enum(TBrushStyle::bsDiagCross, "brush style");
  S.Font = ReadFont(R);
  S.ArrowAngle = R.Int32("arrow angle");
  S.ArrowLength = R.Byte("arrow length");
  S.ArrowOffset = R.Byte("arrow offset");
  S.ArrowStyle = R.Enum(TArrowStyle::ADouble, "arrow style");
  S.LinkLineDrawStyle = R.Enum(TLinkLineDrawStyle::lldsFree, "connector style");
  S.LinklineAroundShape = R.Boolean("connectors around shapes");
  S.CrossLine = R.Boolean("connector crossings");
  S.SideLinkPoints = R.Boolean("side connection points");
  S.PageHead = R.Text("page head");
  S.PageFoot = R.Text("page foot");
  S.PageHeadAlignment = R.Enum(TAlignment::taCenter, "page head alignment");
  S.PageFootAlignment = R.Enum(TAlignment::taCenter, "page foot alignment");
  S.PageHeadFont = ReadFont(R);
  S.PageFootFont = ReadFont(R);
  S.PageHeadToTop = R.Byte("page head distance");
  S.PageFootToBottom = R.Byte("page foot distance");
  S.PrintABorder = R.Boolean("print border");
  S.PrintABordertoTop = R.Byte("top border");
  S.PrintABordertoBottom = R.Byte("bottom border");
  S.PrintABordertoLeft = R.Byte("left border");
  S.PrintABordertoRight = R.Byte("right border");
  S.PrintBackground = R.Boolean("print background");
  // An item takes at least 8 bytes, the two length fields of an empty key and an empty value. With
  // 20 bytes left, a count of 3 is refused before the loop starts.
  const int32_t Count = R.Count(8, "user data count");
  for (int32_t I = 0; I < Count; ++I) {
    std::string Key = R.Text("user data key");
    S.UserData.push_back({std::move(Key), R.Text("user data value")});
  }
  S.NextShapeId = R.UInt32("next shape id");
  // A drawing saved with all later settings at their defaults ends here, and S keeps the defaults
  // it was built with.
  if (R.AtEnd()) return S;
  S.AvoidShapes = R.Boolean("routing around shapes");
  // A negative margin is raised to 0 rather than treated as damage: -5 is read as 0.
  S.RouteMargin = std::max(0, R.Int32("route margin"));
  S.LinkPointsShow = R.Enum(TLinkPointsShow::lpsNever, "connection point display");
  S.HandleStyle = R.Enum(THandleStyle::hsModern, "handle style");
  S.Antialiased = R.Boolean("antialiasing");
  // Documents written before pens could scale and shapes snap to each other end here.
  if (R.AtEnd()) return S;
  // The shorter form ends 8 bytes after the next shape id; these last three fields bring it to 11.
  // Data that stops between them is reported as damage.
  S.ScalePens = R.Boolean("scaled pens");
  S.SnapToShapes = R.Boolean("snapping to shapes");
  S.SnapDistance = R.Byte("snap distance");
  return S;
}

// Installs settings that ReadSettings has checked. NextShapeId and Warning are not used here:
// LoadFromStream gives the first to ReplaceDrawing and finds the second among the document's
// warnings.
void ApplySettings(TMyCAD& CAD, const TDocumentSettings& S) {
  // Style, size, orientation and zoom go in as one value, the combination CheckPage tried, so no
  // half-changed page is ever put to the control's limits.
  CAD.SetPageSetup(PageSetupOf(S));
  CAD.SetRatio(S.Ratio);
  CAD.SetTheUNIT(S.TheUNIT);
  CAD.SetXYMode(S.XYMode);
  CAD.SetGridOperation(S.Grid);
  CAD.SetColorOfBackGround(S.ColorOfBackGround);
  // S keeps ownership of the bitmap; the control is handed a plain pointer, null when there is
  // none.
  CAD.SetBkBitmap(S.BkBitmap.get());
  CAD.SetBkBitmapMode(S.BkBitmapMode);
  // Pen, brush and fonts are changed in place through the references the control returns.
  CAD.Pen().SetColor(S.PenColor);
  CAD.Pen().SetMode(S.PenMode);
  CAD.Pen().SetStyle(S.PenStyle);
  CAD.Pen().SetWidth(S.PenWidth);
  CAD.Brush().SetColor(S.BrushColor);
  CAD.Brush().SetStyle(S.BrushStyle);
  ApplyFont(CAD.Font(), S.Font);
  CAD.SetArrowAngle(S.ArrowAngle);
  CAD.SetArrowLength(S.ArrowLength);
  CAD.SetArrowOffset(S.ArrowOffset);
  CAD.SetArrowStyle(S.ArrowStyle);
  CAD.SetLinkLineDrawStyle(S.LinkLineDrawStyle);
  CAD.SetLinklineAroundShape(S.LinklineAroundShape);
  CAD.SetCrossLine(S.CrossLine);
  CAD.SetSideLinkPoints(S.SideLinkPoints);
  CAD.SetAvoidShapes(S.AvoidShapes);
  CAD.SetRouteMargin(S.RouteMargin);
  CAD.SetPageHead(S.PageHead);
  CAD.SetPageFoot(S.PageFoot);
  CAD.SetPageHeadAlignment(S.PageHeadAlignment);
  CAD.SetPageFootAlignment(S.PageFootAlignment);
  ApplyFont(CAD.PageHeadFont(), S.PageHeadFont);
  ApplyFont(CAD.PageFootFont(), S.PageFootFont);
  CAD.SetPageHeadToTop(S.PageHeadToTop);
  CAD.SetPageFootToBottom(S.PageFootToBottom);
  CAD.SetPrintABorder(S.PrintABorder);
  CAD.SetPrintABordertoTop(S.PrintABordertoTop);
  CAD.SetPrintABordertoBottom(S.PrintABordertoBottom);
  CAD.SetPrintABordertoLeft(S.PrintABordertoLeft);
  CAD.SetPrintABordertoRight(S.PrintABordertoRight);
  CAD.SetPrintBackground(S.PrintBackground);
  // Starts from an empty list, so the control is handed just the document's items, in their saved
  // order.
  TUserData Data;
  for (const TUserDataItem& Item : S.UserData) Data.AddItem(Item.Key, Item.Value);
  CAD.SetUserData(Data);
  CAD.SetLinkPointsShow(S.LinkPointsShow);
  CAD.SetHandleStyle(S.HandleStyle);
  CAD.SetAntialiased(S.Antialiased);
  CAD.SetScalePens(S.ScalePens);
  CAD.SetSnapToShapes(S.SnapToShapes);
  CAD.SetSnapDistance(S.SnapDistance);
}

// The number from LayerCount must match the layers the loop visits, since ReadLayers relies on it
// to know where the list ends.
void WriteLayers(TStream& Stream, const TMyCAD& CAD) {
  Stream.WriteInt32(CAD.CurLayer());
  Stream.WriteInt32(CAD.NextLayerId());
  Stream.WriteInt32(CAD.LayerCount());
  for (const LayerRec& L : CAD.Layers()) {
    Stream.WriteInt32(L.LayerId);
    Stream.WriteBoolean(L.Visible);
    WriteText(Stream, L.LayerName);
  }
}

// Checks the list as a whole as well as field by field: ids in range, no id or name twice, and a
// current layer that exists.
TDocumentLayers ReadLayers(TDocReader& R) {
  TDocumentLayers D;
  const int64_t At = R.Offset();
  D.CurLayer = R.Int32("current layer");
  D.NextLayerId = R.Int32("next layer id");
  // Id, visibility and an empty name.
  const int32_t Count = R.Count(9, "layer count");
  // The two Int32 fields before the count take 8 bytes, so At + 8 is where the count lies.
  if (Count > 255) DamagedDocument("more than 255 layers", At + 8);
  std::set<int> Ids;
  std::set<std::string> Names;
  for (int32_t I = 0; I < Count; ++I) {
    const int64_t LayerAt = R.Offset();
    LayerRec L;
    L.LayerId = R.Int32("layer id");
    L.Visible = R.Boolean("layer visibility");
    L.LayerName = R.Text("layer name");
    // Ids must stay below the next id to be given out, or a layer added later could get one
    // already in use. With a next id of 3, only 0, 1 and 2 pass.
    if (L.LayerId < 0 || L.LayerId >= D.NextLayerId) DamagedDocument("layer id out of range", LayerAt);
    // insert reports whether the value was new, so one step both tests and records it. Names are
    // compared exactly, so two that differ in case count as different.
    if (!Ids.insert(L.LayerId).second || !Names.insert(L.LayerName).second)
      DamagedDocument("layer \"" + L.LayerName + "\" listed twice", LayerAt);
    D.Layers.push_back(std::move(L));
  }
  // -1 stands for no current layer and is the only value accepted when the list is empty. The test
  // has to follow the loop, as Ids is complete only then.
  if (D.CurLayer != -1 && !Ids.count(D.CurLayer)) DamagedDocument("current layer is no layer of the document", At);
  return D;
}
