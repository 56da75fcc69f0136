#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <stdexcept>

#include "cad/platform/BmpHeader.h"
#include "cad/platform/Graphics.h"
#include "cad/platform/QtBridge.h"
#include "cad/platform/Streams.h"

namespace {

constexpr int BmpFileHeaderSize = 14;

uint32_t ReadLE32(const uint8_t* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24; }

// The pixel format a decoded file keeps: its own depth where the layer has that depth,
// otherwise 24 bits, which holds every colour of the shallower and 16-bit formats.
TPixelFormat FormatOfLoaded(const QImage& Image, int BitCount) {
  if (BitCount == 32) return TPixelFormat::pf32bit;
  if (Image.depth() <= 8 && Image.isGrayscale()) return TPixelFormat::pf8bit;
  return TPixelFormat::pf24bit;
}

bool IsBmpExtension(const std::string& FileName) {
  const size_t Dot = FileName.find_last_of('.');
  if (Dot == std::string::npos) return true;
  std::string Ext = FileName.substr(Dot + 1);
  std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return char(std::tolower(C)); });
  return Ext == "bmp";
}

}  // namespace

QImage::Format qtbridge::ImageFormat(TPixelFormat Format) {
  switch (Format) {
    case TPixelFormat::pf24bit: return QImage::Format_BGR888;
    case TPixelFormat::pf8bit: return QImage::Format_Grayscale8;
    case TPixelFormat::pf15bit: return QImage::Format_RGB555;
    case TPixelFormat::pf16bit: return QImage::Format_RGB16;
    default: return QImage::Format_RGB32;
  }
}

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()) {}
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return FWidth; }
int TBitmap::Height() const { return FHeight; }
void TBitmap::SetWidth(int Value) { SetSize(Value, Height()); }
void TBitmap::SetHeight(int Value) { SetSize(Width(), Value); }
bool TBitmap::Empty() const { return FImage->isNull(); }

void TBitmap::EndPainting() const {
  if (FCanvas) FCanvas->Flush();
}

void TBitmap::SetSize(int W, int H) {
  W = std::max(W, 0);
  H = std::max(H, 0);
  if (W == Width() && H == Height()) return;
  EndPainting();
  // The declared size is kept even while one side is 0 (no pixel memory), so that setting
  // the width and then the height of a new bitmap gives both.
  FWidth = W;
  FHeight = H;
  QImage Next;
  if (W > 0 && H > 0) {
    Next = QImage(W, H, qtbridge::ImageFormat(FPixelFormat));
    if (Next.isNull()) throw std::bad_alloc();
    Next.fill(Qt::white);
    const int Rows = std::min(H, FImage->height());
    const size_t RowBytes = size_t(std::min(W, FImage->width())) * size_t(Next.depth() / 8);
    for (int Y = 0; Y < Rows; ++Y) std::memcpy(Next.scanLine(Y), FImage->constScanLine(Y), RowBytes);
  }
  *FImage = std::move(Next);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  EndPainting();
  FPixelFormat = Value;
  if (!FImage->isNull()) *FImage = FImage->convertToFormat(qtbridge::ImageFormat(Value));
}

uint8_t* TBitmap::ScanLine(int Y) {
  EndPainting();
  if (Y < 0 || Y >= FImage->height()) throw std::out_of_range("Scan line index out of range");
  return FImage->scanLine(Y);
}

const uint8_t* TBitmap::ScanLine(int Y) const {
  EndPainting();
  if (Y < 0 || Y >= FImage->height()) throw std::out_of_range("Scan line index out of range");
  return FImage->constScanLine(Y);
}

int TBitmap::BytesPerLine() const { return int(FImage->bytesPerLine()); }

TColor TBitmap::Pixel(int X, int Y) const {
  EndPainting();
  if (!FImage->valid(X, Y)) return clNone;
  return qtbridge::FromQRgb(FImage->pixel(X, Y));
}

void TBitmap::SetPixel(int X, int Y, TColor C) {
  EndPainting();
  if (FImage->valid(X, Y)) FImage->setPixelColor(X, Y, qtbridge::ToQColor(C));
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == TTransparentMode::tmFixed) return FTransparentColor;
  return Pixel(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor Value) {
  FTransparentColor = Value;
  FTransparentMode = TTransparentMode::tmFixed;
}

void TBitmap::Replace(const QImage& Image, TPixelFormat Format) {
  EndPainting();
  FPixelFormat = Format;
  *FImage = Image.convertToFormat(qtbridge::ImageFormat(Format));
  FWidth = FImage->width();
  FHeight = FImage->height();
}

void TBitmap::Assign(const TBitmap& Source) {
  if (this == &Source) return;
  // A deep copy: row pointers handed out by ScanLine must never reach another bitmap.
  Replace(Source.Image().copy(), Source.FPixelFormat);
  FWidth = Source.FWidth;
  FHeight = Source.FHeight;
  FTransparent = Source.FTransparent;
  FTransparentMode = Source.FTransparentMode;
  FTransparentColor = Source.FTransparentColor;
}

void TBitmap::SaveToStream(TStream& Stream) const {
  if (Empty()) return;
  // Qt writes palette images at their depth and every other image as a 24-bit file,
  // which holds all the colours of the 32-bit and 16-bit formats.
  QImage Out = Image();
  if (Out.format() == QImage::Format_Grayscale8) {
    QList<QRgb> Greys;
    for (int I = 0; I < 256; ++I) Greys.append(qRgb(I, I, I));
    Out = Out.convertToFormat(QImage::Format_Indexed8, Greys);
  }
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  if (!Out.save(&Buffer, "BMP")) throw EWriteError("Cannot write the bitmap");
  Stream.WriteBuffer(Bytes.constData(), Bytes.size());
}

// The file header's size field says how far the bitmap reaches; a writer that left it 0
// means "the rest of the stream". The headers are checked before the decoder runs: it
// would make up pixels that are missing and believe any size a header claims.
void TBitmap::LoadFromStream(TStream& Stream) {
  if (Stream.Remaining() <= 0) {
    Replace(QImage(), FPixelFormat);
    return;
  }
  uint8_t Header[BmpFileHeaderSize];
  Stream.ReadBuffer(Header, BmpFileHeaderSize);
  const uint32_t FileSize = ReadLE32(Header + 2);
  if (Header[0] != 'B' || Header[1] != 'M' || (FileSize != 0 && FileSize < BmpFileHeaderSize))
    throw EInvalidGraphic("Bitmap image is not valid");
  const int64_t Wanted = FileSize == 0 ? Stream.Remaining() : int64_t(FileSize) - BmpFileHeaderSize;
  QByteArray Data(qsizetype(BmpFileHeaderSize + std::min(Wanted, std::max<int64_t>(Stream.Remaining(), 0))), '\0');
  std::memcpy(Data.data(), Header, BmpFileHeaderSize);
  const int64_t Got = Stream.Read(Data.data() + BmpFileHeaderSize, Data.size() - BmpFileHeaderSize);
  if (Got < Wanted) throw EReadError("Stream read error");
  const TBmpHeader Info = CheckBmpFile(reinterpret_cast<const uint8_t*>(Data.constData()), Data.size());
  QImage Loaded;
  if (!Loaded.loadFromData(Data, "BMP") || Loaded.width() != Info.Width || Loaded.height() != Info.Height)
    throw EInvalidGraphic("Bitmap image is not valid");
  Replace(Loaded, FormatOfLoaded(Loaded, Info.BitCount));
}

void TBitmap::SaveToFile(const std::string& FileName) const {
  if (IsBmpExtension(FileName)) {
    TFileStream File(FileName, TFileMode::fmCreate);
    SaveToStream(File);
  } else if (!Image().save(QString::fromStdString(FileName))) {
    throw EWriteError("Cannot write \"" + FileName + "\"");
  }
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  TMemoryStream Bytes;
  Bytes.LoadFromFile(FileName);
  if (Bytes.Size() >= 2 && Bytes.Memory()[0] == 'B' && Bytes.Memory()[1] == 'M') {
    LoadFromStream(Bytes);
    return;
  }
  QImage Loaded;
  const QByteArrayView Data(reinterpret_cast<const char*>(Bytes.Memory()), qsizetype(Bytes.Size()));
  if (!Loaded.loadFromData(Data)) throw EInvalidGraphic("Unknown picture file format");
  if (int64_t(Loaded.width()) * Loaded.height() > kMaxPicturePixels)
    throw EInvalidGraphic("Picture of more than 33554432 pixels");
  Replace(Loaded, FormatOfLoaded(Loaded, Loaded.depth()));
}

TCanvas& TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>(FImage.get());
  return *FCanvas;
}

QImage& TBitmap::Image() {
  EndPainting();
  return *FImage;
}

const QImage& TBitmap::Image() const {
  EndPainting();
  return *FImage;
}
