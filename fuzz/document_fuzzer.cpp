// Reads arbitrary bytes as a document, or as a shape fragment when they start like one.
// Every input is either read or refused with EReadError, and a refused input leaves the
// control as it was. A document that was read writes bytes that read back to the same bytes,
// and paints: the whole control at zoom 1 and at the largest zoom up to 32 the page allows
// (and, to keep runs quick, with at most 2^22 pixels), and a corner of the page through the
// export path at zoom 32 whatever the page.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cad/MyCAD.h"
#include "cad/document/DocumentFormat.h"
#include "cad/document/Fragment.h"
#include "cad/platform/Streams.h"

namespace {

std::vector<uint8_t> Save(TMyCAD& CAD) {
  TMemoryStream S;
  CAD.SaveToStream(S);
  return S.Bytes();
}

void Load(TMyCAD& CAD, const uint8_t* Data, size_t Size) {
  TMemoryStream S;
  S.WriteBuffer(Data, int64_t(Size));
  S.SetPosition(0);
  CAD.LoadFromStream(S);
}

// A paint may allocate no more than what it paints; the fuzzer's malloc limit catches one
// that does. The control's own screen is the page at its zoom, within kMaxBufferPixels.
void Paint(TMyCAD& CAD) {
  TPageSetup Page = CAD.PageSetup();
  for (const double Zoom : {1.0, 32.0}) {
    Page.Zoom = Zoom;
    // The largest zoom the page can be shown at, halving from Zoom.
    while (!CAD.CanSetPageSetup(Page) && Page.Zoom > 1e-3) Page.Zoom /= 2;
    if (!CAD.SetPageSetup(Page)) continue;
    // Pages of the largest sizes would make every run slow; the corner below goes to 32.
    while (int64_t(CAD.Width()) * CAD.Height() > (int64_t(1) << 22) && Page.Zoom > 1e-3) {
      Page.Zoom /= 2;
      CAD.SetPageSetup(Page);
    }
    CAD.Repaint();
  }
  TBitmap Corner;
  Corner.SetPixelFormat(TPixelFormat::pf32bit);
  Corner.SetSize(64, 64);
  TPageRender What;
  What.Zoom = 32;
  What.Area = Rect(0, 0, 64, 64);
  What.Grid = true;
  CAD.RenderPage(Corner.Canvas(), What);
}

[[noreturn]] void Finding(const char* What) {
  std::fprintf(stderr, "%s\n", What);
  std::abort();
}

void FuzzFragment(const uint8_t* Data, size_t Size) {
  TMyCAD CAD;
  const std::vector<uint8_t> Before = Save(CAD);
  TMemoryStream S;
  S.WriteBuffer(Data, int64_t(Size));
  S.SetPosition(0);
  try {
    AppendShapesFragment(CAD, S);
  } catch (const EReadError&) {
    if (Save(CAD) != Before) Finding("a refused fragment changed the drawing");
    return;
  }
  // What was pasted is a drawing like any other: it saves and loads.
  const std::vector<uint8_t> Pasted = Save(CAD);
  TMyCAD Copy;
  Load(Copy, Pasted.data(), Pasted.size());
}

void FuzzDocument(const uint8_t* Data, size_t Size) {
  TMyCAD CAD;
  const std::vector<uint8_t> Before = Save(CAD);
  try {
    Load(CAD, Data, Size);
  } catch (const EReadError&) {
    if (Save(CAD) != Before) Finding("a refused document changed the drawing");
    return;
  }
  const std::vector<uint8_t> First = Save(CAD);
  TMyCAD Again;
  Load(Again, First.data(), First.size());
  if (Save(Again) != First) Finding("a document read back does not write the same bytes");
  Paint(CAD);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size >= 8 && std::memcmp(Data, kFragmentMagic, 8) == 0)
    FuzzFragment(Data, Size);
  else
    FuzzDocument(Data, Size);
  return 0;
}
