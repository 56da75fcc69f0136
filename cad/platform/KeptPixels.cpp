/*
 * Snapshots a canvas's raster image, then restores it or mixes it back in. Keep fills one buffer
 * and marks it held; PutBack and BlendOver act only while it is held and matches the image's
 * layout. PutBack ends the hold, so any blending has to come first.
 */
#include "cad/platform/KeptPixels.h"

#include <QImage>
#include <QPainter>
#include <cstring>

#include "cad/platform/QtBridge.h"

struct TKeptPixels::Impl {
  QImage Pixels;
  // Separate from Pixels because the buffer stays allocated after PutBack.
  bool Held = false;
};

TKeptPixels::TKeptPixels() : FImpl(std::make_unique<Impl>()) {}
TKeptPixels::~TKeptPixels() = default;

namespace {

// Stride counts too, since Keep and PutBack copy all rows as one block.
bool SameLayout(const QImage& A, const QImage& B) {
  return A.size() == B.size() && A.format() == B.format() && A.bytesPerLine() == B.bytesPerLine();
}

}  // namespace

void TKeptPixels::Keep(TCanvas& Canvas) {
  QImage* Image = qtbridge::DeviceImage(Canvas.Device());
  if (!Image) {
    Clear();
    return;
  }
  Canvas.Flush();
  // The same buffer from frame to frame of a drag: a plain copy of the bytes, no allocation.
  if (SameLayout(FImpl->Pixels, *Image))
    std::memcpy(FImpl->Pixels.bits(), Image->constBits(), size_t(Image->sizeInBytes()));
  else
    FImpl->Pixels = Image->copy();
  FImpl->Held = true;
}

bool TKeptPixels::Empty() const { return !FImpl->Held; }

// Unlike PutBack, this drops the buffer, so the next Keep allocates again.
void TKeptPixels::Clear() {
  FImpl->Pixels = QImage();
  FImpl->Held = false;
}

void TKeptPixels::PutBack(TCanvas& Canvas) {
  QImage* Image = qtbridge::DeviceImage(Canvas.Device());
  if (Image && !Empty() && SameLayout(FImpl->Pixels, *Image)) {
    Canvas.Flush();
    std::memcpy(Image->bits(), FImpl->Pixels.constBits(), size_t(Image->sizeInBytes()));
  }
  // The buffer stays for the next Keep.
  FImpl->Held = false;
}

void TKeptPixels::BlendOver(TCanvas& Canvas, const TRect& Part, double Opacity) const {
  QImage* Image = qtbridge::DeviceImage(Canvas.Device());
  if (!Image || Empty() || !SameLayout(FImpl->Pixels, *Image)) return;
  const TPoint O = Canvas.Origin();
  // Image pixels are drawing coordinates less the origin: with Origin (10, 5), a Part at (30, 25)
  // starts at (20, 20).
  const QRect Target = qtbridge::ToQRect(Part).translated(-O.X, -O.Y) & Image->rect();
  if (Target.isEmpty()) return;
  Canvas.Flush();
  QPainter P(Image);
  P.setOpacity(Opacity);
  P.drawImage(Target.topLeft(), FImpl->Pixels, Target);
}
