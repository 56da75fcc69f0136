#include "cad/shapes/Text.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"

namespace {

// The string sub-record carries one length byte's worth of characters.
constexpr size_t kMaxStoredLine = 255;

bool IsContinuationByte(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

// The characters of a UTF-8 line, each as its bytes: wrapping never splits a character.
std::vector<std::string> Characters(const std::string& Line) {
  std::vector<std::string> Chars;
  for (char C : Line) {
    if (Chars.empty() || !IsContinuationByte(C))
      Chars.emplace_back(1, C);
    else
      Chars.back() += C;
  }
  return Chars;
}

std::string Joined(const std::vector<std::string>& Chars, size_t First, size_t Count) {
  std::string S;
  for (size_t I = First; I < First + Count; ++I) S += Chars[I];
  return S;
}

// Line cut into pieces the record can carry whole, between characters.
std::vector<std::string> StoredPieces(const std::string& Line) {
  if (Line.size() <= kMaxStoredLine) return {Line};
  std::vector<std::string> Pieces;
  size_t Start = 0;
  while (Start < Line.size()) {
    size_t End = std::min(Start + kMaxStoredLine, Line.size());
    while (End < Line.size() && End > Start + 1 && IsContinuationByte(Line[End])) --End;
    Pieces.push_back(Line.substr(Start, End - Start));
    Start = End;
  }
  return Pieces;
}

bool VersionHasLines(const std::string& Version) {
  return Version == "XP.a" || Version == "XP.e" || Version == "XP.h";
}

template <typename E>
E ReadOrdinal(TStream& Stream, E Last, const char* What) {
  const uint8_t V = Stream.ReadByte();
  if (V > uint8_t(Last)) throw EReadError(std::string("Malformed text record: unknown ") + What);
  return E(V);
}

TMyPoint Turned(const TMyPoint& P, const TMyPoint& Center, float Angle) {
  TMyPoint R;
  RotatePoint(P, Center, R, Angle);
  return R;
}

}  // namespace

TMyText::TMyText(TMyCAD* ACAD) : TMyRectangle(ACAD) { FLines.OnChange = [this] { NoteChange(); }; }

void TMyText::Assign(const TMyShape& Source) {
  if (&Source == this) return;
  TMyRectangle::Assign(Source);
  const auto* Text = dynamic_cast<const TMyText*>(&Source);
  if (!Text) return;
  FIsBorder = Text->FIsBorder;
  FIsSolid = Text->FIsSolid;
  FLines.Assign(Text->FLines);
  FHAlignment = Text->FHAlignment;
  FVAlignment = Text->FVAlignment;
  FWordWrap = Text->FWordWrap;
}

int TMyText::TextWidth(TCanvas& Canvas, const std::string& Text) const {
  TPoint Size;
  ZoomedTextExtent(Canvas, Text, Font(), FAngle, FCAD->DeviceZoom(), Size);
  return Size.X;
}

// Prefixes grow one character at a time; the first that is too wide ends a piece just
// before it. A character wider than the box alone gives an empty piece and then itself.
std::vector<std::string> TMyText::WrapLine(TCanvas& Canvas, const std::string& Line, int Width) const {
  if (TextWidth(Canvas, Line) <= Width) return {Line};
  const std::vector<std::string> Chars = Characters(Line);
  std::vector<std::string> Pieces;
  std::string Part;
  size_t Start = 0;
  for (size_t K = 1; K <= Chars.size() - Start; ++K) {
    Part = Joined(Chars, Start, K);
    if (TextWidth(Canvas, Part) <= Width) continue;
    Pieces.push_back(Joined(Chars, Start, K - 1));
    Start += K - 1;
    if (K > 1) K = 0;
  }
  Pieces.push_back(Part);
  return Pieces;
}

std::vector<std::string> TMyText::LaidOutLines(TCanvas& Canvas, int Width) const {
  if (!FWordWrap) return FLines.Items();
  std::vector<std::string> Lines;
  for (const std::string& Line : FLines.Items())
    for (std::string& Piece : WrapLine(Canvas, Line, Width)) Lines.push_back(std::move(Piece));
  return Lines;
}

// (X, Y) is the line's top-left in the box's un-turned frame (zoomed); it turns with the
// box about Pivot, and so does the text.
void TMyText::DrawLine(TCanvas& Canvas, const std::string& Line, long double X, long double Y,
                       const TMyPoint& Pivot) {
  const TMyPoint At = Turned(TMyPoint{float(X), float(Y)}, Pivot, FAngle);
  ZoomedTextOut(Canvas, RoundToInt(At.X), RoundToInt(At.Y), Line, Font(), FAngle, FCAD->DeviceZoom());
}

// Members of a group turn about the group's centre, so their frame is taken about it too.
// Nothing clips the text to the box.
void TMyText::Paint(TCanvas& Canvas) {
  ApplyPenBrush(Canvas);
  if (FIsBorder) TMyRectangle::Paint(Canvas);
  if (PointCount() < 4) return;
  const double Z = FCAD->DeviceZoom();
  const TMyPoint Pivot = FCAD->RootShape(this)->GetScreenCenter();
  if (!FIsSolid) Canvas.BeginPath();
  const TMyPoint O = Turned(GetScreenPoint(0), Pivot, -FAngle);
  const int W = RoundToInt(UnrotatedWidth() * (long double)Z), H = RoundToInt(UnrotatedHeight() * (long double)Z);
  TPoint Size;
  if (FLines.Count() == 0) {
    ZoomedTextExtent(Canvas, Info(), Font(), FAngle, Z, Size);
    DrawLine(Canvas, Info(), O.X + (W - Size.X) / 2.0L, O.Y + (H - Size.Y) / 2.0L, Pivot);
  } else {
    const std::vector<std::string> Lines = LaidOutLines(Canvas, W);
    const long double N = Lines.size();
    for (size_t I = 0; I < Lines.size(); ++I) {
      ZoomedTextExtent(Canvas, Lines[I], Font(), FAngle, Z, Size);
      long double X = O.X, Y = O.Y + (long double)I * Size.Y;
      if (FHAlignment == TAlignment::taRightJustify) X = W + (long double)O.X - Size.X;
      if (FHAlignment == TAlignment::taCenter) X = O.X + (W - Size.X) / 2.0L;
      if (FVAlignment == TVAlignment::vaMiddle) Y = O.Y + (H - N * Size.Y) / 2 + (long double)I * Size.Y;
      if (FVAlignment == TVAlignment::vaBottom) Y = O.Y + H - (N - I) * Size.Y;
      DrawLine(Canvas, Lines[I], X, Y, Pivot);
    }
  }
  if (!FIsSolid) {
    Canvas.EndPath();
    Canvas.StrokePath();
  }
}

// Measured without a canvas, so bounded: no glyph is wider than its em square, a line is at
// most one em per byte wide and its rows less than two ems apart. A wrapped piece is cut only
// where the next character (at most an em) would not fit, so past two ems of box width each
// piece but the last fills at least half the box; a narrower box may give every character
// its own piece and an empty one before it.
void TMyText::AddOuterScreenPoints(std::vector<TMyPoint>& Points) const {
  if (PointCount() < 4) return;
  const double Z = FCAD->DeviceZoom();
  const double Em = std::max({std::abs(Font().Height()), LogUse() ? LogHeight() : 0, LogUse() ? LogWidth() : 0}) * Z;
  const double W = UnrotatedWidth() * Z, H = UnrotatedHeight() * Z;
  double Widest = 0, Rows = 0;
  const auto Add = [&](const std::string& Line) {
    const double Bytes = double(Line.size());
    if (!FWordWrap) {
      Widest = std::max(Widest, Bytes * Em), Rows += 1;
    } else {
      Widest = std::max(Widest, std::min(Bytes * Em, std::max(W, Em)));
      Rows += W <= 2 * Em ? 2 * Bytes + 1 : 2 * Bytes * Em / W + 2;
    }
  };
  if (FLines.Count() == 0) Add(Info());
  for (int I = 0; I < FLines.Count(); ++I) Add(FLines[I]);
  const double OverX = std::max(0.0, Widest - W), OverY = std::max(0.0, 2 * Em * Rows - H);
  if (OverX == 0 && OverY == 0) return;
  const TMyPoint Pivot = FCAD->RootShape(const_cast<TMyText*>(this))->GetScreenCenter();
  const TMyPoint O = Turned(GetScreenPoint(0), Pivot, -FAngle);
  for (const double X : {O.X - OverX, O.X + W + OverX})
    for (const double Y : {O.Y - OverY, O.Y + H + OverY})
      Points.push_back(Turned(TMyPoint{float(X), float(Y)}, Pivot, FAngle));
}

bool TMyText::FilledOutline(std::vector<TPoint>& Points) const {
  if (typeid(*this) != typeid(TMyText) || !FIsBorder) return false;
  ScreenOutline(Points);
  return true;
}

void TMyText::FlipHorz() {
  TMyRectangle::FlipHorz();
  if (PointCount() < 4) return;
  const TMyPoint P0 = GetPoint(0), P2 = GetPoint(2);
  SetPoint(0, GetPoint(1));
  SetPoint(1, P0);
  SetPoint(2, GetPoint(3));
  SetPoint(3, P2);
  if (FAngle != 0) FAngle = float(FAngle + MyPi);
}

void TMyText::FlipVert() {
  TMyRectangle::FlipVert();
  if (PointCount() < 4) return;
  const TMyPoint P0 = GetPoint(0), P1 = GetPoint(1);
  SetPoint(0, GetPoint(3));
  SetPoint(3, P0);
  SetPoint(1, GetPoint(2));
  SetPoint(2, P1);
  if (FAngle != 0) FAngle = float(FAngle + 2 * MyPi);
}

void TMyText::GetInfoText(std::string& Text) { Text = Info(); }

void TMyText::SaveToStream(TStream& Stream) {
  TMyRectangle::SaveToStream(Stream);
  Stream.WriteBoolean(FIsBorder);
  Stream.WriteBoolean(FIsSolid);
  std::vector<std::string> Stored;
  for (const std::string& Line : FLines.Items())
    for (std::string& Piece : StoredPieces(Line)) Stored.push_back(std::move(Piece));
  Stream.WriteInt32(int32_t(Stored.size()));
  for (const std::string& Line : Stored) {
    Stream.WriteInt32(int32_t(Line.size()));
    if (!TMyCAD::WriteChars(Stream, Line, uint8_t(Line.size()))) throw EWriteError("Stream write error");
  }
  Stream.WriteByte(uint8_t(FVAlignment));
  Stream.WriteByte(uint8_t(FHAlignment));
  Stream.WriteBoolean(FWordWrap);
}

// Records older than "XP.a" end after the two flags. The fields are read in full before any
// is stored, so a damaged record leaves the text's own properties as they were.
void TMyText::LoadFromStream(TStream& Stream) {
  TMyRectangle::LoadFromStream(Stream);
  const bool Border = Stream.ReadBoolean();
  const bool Solid = Stream.ReadBoolean();
  if (!VersionHasLines(FCAD->LoadVersion())) {
    FIsBorder = Border;
    FIsSolid = Solid;
    return;
  }
  const int32_t Count = Stream.ReadInt32();
  // Each line is at least its four-byte length.
  if (Count > Stream.Remaining() / 4) throw EReadError("Malformed text record: line count beyond the end of the stream");
  TStrings Read;
  for (int32_t I = 0; I < Count; ++I) {
    const int32_t Len = Stream.ReadInt32();
    std::string Line;
    ReadFixedString(Stream, uint8_t(uint32_t(Len)), Line);
    Read.Add(Line);
  }
  const TVAlignment VAlign = ReadOrdinal(Stream, TVAlignment::vaBottom, "vertical alignment");
  const TAlignment HAlign = ReadOrdinal(Stream, TAlignment::taCenter, "horizontal alignment");
  const bool Wrap = Stream.ReadBoolean();
  FIsBorder = Border;
  FIsSolid = Solid;
  FLines.Assign(Read);
  FVAlignment = VAlign;
  FHAlignment = HAlign;
  FWordWrap = Wrap;
}
