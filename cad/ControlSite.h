#pragma once
// What the control needs from the window that hosts it. The Qt widget implements it for the
// program; THeadlessSite serves tests, tools and batch rendering without any window.

#include <string>
#include <vector>

#include "cad/platform/Graphics.h"
#include "cad/platform/Strings.h"
#include "cad/platform/Types.h"

class TMyShape;

class TControlSite {
 public:
  virtual ~TControlSite() = default;

  // The control's screen canvas (control coordinates, origin at its top-left).
  virtual TCanvas& Canvas() = 0;
  // The control took a new size (page or zoom change); the screen follows it, holding the
  // part Held of the control (all of it unless a view shows only part) with everything in it
  // to be painted.
  virtual void Resized(int Width, int Height, const TRect& Held) = 0;
  // The screen need hold only Area of the control from now on: it keeps the pixels it held
  // there, and what it did not hold the control invalidates.
  virtual void HoldArea(const TRect& Area) = 0;
  // Schedule a repaint of R: the control's Paint will run for it later.
  virtual void Invalidate(const TRect& R) = 0;
  // Show what was drawn on the canvas inside R now, without repainting the control.
  virtual void Update(const TRect& R) = 0;
  // The control has just painted R itself: a repaint of R still scheduled must not run
  // later, or it would paint over the previews drawn from now on.
  virtual void Validate(const TRect& R) = 0;
  virtual void SetCursor(TCursor Cursor) = 0;
  virtual void ShowHint(const std::string& Hint) = 0;
  // Top-left of the control on the screen.
  virtual TPoint ClientOrigin() = 0;
  // Keep the mouse inside ScreenRect (screen coordinates) until ReleaseMouse.
  virtual void ConfineMouse(const TRect& ScreenRect) = 0;
  virtual void ReleaseMouse() = 0;
  // A modal message box.
  virtual void MessageBox(const std::string& Text) = 0;
  // The modal string list editor; True when the user accepted (Lines then hold the result).
  virtual bool EditStrings(TStrings& Lines) = 0;
  // Edit Shape's label in place over Box (control coordinates), starting from Typed when it
  // is not empty; the site commits the text as one undo step, or leaves the label as it was.
  virtual void EditLabel(TMyShape& Shape, const TRect& Box, const std::string& Typed) = 0;
  // Ask the application to end after the current event.
  virtual void Terminate() = 0;
  virtual int PixelsPerInch() = 0;
};

// A site without a window: an in-memory screen image, and a record of every request.
class THeadlessSite : public TControlSite {
 public:
  THeadlessSite();
  ~THeadlessSite() override;

  TCanvas& Canvas() override;
  void Resized(int Width, int Height, const TRect& Held) override;
  void HoldArea(const TRect& Area) override;
  void Invalidate(const TRect& R) override;
  void Update(const TRect& R) override;
  void Validate(const TRect& R) override;
  void SetCursor(TCursor Cursor) override;
  void ShowHint(const std::string& Hint) override;
  TPoint ClientOrigin() override;
  void ConfineMouse(const TRect& ScreenRect) override;
  void ReleaseMouse() override;
  void MessageBox(const std::string& Text) override;
  bool EditStrings(TStrings& Lines) override;
  // Edits nothing; records the request.
  void EditLabel(TMyShape& Shape, const TRect& Box, const std::string& Typed) override;
  void Terminate() override;
  int PixelsPerInch() override;

  // The screen's pixels, of the part of the control it holds (its canvas's origin is that
  // part's top-left corner).
  TBitmap& ScreenImage() { return FScreen; }

  // What the control asked for, for inspection.
  std::vector<TRect> Invalidated;
  std::vector<TRect> Updated;
  std::vector<TRect> Validated;
  std::vector<std::string> Messages;
  TCursor Cursor = 0;
  std::string Hint;
  bool Confined = false;
  TRect ConfineRect;
  bool TerminateRequested = false;
  TPoint Origin;
  // EditStrings answers with these lines and this result.
  std::vector<std::string> EditorLines;
  bool EditorAccepts = true;
  // The last EditLabel request.
  TMyShape* LabelShape = nullptr;
  TRect LabelBox;
  std::string LabelTyped;

 private:
  TBitmap FScreen;
};
