#include <algorithm>

#include "cad/platform/Graphics.h"

const TCursorImage* TScreen::Cursor(TCursor Slot) const {
  const auto It = std::find_if(FCursors.begin(), FCursors.end(), [Slot](const auto& E) { return E.first == Slot; });
  return It == FCursors.end() ? nullptr : &It->second;
}

// Stock cursors (zero and negative identifiers) are not replaceable.
void TScreen::SetCursor(TCursor Slot, const TCursorImage& Image) {
  if (Slot <= 0) return;
  const auto It = std::find_if(FCursors.begin(), FCursors.end(), [Slot](const auto& E) { return E.first == Slot; });
  if (It == FCursors.end())
    FCursors.emplace_back(Slot, Image);
  else
    It->second = Image;
}

TScreen& Screen() {
  static TScreen Instance;
  return Instance;
}

// The page stays empty until someone sizes it: the control only compares canvases with
// the printer's, and drawing on an empty page does nothing.
TPrinter::TPrinter() : FPage(std::make_unique<TBitmap>()) {}
TPrinter::~TPrinter() = default;

TCanvas& TPrinter::Canvas() { return FPage->Canvas(); }

TPrinter& Printer() {
  static TPrinter Instance;
  return Instance;
}
