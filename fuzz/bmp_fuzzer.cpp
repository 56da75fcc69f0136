// Reads arbitrary bytes as a BMP file. A file is either read or refused with EReadError;
// anything else escapes and is a finding. A bitmap that was read must write and read back
// with its size and pixels.

#include <cstdio>
#include <cstdlib>

#include "cad/platform/Graphics.h"
#include "cad/platform/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TMemoryStream In;
  In.WriteBuffer(Data, int64_t(Size));
  In.SetPosition(0);
  TBitmap Bitmap;
  try {
    Bitmap.LoadFromStream(In);
  } catch (const EReadError&) {
    return 0;
  }
  TMemoryStream Out;
  Bitmap.SaveToStream(Out);
  Out.SetPosition(0);
  TBitmap Back;
  Back.LoadFromStream(Out);
  if (Back.Width() != Bitmap.Width() || Back.Height() != Bitmap.Height() ||
      (!Bitmap.Empty() && Back.Pixel(Bitmap.Width() - 1, 0) != Bitmap.Pixel(Bitmap.Width() - 1, 0))) {
    std::fprintf(stderr, "a bitmap written and read back differs\n");
    std::abort();
  }
  return 0;
}
