/*
 * Copies go out as one QMimeData with up to three formats, and reads come back through the same
 * QMimeData interface. Each public function asks SystemClipboard anew, so the choice between Qt's
 * clipboard and the static in-process copy follows whether an application exists at that moment.
 * Only fragments are read back from the in-process copy; the picture functions look at Qt's
 * clipboard alone.
 */
#include "cad/platform/Clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <optional>
#include <string>

#include "cad/platform/Graphics.h"

namespace {

// Used only while no QGuiApplication exists.
TClipboardContent& InProcessContent() {
  static TClipboardContent Instance;
  return Instance;
}

QClipboard* SystemClipboard() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }

// QByteArray copies the bytes here, so the caller's vectors need not outlive the call.
void Offer(QMimeData& Data, const char* MimeType, const std::vector<uint8_t>& Bytes) {
  if (!Bytes.empty())
    Data.setData(MimeType, QByteArray(reinterpret_cast<const char*>(Bytes.data()), qsizetype(Bytes.size())));
}

// The local files on the clipboard whose first bytes say they are images.
std::vector<std::string> ImageFiles(const QMimeData& Data) {
  std::vector<std::string> Files;
  if (!Data.hasUrls()) return Files;
  for (const QUrl& Url : Data.urls())
    if (Url.isLocalFile() && !QImageReader::imageFormat(Url.toLocalFile()).isEmpty())
      Files.push_back(Url.toLocalFile().toStdString());
  return Files;
}

// Image data wins over files. Files are tried in clipboard order until one decodes, since a
// recognised header does not promise a readable body.
std::optional<QImage> ClipboardImage(const QMimeData& Data) {
  if (Data.hasImage()) {
    QImage Image = qvariant_cast<QImage>(Data.imageData());
    // Offered image data may still convert to a null image; the files then get their turn.
    if (!Image.isNull()) return Image;
  }
  for (const std::string& File : ImageFiles(Data)) {
    QImage Image;
    if (Image.load(QString::fromStdString(File))) return Image;
  }
  return std::nullopt;
}

}  // namespace

void SetClipboardContent(const TClipboardContent& Content) {
  QClipboard* Clipboard = SystemClipboard();
  if (!Clipboard) {
    InProcessContent() = Content;
    return;
  }
  auto Data = new QMimeData;  // the clipboard takes it over
  Offer(*Data, kFragmentMimeType, Content.Fragment);
  Offer(*Data, kPngMimeType, Content.Png);
  Offer(*Data, kSvgMimeType, Content.Svg);
  Clipboard->setMimeData(Data);
}

std::vector<uint8_t> ClipboardFragment() {
  QClipboard* Clipboard = SystemClipboard();
  if (!Clipboard) return InProcessContent().Fragment;
  const QMimeData* Data = Clipboard->mimeData();
  if (!Data || !Data->hasFormat(kFragmentMimeType)) return {};
  const QByteArray Bytes = Data->data(kFragmentMimeType);
  return std::vector<uint8_t>(Bytes.begin(), Bytes.end());
}

bool ClipboardHasPicture() {
  QClipboard* Clipboard = SystemClipboard();
  const QMimeData* Data = Clipboard ? Clipboard->mimeData() : nullptr;
  // Nothing is decoded here, so ClipboardPicture can still fail after a true result.
  return Data && (Data->hasImage() || !ImageFiles(*Data).empty());
}

bool ClipboardPicture(TBitmap& Bitmap) {
  QClipboard* Clipboard = SystemClipboard();
  const QMimeData* Data = Clipboard ? Clipboard->mimeData() : nullptr;
  if (!Data) return false;
  const std::optional<QImage> Image = ClipboardImage(*Data);
  if (!Image) return false;
  // Pictures from other programs often carry alpha; the bitmap has none, so they are laid
  // on white as a document would show them.
  QImage Opaque(Image->size(), QImage::Format_BGR888);
  // A new QImage's pixels are uninitialised, and blending needs a defined background:
  // half-transparent black ends up mid-grey.
  Opaque.fill(Qt::white);
  // The temporary painter ends with this statement, so drawing is finished before Opaque is handed
  // over.
  QPainter(&Opaque).drawImage(0, 0, *Image);
  Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  Bitmap.SetSize(Opaque.width(), Opaque.height());
  Bitmap.Image() = Opaque;
  return true;
}
