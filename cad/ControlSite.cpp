/*
 * Runs a control without a window: drawing lands in the bitmap FScreen, and requests are kept in
 * public fields to be read back. The canvas origin follows the held part's top-left corner, so
 * callers draw in control coordinates whichever part is held. Resized and HoldArea must therefore
 * set size and origin together. Rectangles and messages pile up in order, while cursor, hint and
 * label requests keep just the latest.
 */
#include "cad/ControlSite.h"

THeadlessSite::THeadlessSite() { FScreen.SetPixelFormat(TPixelFormat::pf32bit); }

THeadlessSite::~THeadlessSite() = default;

TCanvas& THeadlessSite::Canvas() { return FScreen.Canvas(); }

void THeadlessSite::Resized(int, int, const TRect& Held) {
  FScreen.SetSize(Held.Width(), Held.Height());
  FScreen.Canvas().SetOrigin(Point(Held.Left, Held.Top));
}

void THeadlessSite::HoldArea(const TRect& Area) {
  TBitmap Kept;
  Kept.SetPixelFormat(FScreen.PixelFormat());
  Kept.SetSize(Area.Width(), Area.Height());
  Kept.Canvas().SetOrigin(Point(Area.Left, Area.Top));
  // The origin and size give the part held so far: holding 0..100 across and asked for 50..150, it
  // copies columns 50..99.
  const TPoint Was = FScreen.Canvas().Origin();
  TRect Common;
  if (IntersectRect(Common, Area, Rect(Was.X, Was.Y, Was.X + FScreen.Width(), Was.Y + FScreen.Height())))
    Kept.Canvas().CopyRect(Common, FScreen.Canvas(), Common);
  FScreen.Assign(Kept);
  // Set again after Assign, so the origin matches Area whatever Assign does with it.
  FScreen.Canvas().SetOrigin(Point(Area.Left, Area.Top));
}

void THeadlessSite::Invalidate(const TRect& R) { Invalidated.push_back(R); }

void THeadlessSite::Update(const TRect& R) { Updated.push_back(R); }
void THeadlessSite::Validate(const TRect& R) { Validated.push_back(R); }

void THeadlessSite::SetCursor(TCursor Value) { Cursor = Value; }

void THeadlessSite::ShowHint(const std::string& Value) { Hint = Value; }

TPoint THeadlessSite::ClientOrigin() { return Origin; }

void THeadlessSite::ConfineMouse(const TRect& ScreenRect) {
  Confined = true;
  ConfineRect = ScreenRect;
}

void THeadlessSite::ReleaseMouse() { Confined = false; }

void THeadlessSite::MessageBox(const std::string& Text) { Messages.push_back(Text); }

bool THeadlessSite::EditStrings(TStrings& Lines) {
  if (!EditorAccepts) return false;
  Lines.Clear();
  for (const std::string& Line : EditorLines) Lines.Add(Line);
  return true;
}

void THeadlessSite::EditLabel(TMyShape& Shape, const TRect& Box, const std::string& Typed) {
  LabelShape = &Shape;
  LabelBox = Box;
  LabelTyped = Typed;
}

void THeadlessSite::Terminate() { TerminateRequested = true; }

int THeadlessSite::PixelsPerInch() { return Screen().PixelsPerInch(); }
