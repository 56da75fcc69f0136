#pragma once
// Pens, brushes, fonts, bitmaps, regions and the canvas: the drawing vocabulary of the
// control, each a thin object over Qt's raster engine (the Qt types stay in the .cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/platform/Callback.h"
#include "cad/platform/Interned.h"
#include "cad/platform/Limits.h"
#include "cad/platform/Types.h"

class QBrush;
class QFont;
class QImage;
class QPaintDevice;
class QPainter;
class QPainterPath;
class QRect;
class QRectF;
class QString;
class TCanvas;
class TBitmap;
enum class TArcKind : uint8_t;  // the canvas's arc figures, defined with its internals
struct TThinStroke;             // outlines written straight into an image, likewise
struct TSmoothStroke;           // and their smoothed kin

using TNotifyCallback = TCallback<void()>;

// ---- pen, brush, font -----------------------------------------------------------------

// Pens, brushes and fonts keep their values in blocks shared by every object of equal
// values (TInterned): copying one is a pointer copy and a change takes another block, so
// thousands of shapes drawn alike hold one description between them.

class TPen {
 public:
  TPen();
  TPen(const TPen&) = delete;
  TPen& operator=(const TPen&) = delete;

  TColor Color() const { return FData->Color; }
  void SetColor(TColor Value);
  int Width() const { return FData->Width; }
  void SetWidth(int Value);  // negative values are ignored; 0 and 1 both draw one pixel wide
  TPenStyle Style() const { return FData->Style; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return FData->Mode; }
  void SetMode(TPenMode Value);

  // Copies colour, width, style and mode; fires OnChange once when anything differed.
  void Assign(const TPen& Source);
  bool SameAs(const TPen& Other) const;
  // Whether both hold the same block of values (equal pens do).
  bool SharesDataWith(const TPen& Other) const { return FData.SharesWith(Other.FData); }

  TNotifyCallback OnChange;

  struct TData {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
    TPenMode Mode = TPenMode::pmCopy;
    friend bool operator==(const TData&, const TData&) = default;
  };
  struct THashData {
    size_t operator()(const TData& D) const;
  };

 private:
  void Changed();
  TInterned<TData, THashData> FData;
};

class TBrush {
 public:
  TBrush();
  ~TBrush();
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;

  TColor Color() const { return FData->Color; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FData->Style; }
  void SetStyle(TBrushStyle Value);
  // Optional pattern bitmap, owned by the brush. SetBitmap copies the given bitmap (nullptr
  // removes the pattern); a brush with a pattern paints with it instead of Color/Style.
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(const TBitmap* Value);

  // Copies colour, style and a private copy of the pattern; fires OnChange when anything differed.
  void Assign(const TBrush& Source);
  bool SameAs(const TBrush& Other) const;
  // Whether both hold the same block of colour and style (equal brushes do; a pattern is
  // never shared).
  bool SharesDataWith(const TBrush& Other) const { return FData.SharesWith(Other.FData); }

  TNotifyCallback OnChange;

  struct TData {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    friend bool operator==(const TData&, const TData&) = default;
  };
  struct THashData {
    size_t operator()(const TData& D) const;
  };

 private:
  void Changed();
  TInterned<TData, THashData> FData;
  std::unique_ptr<TBitmap> FBitmap;
};

// A logical font description: what a canvas uses to create its font (heights in pixels;
// a negative height is the character height, a positive one the cell height; Width 0 means
// the natural aspect; Escapement in tenths of a degree, counter-clockwise positive).
struct TLogFont {
  int Height = 0;
  int Width = 0;
  int Escapement = 0;
  int Orientation = 0;
  int Weight = 400;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TFontCharset CharSet = DEFAULT_CHARSET;
  bool Antialiased = false;
  std::string FaceName;
  friend bool operator==(const TLogFont&, const TLogFont&) = default;
};

class TFont {
 public:
  TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  std::string Name() const { return FData->Name; }
  void SetName(const std::string& Value);
  // Size in points and Height in pixels are two views of one value:
  // Height = -round(Size * PixelsPerInch / 72). Heights are clamped to +-MaxHeight, which
  // keeps both views and every conversion between them within an int.
  static constexpr int MaxHeight = 32767;
  int Size() const;
  void SetSize(int Value);
  int Height() const { return FData->Height; }
  void SetHeight(int Value);
  TColor Color() const { return FData->Color; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FData->Style; }
  void SetStyle(const TFontStyles& Value);
  TFontCharset Charset() const { return FData->Charset; }
  void SetCharset(TFontCharset Value);
  TFontPitch Pitch() const { return FData->Pitch; }
  void SetPitch(TFontPitch Value);
  int PixelsPerInch() const { return FData->PixelsPerInch; }
  void SetPixelsPerInch(int Value);

  // The logical font built from the properties (rotation 0, natural width), or the one
  // installed by SetLogFont until a property changes again.
  TLogFont LogFont() const;
  void SetLogFont(const TLogFont& Value);

  void Assign(const TFont& Source);
  bool SameAs(const TFont& Other) const;
  // Whether both hold the same block of values (equal fonts do).
  bool SharesDataWith(const TFont& Other) const { return FData.SharesWith(Other.FData); }

  TNotifyCallback OnChange;

  // LogFont is the installed logical font while HasLogFont, and empty otherwise.
  struct TData {
    std::string Name;
    int Height = 0;
    TColor Color = clWindowText;
    TFontStyles Style;
    TFontCharset Charset = DEFAULT_CHARSET;
    TFontPitch Pitch = TFontPitch::fpDefault;
    int PixelsPerInch = 96;
    bool HasLogFont = false;
    TLogFont LogFont;
    friend bool operator==(const TData&, const TData&) = default;
  };
  struct THashData {
    size_t operator()(const TData& D) const;
  };

 private:
  void Changed();
  // Applies Changer to the values; a change of the logical font's properties drops any
  // font installed by SetLogFont.
  template <class TChange>
  void ChangeLogical(TChange Changer);
  TInterned<TData, THashData> FData;
};

// ---- bitmap ---------------------------------------------------------------------------

// A raster image. pf24bit rows are blue, green, red bytes (ScanLine), pf8bit rows one grey
// byte per pixel, pf32bit rows blue, green, red and an unused byte; pf15bit and pf16bit are
// 16-bit pixels and every other format is stored like pf32bit. Changing the size keeps the
// pixels that still fit and makes new ones white. Rows are padded to whole 32-bit words.
class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  void SetWidth(int Value);
  void SetHeight(int Value);
  void SetSize(int W, int H);
  bool Empty() const;

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Converts the existing pixels to the new format.
  void SetPixelFormat(TPixelFormat Value);

  // Row Y (0 = top) of the pixel memory; valid until the size or format changes.
  // std::out_of_range for a row outside the bitmap.
  uint8_t* ScanLine(int Y);
  const uint8_t* ScanLine(int Y) const;
  int BytesPerLine() const;

  TColor Pixel(int X, int Y) const;  // 0x00BBGGRR; clNone outside
  void SetPixel(int X, int Y, TColor C);

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value) { FTransparentMode = Value; }
  // The transparent colour: the bottom-left pixel in tmAuto mode. Setting a colour
  // switches to tmFixed.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);

  // Copies size, format, pixels and transparency settings (a deep copy).
  void Assign(const TBitmap& Source);
  // At most kMaxPicturePixels (cad/platform/Limits.h): a picture that can be read again.
  bool FitsPictureLimit() const { return int64_t(FWidth) * FHeight <= kMaxPicturePixels; }

  // BMP file format. An empty bitmap writes nothing; pf8bit writes an 8-bit grey file and
  // every other format a 24-bit file. LoadFromStream reads one file from the position (the
  // length its header gives) and takes the file's depth: a grey palette file becomes
  // pf8bit, a 32-bit file pf32bit, anything else pf24bit, so no colour is lost. It reads
  // 1-, 4-, 8-, 16-, 24- and 32-bit files, run-length coded ones, rows stored either way up
  // and every header version; neither loader takes a picture beyond FitsPictureLimit. It raises EInvalidGraphic (an EReadError) for bytes that are
  // no bitmap, or whose pixels are not all there (the stream position is then undefined),
  // and EReadError when the stream ends early; nothing left to read gives an empty bitmap.
  void SaveToStream(class TStream& Stream) const;
  void LoadFromStream(class TStream& Stream);
  void SaveToFile(const std::string& FileName) const;  // format by extension (bmp, png, ...)
  void LoadFromFile(const std::string& FileName);

  TCanvas& Canvas();

  // The image underneath, for the Qt side of the layer (widgets, export).
  QImage& Image();
  const QImage& Image() const;

 private:
  void EndPainting() const;
  void Replace(const QImage& Image, TPixelFormat Format);
  std::unique_ptr<QImage> FImage;
  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = TPixelFormat::pf24bit;
  bool FTransparent = false;
  TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
  TColor FTransparentColor = clNone;
  std::unique_ptr<TCanvas> FCanvas;
};

// ---- regions --------------------------------------------------------------------------

class TRegion {
 public:
  TRegion();
  ~TRegion();
  TRegion(TRegion&&) noexcept;
  TRegion& operator=(TRegion&&) noexcept;

  static TRegion FromPolygon(const TPoint* Points, int Count, TPolyFillMode Mode);
  static TRegion FromPolygon(const std::vector<TPoint>& Points, TPolyFillMode Mode);
  static TRegion FromRect(const TRect& R);
  // The union of the rectangles.
  static TRegion FromRects(const std::vector<TRect>& Rects);

  // Pixel (X, Y) belongs to the region; pixels are sampled at their centres, so the right
  // and bottom edges of a polygon are outside.
  bool PtInRegion(int X, int Y) const;
  bool Empty() const;
  TRect Bounds() const;

  struct Impl;
  Impl& impl() const { return *FImpl; }

 private:
  std::unique_ptr<Impl> FImpl;
};

// ---- canvas ---------------------------------------------------------------------------

// A pen selected in place of the canvas's TPen, as created by ExtCreatePen. A
// default-constructed handle means "the canvas's own pen".
struct TPenHandle {
  bool Valid = false;
  bool Geometric = false;  // square end caps, mitre joins
  TPenStyle Style = TPenStyle::psSolid;
  int Width = 1;
  TColor Color = clBlack;
};
TPenHandle ExtCreatePen(TPenStyle Style, int Width, TColor Color);

// Path point kinds returned by GetPath; the last point of a closed figure has
// ptCloseFigure or'ed into its kind.
enum class TPathPointType : uint8_t { ptMoveTo = 6, ptLineTo = 2, ptBezierTo = 4, ptCloseFigure = 1 };

// A drawing surface with GDI-like state: pen, brush, font, pen position, clip region and an
// optional path being recorded. Coordinates are device pixels. Lines and outlines follow
// GDI conventions: LineTo leaves out its end pixel; Rectangle and Ellipse fill up to
// Right - 1, Bottom - 1. pmXor and pmNotXor are drawn without antialiasing, so drawing
// the same figure twice restores every pixel.
class TCanvas {
 public:
  // A canvas on a paint device the caller keeps alive (widget image, printer, PDF, SVG).
  explicit TCanvas(QPaintDevice* Device);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  TFont& Font() { return FFont; }

  // Printer rules apply to this canvas: it is the printer's canvas, or marked printer-like
  // (page export).
  bool IsPrinter() const;
  void SetPrinterLike(bool Value) { FPrinterLike = Value; }

  // Antialiasing of ordinary (pmCopy) drawing; XOR modes are never antialiased.
  bool Antialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value);

  // The drawing point that lands on the device's pixel (0, 0); every coordinate given to
  // the canvas, clip regions and pixel reads included, is shifted by it. An off-screen
  // buffer for part of a larger picture takes that part's corner, so its figures draw
  // exactly as in the whole picture.
  TPoint Origin() const { return FOrigin; }
  void SetOrigin(const TPoint& Value);
  // The whole picture this device holds a part of, in drawing coordinates (nullptr: the
  // device is the whole picture). Without a clip region, one-pixel lines and outlines
  // inside the picture then light the pixels they light on a device of the whole picture,
  // also where they leave this part.
  void SetPictureArea(const TRect* Area);

  TPoint PenPos() const;
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Polygon(const TPoint* Points, int Count);
  void Polygon(const std::vector<TPoint>& Points) { Polygon(Points.data(), int(Points.size())); }
  // The outline of Polygon alone, as recording the polygon in a path and stroking that
  // path would draw it, without the path's round trip; the brush plays no part.
  void PolygonOutline(const std::vector<TPoint>& Points);
  void Polyline(const TPoint* Points, int Count);
  void Polyline(const std::vector<TPoint>& Points) { Polyline(Points.data(), int(Points.size())); }
  // Count = 1 + 3n points: a start point and n cubic segments.
  void PolyBezier(const TPoint* Points, int Count);
  void PolyBezier(const std::vector<TPoint>& Points) { PolyBezier(Points.data(), int(Points.size())); }
  // Counter-clockwise arc of the ellipse in (X1, Y1, X2, Y2) from the ray towards (X3, Y3)
  // to the ray towards (X4, Y4).
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  // FillRect, FrameRect (a one-pixel border), FillRgn, CopyRect, Draw and StretchDraw copy
  // pixels as they are: the pen mode does not apply to them.
  void FillRect(const TRect& R);  // with the brush, no outline
  void FrameRect(const TRect& R);
  // Copies Source's pixels in SourceRect into DestRect of this canvas (stretching if needed,
  // mirrored where one rectangle runs right-to-left or bottom-to-top). Only canvases on
  // images can be copied from.
  void CopyRect(const TRect& DestRect, TCanvas& Source, const TRect& SourceRect);
  void Draw(int X, int Y, const TBitmap& Bitmap);  // honours Bitmap.Transparent()
  void StretchDraw(const TRect& R, const TBitmap& Bitmap);
  // The part of Bitmap at (SX, SY), SW x SH pixels (fractions allowed), stretched to R: the
  // pixels a StretchDraw of all of Bitmap to a larger rectangle puts in R, without a
  // rectangle so large the engine gives up.
  void StretchDrawPart(const TRect& R, const TBitmap& Bitmap, double SX, double SY, double SW, double SH);
  TColor Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor C);
  // Sets the pixels of R (a few) to C inside the clip: the cheap mark of a shape too small to
  // show any detail. Unlike SetPixel it keeps the painter's pass open.
  void Dot(const TRect& R, TColor C);

  // Text with its top-left at (X, Y), turned about that point by the font's escapement;
  // the background is left as it is and the pen mode does not apply. The pen position
  // moves to the end of the (unturned) text.
  void TextOut(int X, int Y, const std::string& Text);
  TSize TextExtent(const std::string& Text);
  int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
  int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

  // Clipping. ClipRect is the bounding box of what may be painted (the whole device when
  // nothing is selected). SelectClipRgn(nullptr) removes the clip region.
  TRect ClipRect() const;
  void SetClipRect(const TRect& R);
  void SelectClipRgn(const TRegion* Region);
  // The part of the device whose pixels count, in drawing coordinates; nullptr: all of it.
  // Unlike a clip it leaves figures as they are: what a figure paints inside the area is the
  // same with or without it, the canvas may only skip work outside it.
  void SetNeededArea(const std::vector<TRect>* Areas);
  // The bounding box, in drawing coordinates, of the pixels that a figure drawn now can
  // change and that count: the device, the clip and the needed area. What a figure would
  // put outside it may be left out.
  TRect ShownRect() const;
  void FillRgn(const TRegion& Region, const TBrush& Brush);
  // Fills the polygon as FillRgn fills TRegion::FromPolygon of it, without making the region
  // where the canvas writes the pixels itself.
  void FillPolygon(const TPoint* Points, int Count, TPolyFillMode Mode, const TBrush& Brush);
  // Whether FillPolygon with Brush leaves every pixel it fills in one opaque colour,
  // whatever was there before: a solid brush of an opaque colour on a 32-bit image. Smoothed,
  // that holds for the pixels it fills wholly; its edge mixes with what lies under it.
  bool FillsOpaquely(const TBrush& Brush);

  // Paths: between BeginPath and EndPath, MoveTo/LineTo/Polygon/Polyline/PolyBezier/
  // Rectangle/Ellipse/Arc/Chord/Pie and TextOut (its glyph outlines) record figures instead
  // of drawing them. StrokePath, FillPath and StrokeAndFillPath use the path up; fills use the
  // ALTERNATE rule and close open figures.
  void BeginPath();
  void EndPath();
  void AbortPath();
  void StrokePath();
  void FillPath();
  void StrokeAndFillPath();
  void FlattenPath();  // curves become line segments
  // The recorded path as device points (rounded) with their kinds; returns the count.
  int GetPath(std::vector<TPoint>& Points, std::vector<TPathPointType>& Types) const;
  bool InPath() const { return FRecordingPath; }

  // Selects a pen made by ExtCreatePen in place of Pen(); returns the previous selection.
  // Any change of Pen() drops the selected handle, as with GDI's canvas objects.
  TPenHandle SelectPen(const TPenHandle& Pen);

  QPaintDevice* Device() const { return FDevice; }
  // Starts painting now instead of with the first figure, so that a document device (PDF,
  // SVG, printer) makes its page even when nothing is drawn; False when the device cannot
  // be painted.
  bool BeginPaint() { return Painter() != nullptr; }
  // Ends the painter so that the device's pixels can be read or replaced directly.
  void Flush();

  struct State;

 private:
  // The painter on the device, begun on first use; nullptr when the device cannot be
  // painted (empty image, device busy with another painter).
  QPainter* Painter();
  // The painter set up for outlines and fills in the current pen mode (colour, raster op,
  // antialiasing); nullptr when that part of a figure draws nothing.
  QPainter* StrokePainter();
  QPainter* FillPainter();
  QPainter* FigurePainter();
  // The painter set up for text and pixel copies, which the pen mode does not affect.
  QPainter* PlainPainter();
  void ApplyClip();
  // The device's pixels in drawing coordinates.
  QRect DeviceBounds() const;
  // The painter's transform for drawing coordinates, with an extra shift in device pixels.
  void PlaceAt(QPainter& P, double Shift = 0) const;
  TPenHandle CurrentPen() const;
  // Sets up Stroke for an outline through Points written straight into the image, where
  // the engine's pixels are known: a solid pen one pixel wide in copy mode, not smoothed, on
  // a 32-bit image, with every point, and Margin pixels around it, inside one rectangle of
  // the clip (the engine cuts a line at the clip, and a cut line steps through other
  // pixels). False otherwise.
  bool ThinStroke(const TPoint* Points, size_t Count, TThinStroke& Stroke, int Margin = 0);
  // Sets up Stroke for smoothed lines written straight into the image: a solid pen one pixel
  // wide in copy mode, smoothed, on a 32-bit image. False otherwise.
  bool SmoothStroke(TSmoothStroke& Stroke);
  // Writes the closed polygon outline through Points when ThinStroke allows; false when the
  // engine must draw it.
  bool ThinOutline(const TPoint* Points, size_t Count);
  // Writes a solid opaque fill of a polygon straight into a 32-bit image; false where the
  // engine must draw it.
  bool FillPolygonDirectly(const TPoint* Points, int Count, TPolyFillMode Mode, const QBrush& Fill);
  // The same smoothed, for a polygon crossing each row twice in a solid opaque brush (see
  // CoverageFill.h).
  bool FillSmoothedDirectly(const TPoint* Points, int Count, const TBrush& Brush);
  QFont CurrentFont() const;
  // Draws the text from kept glyph masks where the device allows; false when the painter
  // must draw it.
  bool DrawKeptText(int X, int Y, const QFont& Font, const QString& Text, double Rotation);
  void SetPenPos(const TPoint& Value);
  // Records Figure while a path is open; otherwise fills it (when Fill) and outlines it.
  void RecordOrDraw(const QPainterPath& Figure, bool Closed, bool Fill);
  void ArcFigure(TArcKind Kind, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void DrawFigure(const QPainterPath& Figure, bool Fill);
  // Strokes the recorded path with the smoothed line writer; false when it cannot.
  bool StrokeStraightPath();
  // Smoothed, fills and outlines a polygon of three points or more in one call to the
  // engine; false when the pen draws nothing (the caller then draws the fill alone).
  bool SmoothPolygon(const TPoint* Points, int Count);
  // The points as the engine takes them, in a buffer kept between figures.
  void SmoothCorners(const TPoint* Points, int Count);
  // Whether a smoothed figure whose points lie in Box changes no pixel of the needed area:
  // the engine's work for it would be thrown away with the pixels outside.
  bool Unneeded(const QRectF& Box) const;
  // Whether figures are tested at all: smoothed, with a needed area, not recording a path.
  bool Culls() const;
  bool Unneeded(const TPoint* Points, int Count) const;

  QPaintDevice* FDevice;
  std::unique_ptr<QPainter> FPainter;
  std::unique_ptr<State> FState;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TPoint FPenPos;
  TPoint FOrigin;
  TPenHandle FSelectedPen;
  bool FPrinterLike = false;
  bool FAntialiased = false;
  bool FRecordingPath = false;
};

// ---- screen and printer ---------------------------------------------------------------

// A custom cursor image for the screen cursor table: a two-colour 32 x 32 picture where
// clNone pixels are transparent, with its hot spot.
struct TCursorImage {
  int Width = 32;
  int Height = 32;
  std::vector<TColor> Pixels;  // row-major, Width * Height entries
  int HotX = 0;
  int HotY = 0;
};

class TScreen {
 public:
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) {  // values below 1 are ignored
    if (Value > 0) FPixelsPerInch = Value;
  }
  // Slot > 0 of the cursor table; nullptr for an empty slot.
  const TCursorImage* Cursor(TCursor Slot) const;
  void SetCursor(TCursor Slot, const TCursorImage& Image);

 private:
  int FPixelsPerInch = 96;
  std::vector<std::pair<TCursor, TCursorImage>> FCursors;
};
TScreen& Screen();

// The current printer as far as the control needs it: the identity of its canvas (printer
// rules for pens and fonts) and its colour count (monochrome printing in grey). Its canvas
// paints on an empty page, so drawing there shows nowhere.
class TPrinter {
 public:
  TPrinter();
  ~TPrinter();
  TCanvas& Canvas();
  // GetDeviceCaps NUMCOLORS: 2 on a monochrome printer, -1 on a true-colour device.
  int NumColors() const { return FNumColors; }
  void SetNumColors(int Value) { FNumColors = Value; }

 private:
  int FNumColors = -1;
  std::unique_ptr<TBitmap> FPage;
};
TPrinter& Printer();
