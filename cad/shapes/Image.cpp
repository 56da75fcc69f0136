/*
 * Keeps a bitmap next to the rectangle's corners and angle and builds the visible picture afresh
 * at each paint. SetBitmap sizes the box from the pixels, while later changes of the box only
 * stretch the picture. Paint works on the four screen corners: PaintEmpty draws the placeholder,
 * PaintBitmap adjusts, mirrors, turns and clips a copy, and the border and label follow on top.
 * Saving writes all the fields, whereas loading reads those that the document's version is known
 * to contain.
 */
#include "cad/shapes/Image.h"

#include <cmath>
#include <exception>
#include <memory>
#include <typeinfo>

#include "cad/MyCAD.h"
#include "cad/bitmaps.h"
#include "cad/platform/Streams.h"

namespace {

bool InRange(int Value) { return Value >= -255 && Value <= 255; }

// The tag must match exactly: a padded " XP.9" counts as having no border byte, although
// VersionHasAdjustments accepts it. XP.7 and XP.8 have the border but not the adjustments.
bool VersionHasBorder(const std::string& Version) {
  for (const char* V : {"XP.7", "XP.8", "XP.9", "XP.a", "XP.e", "XP.h"})
    if (Version == V) return true;
  return false;
}

// These fields were added in a release whose loaders compared the version with its
// surrounding blanks removed.
bool VersionHasAdjustments(const std::string& Version) {
  const size_t First = Version.find_first_not_of(' ');
  const std::string Trimmed =
      First == std::string::npos ? std::string() : Version.substr(First, Version.find_last_not_of(' ') - First + 1);
  for (const char* V : {"XP.9", "XP.a", "XP.e", "XP.h"})
    if (Trimmed == V) return true;
  return false;
}

std::unique_ptr<TBitmap> ReadBitmapBlock(TStream& Stream, int64_t Size) {
  // The size comes from the document, so it is compared with what is left before anything is
  // copied. The separate stream confines the decoder to its block and leaves the main stream just
  // behind it, however much the decoder reads.
  if (Size > Stream.Remaining()) throw EReadError("Malformed image record: bitmap beyond the end of the stream");
  TMemoryStream Data;
  Data.CopyFrom(Stream, Size);
  Data.SetPosition(0);
  auto Bitmap = std::make_unique<TBitmap>();
  try {
    Bitmap->LoadFromStream(Data);
  } catch (const EReadError&) {
    // Read errors pass unchanged; other failures are turned into EReadError, so callers have one
    // type to handle.
    throw;
  } catch (const std::exception& E) {
    throw EReadError(std::string("Malformed image record: ") + E.what());
  }
  return Bitmap;
}

}  // namespace

bool TMyImage::SetBitmap(TBitmap* Value) {
  if (Value && !Value->FitsPictureLimit()) return false;
  NoteChange();
  if (!Value) {
    FBitmap.Assign(TBitmap());
    return true;
  }
  Value->SetPixelFormat(TPixelFormat::pf24bit);
  FBitmap.Assign(*Value);
  // The box is laid out along its own axes from P0, so a turned image stays turned.
  const long double Z = FCAD->DeviceZoom();
  // Pixels divided by the zoom give stored units: 200 pixels at zoom 2 make a side of 100. At then
  // turns each offset by FAngle about P0, so at a quarter turn the corner (100, 0) lands 100 below
  // P0.
  const long double W = FBitmap.Width() / Z, H = FBitmap.Height() / Z;
  const long double C = std::cos((long double)FAngle), S = std::sin((long double)FAngle);
  const TMyPoint P0 = GetPoint(0);
  auto At = [&](long double X, long double Y) {
    return TMyPoint{float(P0.X + X * C - Y * S), float(P0.Y + X * S + Y * C)};
  };
  FPoints = {P0, At(W, 0), At(W, H), At(0, H)};
  // The centre is stored separately and has to follow the new corners.
  FCenter = GetBoundPoint(4);
  return true;
}

void TMyImage::SetTransparent(bool Value) {
  NoteChange();
  FTransparent = Value;
  FBitmap.SetTransparent(Value);
  if (Value) FBitmap.SetTransparentMode(TTransparentMode::tmAuto);
}

void TMyImage::SetBrightness(int Value) {
  // A refused value returns before NoteChange, so it does not count as an edit.
  if (!InRange(Value)) return;
  FBrightness = Value;
  NoteChange();
}

void TMyImage::SetContrast(int Value) {
  if (!InRange(Value)) return;
  FContrast = Value;
  NoteChange();
}

void TMyImage::Assign(const TMyShape& Source) {
  if (&Source == this) return;
  TMyRectangle::Assign(Source);
  const auto* Image = dynamic_cast<const TMyImage*>(&Source);
  if (!Image) return;
  FBitmap.Assign(Image->FBitmap);
  FTransparent = Image->FTransparent;
  FBorder = Image->FBorder;
  FBrightness = Image->FBrightness;
  FContrast = Image->FContrast;
  FGrayScale = Image->FGrayScale;
}

void TMyImage::PaintEmpty(TCanvas& Canvas, const std::vector<TPoint>& D) const {
  Canvas.Pen().SetColor(clGray);
  Canvas.Pen().SetWidth(1);
  Canvas.MoveTo(D[0].X, D[0].Y);
  for (int I : {1, 2, 3, 0}) Canvas.LineTo(D[size_t(I)].X, D[size_t(I)].Y);
  Canvas.MoveTo(D[0].X, D[0].Y);
  Canvas.LineTo(D[2].X, D[2].Y);
  Canvas.MoveTo(D[1].X, D[1].Y);
  Canvas.LineTo(D[3].X, D[3].Y);
}

// The adjustments work on a copy: painting never changes the stored bitmap. The turned
// picture covers the bounds of the turned box; the clip keeps it inside the box.
void TMyImage::PaintBitmap(TCanvas& Canvas, const std::vector<TPoint>& D) const {
  TBitmap B;
  B.Assign(FBitmap);
  GrayScaleBitmap(B, FGrayScale);
  ContrastBitmap(B, FContrast);
  BrightenBitmap(B, FBrightness);
  // Mirroring comes before turning, so the flips act along the box's own axes and not the
  // screen's.
  FlipBitmap(B, FIsFlipHorz, FIsFlipVert);
  const long double Z = FCAD->DeviceZoom();
  const TPoint At = MyPointToPoint(ToScreen(GetTopLeft()));
  // The size is that of the unturned box, since the turning itself widens the picture to its
  // bounds.
  const TShownPicture Turned =
      RotateBitmapShown(Canvas, D, At, B, RoundToInt(Z * UnrotatedWidth()), RoundToInt(Z * UnrotatedHeight()), -FAngle);
  if (!Turned.Bitmap) return;
  const TRegion Box = TRegion::FromPolygon(D, TPolyFillMode::WINDING);
  Canvas.SelectClipRgn(&Box);
  Canvas.Draw(Turned.Left, Turned.Top, *Turned.Bitmap);
  // Without removing the clip, the border and the label drawn next would be cut off at the box.
  Canvas.SelectClipRgn(nullptr);
}

void TMyImage::Paint(TCanvas& Canvas) {
  std::vector<TPoint> D;
  for (int I = 0; I < 4; ++I) D.push_back(MyPointToPoint(GetScreenPoint(I)));
  ApplyPenBrush(Canvas);
  if (FBitmap.Empty()) {
    PaintEmpty(Canvas, D);
    DrawInfo(Canvas);
    return;
  }
  PaintBitmap(Canvas, D);
  // The box's own painting ends with the label.
  if (FBorder)
    TMyRectangle::Paint(Canvas);
  else
    DrawInfo(Canvas);
}

bool TMyImage::FilledOutline(std::vector<TPoint>& Points) const {
  if (typeid(*this) != typeid(TMyImage) || FBitmap.Empty() || !FBorder) return false;
  ScreenOutline(Points);
  return true;
}

void TMyImage::FlipHorz() {
  TMyRectangle::FlipHorz();
  // The base call leaves pi minus the old angle, and another pi makes that minus the old angle up
  // to a full turn: 0.5 becomes 2.64 and then 5.78, which is 2 pi - 0.5. An angle of 0 stays 0.
  if (FAngle != 0) FAngle = float(FAngle + MyPi);
}

void TMyImage::SaveToStream(TStream& Stream) {
  TMyRectangle::SaveToStream(Stream);
  // The order of these writes is the record's format and must match LoadFromStream.
  if (!TMyCAD::WriteBitmapToStream(Stream, FBitmap.Empty() ? nullptr : &FBitmap))
    throw EWriteError("Stream write error");
  Stream.WriteBoolean(FTransparent);
  Stream.WriteBoolean(FBorder);
  Stream.WriteBoolean(FGrayScale);
  Stream.WriteInt32(FBrightness);
  Stream.WriteInt32(FContrast);
}

// Everything is read before anything is stored. Brightness and Contrast come as they were
// stored, without the setters' range check.
void TMyImage::LoadFromStream(TStream& Stream) {
  TMyRectangle::LoadFromStream(Stream);
  const int64_t Size = Stream.ReadInt64();
  const std::unique_ptr<TBitmap> Loaded = Size > 0 ? ReadBitmapBlock(Stream, Size) : nullptr;
  const bool Transparent = Stream.ReadBoolean();
  const std::string& Version = FCAD->LoadVersion();
  // A field that the version lacks keeps its current value and no byte is consumed for it; reading
  // it anyway would shift everything that follows in the stream.
  const bool Border = VersionHasBorder(Version) ? Stream.ReadBoolean() : FBorder;
  bool GrayScale = FGrayScale;
  int Brightness = FBrightness, Contrast = FContrast;
  if (VersionHasAdjustments(Version)) {
    GrayScale = Stream.ReadBoolean();
    Brightness = Stream.ReadInt32();
    Contrast = Stream.ReadInt32();
  }
  if (Loaded) FBitmap.Assign(*Loaded);
  FTransparent = Transparent;
  // Set after the bitmap is replaced, so the recorded flag has the last word.
  FBitmap.SetTransparent(Transparent);
  FBorder = Border;
  FGrayScale = GrayScale;
  FBrightness = Brightness;
  FContrast = Contrast;
}
