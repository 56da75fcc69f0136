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

void TPen::Changed() {
  if (OnChange) OnChange();
}

void TPen::SetColor(TColor Value) {
  if (Store(FColor, Value)) Changed();
}

void TPen::SetWidth(int Value) {
  if (Value >= 0 && Store(FWidth, Value)) Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Store(FStyle, Value)) Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (Store(FMode, Value)) Changed();
}

bool TPen::SameAs(const TPen& Other) const {
  return FColor == Other.FColor && FWidth == Other.FWidth && FStyle == Other.FStyle && FMode == Other.FMode;
}

void TPen::Assign(const TPen& Source) {
  if (SameAs(Source)) return;
  FColor = Source.FColor;
  FWidth = Source.FWidth;
  FStyle = Source.FStyle;
  FMode = Source.FMode;
  Changed();
}

TBrush::TBrush() = default;
TBrush::~TBrush() = default;

void TBrush::Changed() {
  if (OnChange) OnChange();
}

void TBrush::SetColor(TColor Value) {
  if (Store(FColor, Value)) Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Store(FStyle, Value)) Changed();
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
  if (FColor != Other.FColor || FStyle != Other.FStyle) return false;
  if (!FBitmap || !Other.FBitmap) return !FBitmap && !Other.FBitmap;
  return FBitmap->Image() == Other.FBitmap->Image();
}

void TBrush::Assign(const TBrush& Source) {
  if (this == &Source || SameAs(Source)) return;
  FColor = Source.FColor;
  FStyle = Source.FStyle;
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

TFont::TFont()
    : FName("DejaVu Sans"),
      FHeight(HeightFromSize(8, Screen().PixelsPerInch())),
      FPixelsPerInch(Screen().PixelsPerInch()) {}

void TFont::Changed() {
  if (OnChange) OnChange();
}

// A property that is part of the logical font replaces any font installed by SetLogFont.
void TFont::LogicalChanged() {
  FHasLogFont = false;
  Changed();
}

void TFont::SetName(const std::string& Value) {
  if (Store(FName, Value)) LogicalChanged();
}

// |FHeight| <= MaxHeight and FPixelsPerInch >= 1 keep the size within MaxHeight * 72.
int TFont::Size() const { return qtbridge::RoundPixel(-double(FHeight) * 72.0 / FPixelsPerInch); }

void TFont::SetSize(int Value) { SetHeight(HeightFromSize(Value, FPixelsPerInch)); }

void TFont::SetHeight(int Value) {
  if (Store(FHeight, ClampHeight(Value))) LogicalChanged();
}

void TFont::SetColor(TColor Value) {
  if (Store(FColor, Value)) Changed();
}

void TFont::SetStyle(const TFontStyles& Value) {
  if (Store(FStyle, Value)) LogicalChanged();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Store(FCharset, Value)) LogicalChanged();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Store(FPitch, Value)) LogicalChanged();
}

// Only the Size view depends on the resolution; the font itself stays as it is.
void TFont::SetPixelsPerInch(int Value) {
  if (Value > 0) FPixelsPerInch = Value;
}

TLogFont TFont::LogFont() const {
  if (FHasLogFont) return FLogFont;
  TLogFont F;
  F.Height = FHeight;
  F.Weight = FStyle.count(TFontStyle::fsBold) ? 700 : 400;
  F.Italic = FStyle.count(TFontStyle::fsItalic) != 0;
  F.Underline = FStyle.count(TFontStyle::fsUnderline) != 0;
  F.StrikeOut = FStyle.count(TFontStyle::fsStrikeOut) != 0;
  F.CharSet = FCharset;
  F.FaceName = FName;
  return F;
}

// The properties follow the installed font, as they would after reading it back from
// the system; only rotation, width and quality live in the logical font alone.
void TFont::SetLogFont(const TLogFont& Value) {
  if (FHasLogFont && FLogFont == Value) return;
  TFontStyles Style;
  if (Value.Weight >= 600) Style.insert(TFontStyle::fsBold);
  if (Value.Italic) Style.insert(TFontStyle::fsItalic);
  if (Value.Underline) Style.insert(TFontStyle::fsUnderline);
  if (Value.StrikeOut) Style.insert(TFontStyle::fsStrikeOut);
  if (!Value.FaceName.empty()) FName = Value.FaceName;
  FHeight = ClampHeight(Value.Height);
  FStyle = Style;
  FCharset = Value.CharSet;
  FLogFont = Value;
  FLogFont.FaceName = FName;
  FLogFont.Height = FHeight;
  FHasLogFont = true;
  Changed();
}

bool TFont::SameAs(const TFont& Other) const {
  return FName == Other.FName && FHeight == Other.FHeight && FColor == Other.FColor && FStyle == Other.FStyle &&
         FCharset == Other.FCharset && FPitch == Other.FPitch && FPixelsPerInch == Other.FPixelsPerInch &&
         FHasLogFont == Other.FHasLogFont && (!FHasLogFont || FLogFont == Other.FLogFont);
}

// Across resolutions the point size is what carries over, as a font moved to another
// device keeps its size on paper.
void TFont::Assign(const TFont& Source) {
  if (this == &Source) return;
  const auto State = [](const TFont& F) {
    return std::make_tuple(F.FName, F.FHeight, F.FColor, F.FStyle, F.FCharset, F.FPitch, F.FHasLogFont,
                           F.FHasLogFont ? F.FLogFont : TLogFont{});
  };
  const auto Before = State(*this);
  FName = Source.FName;
  FHeight = Source.FHeight;
  FColor = Source.FColor;
  FStyle = Source.FStyle;
  FCharset = Source.FCharset;
  FPitch = Source.FPitch;
  FHasLogFont = Source.FHasLogFont;
  FLogFont = Source.FLogFont;
  if (FPixelsPerInch != Source.FPixelsPerInch) {
    FHeight = HeightFromSize(Source.Size(), FPixelsPerInch);
    FLogFont.Height = FHeight;
  }
  if (State(*this) != Before) Changed();
}
