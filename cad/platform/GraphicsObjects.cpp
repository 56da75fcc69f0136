#include <QBrush>
#include <algorithm>
#include <tuple>

#include "cad/platform/Graphics.h"
#include "cad/platform/QtBridge.h"

namespace {

// Stores Value in Field; true when that changed anything.
template <class T>
bool Store(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

int ClampHeight(int Height) { return std::clamp(Height, -TFont::MaxHeight, TFont::MaxHeight); }

// Negated in floating point: negating the rounded int would overflow at its minimum.
int HeightFromSize(int Size, int PixelsPerInch) {
  return ClampHeight(qtbridge::RoundPixel(-double(Size) * PixelsPerInch / 72.0));
}

}  // namespace

// One block for every default pen and brush, found without a table lookup per object.
template <class TObject>
const TInterned<typename TObject::TData, typename TObject::THashData>& DefaultData() {
  static const TInterned<typename TObject::TData, typename TObject::THashData> Default{typename TObject::TData{}};
  return Default;
}

size_t TPen::THashData::operator()(const TData& D) const {
  size_t Seed = 0;
  HashCombine(Seed, D.Color);
  HashCombine(Seed, D.Width);
  HashCombine(Seed, D.Style);
  HashCombine(Seed, D.Mode);
  return Seed;
}

TPen::TPen() : FData(DefaultData<TPen>()) {}

void TPen::Changed() {
  if (OnChange) OnChange();
}

void TPen::SetColor(TColor Value) {
  if (FData.Modify([&](TData& D) { D.Color = Value; })) Changed();
}

void TPen::SetWidth(int Value) {
  if (Value >= 0 && FData.Modify([&](TData& D) { D.Width = Value; })) Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (FData.Modify([&](TData& D) { D.Style = Value; })) Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (FData.Modify([&](TData& D) { D.Mode = Value; })) Changed();
}

// Equal values share a block, so the pointer answers the common case.
bool TPen::SameAs(const TPen& Other) const { return FData.SharesWith(Other.FData) || *FData == *Other.FData; }

void TPen::Assign(const TPen& Source) {
  if (SameAs(Source)) return;
  FData = Source.FData;
  Changed();
}

size_t TBrush::THashData::operator()(const TData& D) const {
  size_t Seed = 0;
  HashCombine(Seed, D.Color);
  HashCombine(Seed, D.Style);
  return Seed;
}

TBrush::TBrush() : FData(DefaultData<TBrush>()) {}
TBrush::~TBrush() = default;

void TBrush::Changed() {
  if (OnChange) OnChange();
}

void TBrush::SetColor(TColor Value) {
  if (FData.Modify([&](TData& D) { D.Color = Value; })) Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (FData.Modify([&](TData& D) { D.Style = Value; })) Changed();
}

void TBrush::SetBitmap(const TBitmap* Value) {
  if (!Value) {
    if (!FBitmap) return;
    FBitmap.reset();
  } else {
    if (FBitmap && FBitmap->Image() == Value->Image()) return;
    auto Copy = std::make_unique<TBitmap>();
    Copy->Assign(*Value);
    FBitmap = std::move(Copy);
  }
  Changed();
}

bool TBrush::SameAs(const TBrush& Other) const {
  if (!FData.SharesWith(Other.FData) && *FData != *Other.FData) return false;
  if (!FBitmap || !Other.FBitmap) return !FBitmap && !Other.FBitmap;
  return FBitmap->Image() == Other.FBitmap->Image();
}

void TBrush::Assign(const TBrush& Source) {
  if (this == &Source || SameAs(Source)) return;
  FData = Source.FData;
  FBitmap.reset();
  if (Source.FBitmap) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(*Source.FBitmap);
  }
  Changed();
}

QBrush qtbridge::ToQBrush(const TBrush& Brush) {
  if (const TBitmap* Pattern = Brush.Bitmap(); Pattern && !Pattern->Empty()) return QBrush(Pattern->Image());
  static constexpr Qt::BrushStyle Styles[] = {Qt::SolidPattern, Qt::NoBrush,        Qt::HorPattern,
                                              Qt::VerPattern,   Qt::FDiagPattern,   Qt::BDiagPattern,
                                              Qt::CrossPattern, Qt::DiagCrossPattern};
  return QBrush(ToQColor(Brush.Color()), Styles[size_t(Brush.Style())]);
}

size_t TFont::THashData::operator()(const TData& D) const {
  size_t Seed = std::hash<std::string>()(D.Name);
  HashCombine(Seed, D.Height);
  HashCombine(Seed, D.Color);
  for (TFontStyle S : D.Style) HashCombine(Seed, S);
  HashCombine(Seed, D.Charset);
  HashCombine(Seed, D.Pitch);
  HashCombine(Seed, D.PixelsPerInch);
  if (D.HasLogFont) {
    HashCombine(Seed, D.LogFont.Width);
    HashCombine(Seed, D.LogFont.Escapement);
    HashCombine(Seed, D.LogFont.Orientation);
    HashCombine(Seed, D.LogFont.Weight);
  }
  return Seed;
}

namespace {

TFont::TData DefaultFontData(int PixelsPerInch) {
  TFont::TData D;
  D.Name = "DejaVu Sans";
  D.Height = HeightFromSize(8, PixelsPerInch);
  D.PixelsPerInch = PixelsPerInch;
  return D;
}

}  // namespace

// The default block is kept for the last resolution asked for, so that creating fonts
// needs no table lookup while the screen resolution stays.
TFont::TFont() : FData([] {
  static TInterned<TData, THashData> Default{DefaultFontData(Screen().PixelsPerInch())};
  if (Default->PixelsPerInch != Screen().PixelsPerInch()) Default.Set(DefaultFontData(Screen().PixelsPerInch()));
  return Default;
}()) {}

void TFont::Changed() {
  if (OnChange) OnChange();
}

// A property that is part of the logical font replaces any font installed by SetLogFont.
template <class TChange>
void TFont::ChangeLogical(TChange Changer) {
  if (FData.Modify([&](TData& D) {
        Changer(D);
        if (D == *FData) return;
        D.HasLogFont = false;
        D.LogFont = TLogFont{};
      }))
    Changed();
}

void TFont::SetName(const std::string& Value) {
  ChangeLogical([&](TData& D) { D.Name = Value; });
}

// |Height| <= MaxHeight and PixelsPerInch >= 1 keep the size within MaxHeight * 72.
int TFont::Size() const { return qtbridge::RoundPixel(-double(FData->Height) * 72.0 / FData->PixelsPerInch); }

void TFont::SetSize(int Value) { SetHeight(HeightFromSize(Value, FData->PixelsPerInch)); }

void TFont::SetHeight(int Value) {
  ChangeLogical([&](TData& D) { D.Height = ClampHeight(Value); });
}

void TFont::SetColor(TColor Value) {
  if (FData.Modify([&](TData& D) { D.Color = Value; })) Changed();
}

void TFont::SetStyle(const TFontStyles& Value) {
  ChangeLogical([&](TData& D) { D.Style = Value; });
}

void TFont::SetCharset(TFontCharset Value) {
  ChangeLogical([&](TData& D) { D.Charset = Value; });
}

void TFont::SetPitch(TFontPitch Value) {
  ChangeLogical([&](TData& D) { D.Pitch = Value; });
}

// Only the Size view depends on the resolution; the font itself stays as it is.
void TFont::SetPixelsPerInch(int Value) {
  if (Value > 0) FData.Modify([&](TData& D) { D.PixelsPerInch = Value; });
}

TLogFont TFont::LogFont() const {
  if (FData->HasLogFont) return FData->LogFont;
  TLogFont F;
  F.Height = FData->Height;
  F.Weight = FData->Style.count(TFontStyle::fsBold) ? 700 : 400;
  F.Italic = FData->Style.count(TFontStyle::fsItalic) != 0;
  F.Underline = FData->Style.count(TFontStyle::fsUnderline) != 0;
  F.StrikeOut = FData->Style.count(TFontStyle::fsStrikeOut) != 0;
  F.CharSet = FData->Charset;
  F.FaceName = FData->Name;
  return F;
}

// The properties follow the installed font, as they would after reading it back from
// the system; only rotation, width and quality live in the logical font alone.
void TFont::SetLogFont(const TLogFont& Value) {
  if (FData->HasLogFont && FData->LogFont == Value) return;
  TData D = *FData;
  D.Style.clear();
  if (Value.Weight >= 600) D.Style.insert(TFontStyle::fsBold);
  if (Value.Italic) D.Style.insert(TFontStyle::fsItalic);
  if (Value.Underline) D.Style.insert(TFontStyle::fsUnderline);
  if (Value.StrikeOut) D.Style.insert(TFontStyle::fsStrikeOut);
  if (!Value.FaceName.empty()) D.Name = Value.FaceName;
  D.Height = ClampHeight(Value.Height);
  D.Charset = Value.CharSet;
  D.LogFont = Value;
  D.LogFont.FaceName = D.Name;
  D.LogFont.Height = D.Height;
  D.HasLogFont = true;
  FData.Set(D);
  Changed();
}

bool TFont::SameAs(const TFont& Other) const { return FData.SharesWith(Other.FData) || *FData == *Other.FData; }

// Across resolutions the point size is what carries over, as a font moved to another
// device keeps its size on paper.
void TFont::Assign(const TFont& Source) {
  if (this == &Source) return;
  bool Differs;
  if (FData->PixelsPerInch == Source.FData->PixelsPerInch) {
    Differs = !SameAs(Source);
    if (Differs) FData = Source.FData;
  } else {
    TData D = *Source.FData;
    D.PixelsPerInch = FData->PixelsPerInch;
    D.Height = HeightFromSize(Source.Size(), D.PixelsPerInch);
    if (D.HasLogFont) D.LogFont.Height = D.Height;
    Differs = FData.Set(D);
  }
  if (Differs) Changed();
}
