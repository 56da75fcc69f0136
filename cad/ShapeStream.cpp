// The shape record: the base fields every shape writes, the older layouts the reader still
// understands, and the string and bitmap sub-records.

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/Shape.h"
#include "cad/ShapeRecord.h"
#include "cad/geometry.h"
#include "cad/platform/Streams.h"

namespace {

// Oldest first; a layout's features are decided by its position in this list.
constexpr std::array<const char*, 11> kVersions = {"XP.2", "XP.3", "XP.4", "XP.5", "XP.6", "XP.7",
                                                   "XP.8", "XP.9", "XP.a", "XP.e", "XP.h"};
constexpr int kXP3 = 1, kXP5 = 3, kXP6 = 4, kXP7 = 5, kXP8 = 6, kXP9 = 7, kXPe = 9, kXPh = 10;

// Coordinates in the oldest layouts are absent, so nothing in the stream bounds their count;
// this keeps a forged count from allocating without limit.
constexpr int32_t kMaxBarePoints = 1 << 16;

enum class TFloatKind : uint8_t { None, Extended, Single };

struct TLayout {
  // Newest first: what documents mostly hold.
  explicit TLayout(const std::string& Version) {
    for (size_t I = kVersions.size(); I-- > 0 && Rank < 0;)
      if (Version == kVersions[I]) Rank = int(I);
  }
  bool Known() const { return Rank >= 0; }
  bool Between(int First, int Last) const { return Rank >= First && Rank <= Last; }
  TFloatKind PointFloats() const {
    return Between(kXP3, kXP5) ? TFloatKind::Extended : Between(kXP6, kXPh) ? TFloatKind::Single : TFloatKind::None;
  }
  TFloatKind InfoPosFloats() const {
    return Between(0, kXP5) ? TFloatKind::Extended : Between(kXP6, kXPh) ? TFloatKind::Single : TFloatKind::None;
  }
  int Rank = -1;
};

int64_t FloatSize(TFloatKind Kind) { return Kind == TFloatKind::Extended ? 10 : Kind == TFloatKind::Single ? 4 : 0; }

float ReadFloat(TStream& Stream, TFloatKind Kind) {
  if (Kind == TFloatKind::Single) return Stream.ReadSingle();
  const long double V = Stream.ReadExtended();
  // Narrowing a finite value beyond the float range is undefined.
  if (std::isfinite(V) && std::fabs(V) > FLT_MAX) MalformedRecord("coordinate out of range");
  return float(V);
}

// A count followed by Count items of at least BytesEach bytes; checked before anyone
// allocates for it.
int32_t ReadCount(TStream& Stream, int64_t BytesEach, const char* What) {
  const int32_t Count = Stream.ReadInt32();
  if (Count < 0) MalformedRecord(std::string("negative ") + What);
  const int64_t Left = std::max<int64_t>(Stream.Remaining(), 0);
  if (BytesEach > 0 ? Count > Left / BytesEach : Count > kMaxBarePoints)
    MalformedRecord(std::string(What) + " beyond the end of the stream");
  return Count;
}

TArrMyPoint ReadPoints(TStream& Stream, TFloatKind Kind, const char* What) {
  TArrMyPoint Points(size_t(ReadCount(Stream, 2 * FloatSize(Kind), What)));
  if (Kind != TFloatKind::None)
    for (TMyPoint& P : Points) {
      P.X = ReadFloat(Stream, Kind);
      P.Y = ReadFloat(Stream, Kind);
    }
  return Points;
}

void WritePoints(TStream& Stream, const TArrMyPoint& Points) {
  Stream.WriteInt32(int32_t(Points.size()));
  for (const TMyPoint& P : Points) {
    Stream.WriteSingle(P.X);
    Stream.WriteSingle(P.Y);
  }
}

TMyShapeNo ReadIndexes(TStream& Stream, const char* What) {
  TMyShapeNo Indexes(size_t(ReadCount(Stream, 4, What)));
  for (int& I : Indexes) I = int(Stream.ReadUInt32());
  return Indexes;
}

void WriteIndexes(TStream& Stream, const TMyShapeNo& Indexes) {
  Stream.WriteInt32(int32_t(Indexes.size()));
  for (int I : Indexes) Stream.WriteUInt32(uint32_t(I));
}

constexpr std::array<TFontStyle, 4> kStyleBits = {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline,
                                                  TFontStyle::fsStrikeOut};

uint8_t FontStyleByte(const TFontStyles& Style) {
  uint8_t B = 0;
  for (size_t I = 0; I < kStyleBits.size(); ++I)
    if (Style.count(kStyleBits[I])) B |= uint8_t(1u << I);
  return B;
}

TFontStyles FontStyleFromByte(uint8_t B) {
  TFontStyles Style;
  for (size_t I = 0; I < kStyleBits.size(); ++I)
    if (B & (1u << I)) Style.insert(kStyleBits[I]);
  return Style;
}

// The size is in points of the record's resolution, so that resolution goes in first. The
// size wins over the height only where the two disagree: converting a height to points and
// back is not exact, and a record must give back the font it was written with.
void ApplyFontSize(TFont& Font, int32_t Height, int32_t Size, int32_t PixelsPerInch) {
  if (PixelsPerInch <= 0) MalformedRecord("font resolution out of range");
  if (Height < -TFont::MaxHeight || Height > TFont::MaxHeight) MalformedRecord("font height out of range");
  if (PixelsPerInch != Font.PixelsPerInch()) Font.SetPixelsPerInch(PixelsPerInch);
  if (Height != Font.Height()) Font.SetHeight(Height);
  if (Font.Size() == Size) return;
  // 64 bits hold the product of any two 32-bit values.
  if (std::abs(int64_t(Size)) * PixelsPerInch > int64_t(TFont::MaxHeight) * 72) MalformedRecord("font size out of range");
  Font.SetSize(Size);
}

// Throws EReadError when the outer stream is too short; returns False when the S bytes are
// there but hold no bitmap (Bitmap then keeps whatever part was decoded).
bool ReadBitmapRecord(TStream& Stream, std::unique_ptr<TBitmap>& Bitmap) {
  Bitmap.reset();
  const int64_t Size = Stream.ReadInt64();
  if (Size <= 0) return true;
  if (Size > Stream.Remaining()) MalformedRecord("bitmap beyond the end of the stream");
  TMemoryStream Data;
  Data.CopyFrom(Stream, Size);
  Data.SetPosition(0);
  try {
    Bitmap = std::make_unique<TBitmap>();
    Bitmap->LoadFromStream(Data);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Loading restores state; it must not push the pen, brush and font onto whatever shapes
// the just-read member indexes happen to name in the control.
class TQuietStyle {
 public:
  TQuietStyle(TPen& Pen, TBrush& Brush, TFont& Font)
      : FPen(Pen), FBrush(Brush), FFont(Font), FPenChange(std::exchange(Pen.OnChange, nullptr)),
        FBrushChange(std::exchange(Brush.OnChange, nullptr)), FFontChange(std::exchange(Font.OnChange, nullptr)) {}
  ~TQuietStyle() {
    FPen.OnChange = std::move(FPenChange);
    FBrush.OnChange = std::move(FBrushChange);
    FFont.OnChange = std::move(FFontChange);
  }
  TQuietStyle(const TQuietStyle&) = delete;
  TQuietStyle& operator=(const TQuietStyle&) = delete;

 private:
  TPen& FPen;
  TBrush& FBrush;
  TFont& FFont;
  TNotifyCallback FPenChange, FBrushChange, FFontChange;
};

}  // namespace

void MalformedRecord(const std::string& What) { throw EReadError("Malformed shape record: " + What); }

std::string ReadString(TStream& Stream) {
  const int32_t Len = Stream.ReadInt32();
  std::string S;
  // Only the low byte of the length travels with the characters.
  ReadFixedString(Stream, uint8_t(uint32_t(Len)), S);
  return S;
}

void WriteString(TStream& Stream, const std::string& S) {
  const auto Len = int32_t(std::min<size_t>(S.size(), INT32_MAX));
  Stream.WriteInt32(Len);
  if (!TMyCAD::WriteChars(Stream, S, uint8_t(uint32_t(Len)))) throw EWriteError("Stream write error");
}
std::vector<std::string> ShapeRecordVersions() { return {kVersions.begin(), kVersions.end()}; }

bool TMyCAD::WriteChars(TStream& Stream, const std::string& S, uint8_t Len) {
  try {
    std::string Chars = S.substr(0, Len);
    Chars.resize(Len, '\0');
    Stream.WriteBuffer(Chars.data(), int64_t(Chars.size()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TMyCAD::WriteBitmapToStream(TStream& Stream, const TBitmap* Bitmap) {
  try {
    TMemoryStream Data;
    if (Bitmap) Bitmap->SaveToStream(Data);
    Stream.WriteInt64(Data.Size());
    if (Data.Size() > 0) Stream.WriteBuffer(Data.Memory(), Data.Size());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TMyCAD::ReadBitmapFromStream(TStream& Stream, std::unique_ptr<TBitmap>& Bitmap) {
  try {
    return ReadBitmapRecord(Stream, Bitmap);
  } catch (const std::exception&) {
    return false;
  }
}

void TMyShape::SaveToStream(TStream& Stream) {
  WriteString(Stream, FName);
  Stream.WriteUInt32(FShapeId);
  Stream.WriteInt32(FIndex);
  Stream.WriteInt32(FLayerId);
  Stream.WriteInt32(FParentIndex);
  WriteIndexes(Stream, FChildren);
  WriteIndexes(Stream, FLinkedLines);
  WritePoints(Stream, FPoints);
  WritePoints(Stream, FLinkPoints);
  Stream.WriteSingle(FInfoPos.X);
  Stream.WriteSingle(FInfoPos.Y);
  Stream.WriteInt32(Tag());
  Stream.WriteSingle(FAngle);
  // A record missing its bitmap would shift every later field, so a failure must not pass.
  if (!TMyCAD::WriteBitmapToStream(Stream, FBrush.Bitmap())) throw EWriteError("Stream write error");
  Stream.WriteInt32(FBrush.Color());
  Stream.WriteByte(uint8_t(FBrush.Style()));
  WriteString(Stream, Caption());
  Stream.WriteInt32(ColorBegin());
  Stream.WriteInt32(ColorEnd());
  WriteString(Stream, FFont.Name());
  Stream.WriteByte(FFont.Charset());
  Stream.WriteInt32(FFont.Color());
  Stream.WriteInt32(FFont.Height());
  Stream.WriteInt32(FFont.Size());
  Stream.WriteByte(uint8_t(FFont.Pitch()));
  Stream.WriteInt32(FFont.PixelsPerInch());
  Stream.WriteByte(FontStyleByte(FFont.Style()));
  Stream.WriteInt32(0);
  Stream.WriteInt32(0);
  Stream.WriteByte(uint8_t(GradientStyle()));
  WriteString(Stream, Info());
  Stream.WriteInt32(FPen.Color());
  Stream.WriteByte(uint8_t(FPen.Mode()));
  Stream.WriteByte(uint8_t(FPen.Style()));
  Stream.WriteInt32(FPen.Width());
  const TExtras& Extra = this->Extra();
  Stream.WriteInt32(Extra.UserData.Count());
  for (const TUserDataItem& Item : Extra.UserData.Items()) {
    WriteString(Stream, Item.Key);
    WriteString(Stream, Item.Value);
  }
  Stream.WriteBoolean(FIsFlipHorz);
  Stream.WriteBoolean(FIsFlipVert);
  Stream.WriteBoolean(FVisible);
  Stream.WriteInt32(Extra.MultiInfo.Count());
  for (const std::string& Line : Extra.MultiInfo.Items()) WriteString(Stream, Line);
  Stream.WriteByte(uint8_t(Extra.MultiInfoAlignment));
  Stream.WriteInt32(Extra.LogHeight);
  Stream.WriteBoolean(FLogUse);
  Stream.WriteInt32(Extra.LogWidth);
  Stream.WriteBoolean(FLocked);
}

void TMyShape::LoadFromStream(TStream& Stream) {
  const TLayout Layout(FCAD->LoadVersion());
  TQuietStyle Quiet(FPen, FBrush, FFont);

  const std::string Name = ReadString(Stream);
  try {
    SetName(Name);
  } catch (const std::invalid_argument& E) {
    MalformedRecord(E.what());
  }
  SetShapeId(Stream.ReadUInt32());
  FIndex = Stream.ReadInt32();
  FLayerId = Stream.ReadInt32();
  FParentIndex = Stream.ReadInt32();
  FChildren = ReadIndexes(Stream, "member count");
  FLinkedLines = ReadIndexes(Stream, "connector count");
  FPoints = ReadPoints(Stream, Layout.PointFloats(), "point count");
  FLinkPoints = ReadPoints(Stream, Layout.PointFloats(), "connection point count");
  if (const TFloatKind Kind = Layout.InfoPosFloats(); Kind != TFloatKind::None) {
    TMyPoint P;
    P.X = ReadFloat(Stream, Kind);
    P.Y = ReadFloat(Stream, Kind);
    FInfoPos = P;
  }
  if (Layout.Between(kXP3, kXPh)) {
    SetTag(Stream.ReadInt32());
    FAngle = ReadFloat(Stream, Layout.PointFloats());
  }

  std::unique_ptr<TBitmap> Pattern;
  const bool PatternValid = ReadBitmapRecord(Stream, Pattern);
  const TColor BrushColor = Stream.ReadInt32();
  const auto BrushStyle = ReadEnum(Stream, TBrushStyle::bsDiagCross, "brush style");
  // Bytes that are no bitmap leave the brush without a pattern; a half-decoded picture is
  // worth nothing as a fill.
  FBrush.SetBitmap(PatternValid ? Pattern.get() : nullptr);
  if (PatternValid && !Pattern) {
    FBrush.SetColor(BrushColor);
    FBrush.SetStyle(BrushStyle);
  }

  TakeCaption(ReadString(Stream));
  SetExtra(&TExtras::ColorBegin, TColor(Stream.ReadInt32()));
  SetExtra(&TExtras::ColorEnd, TColor(Stream.ReadInt32()));
  // Each setter only where the value differs: most records hold the font a shape starts with,
  // and a setter given the same value builds a whole description to find nothing changed.
  if (std::string FontName = ReadString(Stream); FontName != FFont.Name()) FFont.SetName(FontName);
  if (const TFontCharset Charset = Stream.ReadByte(); Charset != FFont.Charset()) FFont.SetCharset(Charset);
  if (const TColor FontColor = Stream.ReadInt32(); FontColor != FFont.Color()) FFont.SetColor(FontColor);
  const int32_t FontHeight = Stream.ReadInt32();
  const int32_t FontSize = Stream.ReadInt32();
  if (const TFontPitch Pitch = ReadEnum(Stream, TFontPitch::fpFixed, "font pitch"); Pitch != FFont.Pitch())
    FFont.SetPitch(Pitch);
  const int32_t FontPixelsPerInch = Stream.ReadInt32();
  ApplyFontSize(FFont, FontHeight, FontSize, FontPixelsPerInch);
  if (const uint8_t Style = Stream.ReadByte(); Style != FontStyleByte(FFont.Style()))
    FFont.SetStyle(FontStyleFromByte(Style));
  if (Layout.Known() && Layout.Rank != kXP7) {
    Stream.ReadInt32();
    Stream.ReadInt32();
  }
  SetExtra(&TExtras::GradientStyle, ReadEnum(Stream, TGradientStyle::gsNone, "gradient style"));
  UpdateGradientBitmap();
  if (Layout.Between(0, kXP5)) {
    Stream.ReadByte();
    Stream.ReadByte();
  }
  SetExtra(&TExtras::Info, ReadString(Stream));
  if (const TColor PenColor = Stream.ReadInt32(); PenColor != FPen.Color()) FPen.SetColor(PenColor);
  if (const TPenMode Mode = ReadEnum(Stream, TPenMode::pmNotXor, "pen mode"); Mode != FPen.Mode()) FPen.SetMode(Mode);
  if (const TPenStyle Style = ReadEnum(Stream, TPenStyle::psInsideFrame, "pen style"); Style != FPen.Style())
    FPen.SetStyle(Style);
  if (const int32_t Width = Stream.ReadInt32(); Width != FPen.Width()) FPen.SetWidth(Width);

  if (Layout.Between(kXP8, kXPh)) {
    // Each pair is at least two empty strings.
    const int32_t Count = ReadCount(Stream, 8, "user data count");
    TUserData Read;
    for (int32_t I = 0; I < Count; ++I) {
      const std::string Key = ReadString(Stream);
      const std::string Value = ReadString(Stream);
      Read.AddItem(Key, Value);
    }
    SetUserData(Read);
  }
  if (Layout.Between(kXP9, kXPh)) {
    FIsFlipHorz = Stream.ReadBoolean();
    FIsFlipVert = Stream.ReadBoolean();
    FVisible = Stream.ReadBoolean();
  }
  if (Layout.Between(kXPe, kXPh)) {
    const int32_t Count = ReadCount(Stream, 4, "label line count");
    TStrings Read;
    for (int32_t I = 0; I < Count; ++I) Read.Add(ReadString(Stream));
    if (FExtras || Read.Count() > 0) WritableExtras().MultiInfo.Assign(Read);
    SetExtra(&TExtras::MultiInfoAlignment, ReadEnum(Stream, TAlignment::taCenter, "label alignment"));
  }
  if (Layout.Rank == kXPh) {
    SetExtra(&TExtras::LogHeight, int(Stream.ReadInt32()));
    FLogUse = Stream.ReadBoolean();
    SetExtra(&TExtras::LogWidth, int(Stream.ReadInt32()));
    FLocked = Stream.ReadBoolean();
  }
}
