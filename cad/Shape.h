#pragma once
// TMyShape: the base of every shape the control holds. It keeps the shared state (logical
// points, connection points, pen, brush, font, gradient, texts, flags, angle, user data),
// the structural links to the control and to other shapes (by list position), and the
// virtual interface through which the control creates, edits and copies shapes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/CADTypes.h"
#include "cad/IndexSlot.h"
#include "cad/UserData.h"
#include "cad/geometry.h"
#include "cad/gradients.h"
#include "cad/platform/Graphics.h"
#include "cad/platform/Strings.h"
#include "cad/platform/Types.h"

class TMyShape {
 public:
  // Every shape belongs to a control (never nullptr): zoom, units and defaults come from it.
  explicit TMyShape(TMyCAD* ACAD);
  virtual ~TMyShape();
  TMyShape(const TMyShape&) = delete;
  TMyShape& operator=(const TMyShape&) = delete;

  // The class name the shape factory knows this class by ("TMyRectangle", ...).
  virtual std::string ClassName() const = 0;

  // The virtual interface, in its fixed slot order.
  virtual void OffsetByPoints(const TPoint& FromPt, const TPoint& ToPt);
  virtual void OffsetBy(double DX, double DY);
  virtual void DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt);
  virtual void CreationFinished(const TPoint& StartPt, const TPoint& EndPt);
  virtual void DrawHotPoints(TCanvas& Canvas);
  virtual void DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt);
  virtual void GetSizeText(const TPoint& StartPt, const TPoint& CurrentPt, std::string& Text);
  virtual TCursor CursorAt(int X, int Y);
  virtual int HotPointAt(const TPoint& Pt);
  virtual bool CreationComplete(TMouseButton Button, const TPoint& Pt);
  virtual void RotateAround(const TMyPoint& Center, double Angle);
  virtual void DrawRotatePreview(TCanvas& Canvas, const TMyPoint& Center, long double Angle);
  virtual void DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt);
  virtual void DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt);
  virtual void AddCreationPoint(const TPoint& Pt);
  virtual void Assign(const TMyShape& Source);
  virtual void AssignWithoutLinks(const TMyShape& Source);
  virtual void Paint(TCanvas& Canvas);
  virtual void FlipHorz();
  virtual void FlipVert();
  virtual TMyPoint GetCenter() const;
  virtual TMyPoint GetScreenCenter() const;
  virtual void GetInfoText(std::string& Text);
  virtual TMyPoint GetPoint(int Index) const;
  virtual bool ContainsPoint(TCanvas& Canvas, const TPoint& Pt);

  // Connectors remember the shapes (list positions) and connection points their ends are
  // attached to, -1 for a free end. Other shapes are no connectors and have no ends.
  virtual bool IsConnector() const { return false; }
  virtual void GetConnectorEnds(int& StartShape, int& StartLink, int& EndShape, int& EndLink) const;
  virtual void SetConnectorEnds(int StartShape, int StartLink, int EndShape, int EndLink);

  // The record of the shape in a byte stream: always written in the newest layout, read in
  // the layout of the control's LoadVersion. Subclasses call these first and then handle
  // their own fields. A short or malformed record raises EReadError out of LoadFromStream.
  virtual void SaveToStream(TStream& Stream);
  virtual void LoadFromStream(TStream& Stream);

  // Properties.
  TMyCAD* CAD() const { return FCAD; }
  const std::string& Name() const { return FName; }
  // Letters, digits and underscores, not starting with a digit (std::invalid_argument
  // otherwise); fills an empty Caption with the name.
  void SetName(const std::string& Value);
  float Angle() const { return FAngle; }
  // Turns the shape (and its members) by Value from where it is, about its root's centre.
  void SetAngle(float Value);
  TBrush& Brush() { return FBrush; }
  const TBrush& Brush() const { return FBrush; }
  void SetBrush(const TBrush& Value) { FBrush.Assign(Value); }
  const std::string& Caption() const { return FCaptionIsName ? FName : Extra().Caption; }
  void SetCaption(const std::string& Value);
  bool CaptionShow() const { return FCaptionShow; }
  void SetCaptionShow(bool Value) { FCaptionShow = Value; NoteChange(); }
  TColor ColorBegin() const { return Extra().ColorBegin; }
  void SetColorBegin(TColor Value);
  TColor ColorEnd() const { return Extra().ColorEnd; }
  void SetColorEnd(TColor Value);
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& Value) { FFont.Assign(Value); }
  TGradientStyle GradientStyle() const { return Extra().GradientStyle; }
  void SetGradientStyle(TGradientStyle Value);
  const std::string& Info() const { return Extra().Info; }
  void SetInfo(const std::string& Value);
  bool IsFlipHorz() const { return FIsFlipHorz; }
  // Any write mirrors the shape left-right (the flag toggles), whatever the value.
  void SetIsFlipHorz(bool Value);
  bool IsFlipVert() const { return FIsFlipVert; }
  void SetIsFlipVert(bool Value);
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value);
  int LogHeight() const { return Extra().LogHeight; }
  void SetLogHeight(int Value);
  bool LogUse() const { return FLogUse; }
  void SetLogUse(bool Value) { FLogUse = Value; NoteChange(); }
  int LogWidth() const { return Extra().LogWidth; }
  void SetLogWidth(int Value);
  // The writable lines make the shape's block of rarely used fields; reading takes const.
  TStrings& MultiInfo() { return WritableExtras().MultiInfo; }
  const TStrings& MultiInfo() const { return Extra().MultiInfo; }
  void SetMultiInfo(const TStrings& Value);
  TAlignment MultiInfoAlignment() const { return Extra().MultiInfoAlignment; }
  void SetMultiInfoAlignment(TAlignment Value);
  TPen& Pen() { return FPen; }
  const TPen& Pen() const { return FPen; }
  void SetPen(const TPen& Value) { FPen.Assign(Value); }
  bool ResizeEnable() const { return FResizeEnable; }
  void SetResizeEnable(bool Value) { FResizeEnable = Value; }
  int Tag() const { return Extra().Tag; }
  void SetTag(int Value);
  TUserData& UserData() { return WritableExtras().UserData; }
  const TUserData& UserData() const { return Extra().UserData; }
  void SetUserData(const TUserData& Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; NoteChange(); }
  // The text shown in the shape (UTF-8, "\n" between lines): inside the box of a closed
  // shape, aligned as below; on a line or connector at LabelPosition along its route (0 the
  // start, 1 the end, by length; kept within 0 .. 1).
  const std::string& Label() const { return Extra().Label; }
  void SetLabel(const std::string& Value);
  TAlignment LabelHAlign() const { return Extra().LabelHAlign; }
  void SetLabelHAlign(TAlignment Value);
  TVAlignment LabelVAlign() const { return Extra().LabelVAlign; }
  void SetLabelVAlign(TVAlignment Value);
  double LabelPosition() const { return Extra().LabelPosition; }
  void SetLabelPosition(double Value);
  // Fired by the control when the user picks the shape; Sender is the control.
  TNotifyEvent OnClick;

  // Structure: list positions of this shape, its group, its members and its connectors.
  uint32_t ShapeId() const { return FShapeId; }
  void SetShapeId(uint32_t Value);
  int Index() const { return FIndex; }
  int LayerId() const { return FLayerId; }
  void SetLayerId(int Value) { FLayerId = Value; NoteChange(); }
  int ParentIndex() const { return FParentIndex; }
  void SetParentIndex(int Value) { FParentIndex = Value; NoteChange(); }
  const TMyShapeNo& Children() const { return FChildren; }
  void SetChildren(const TMyShapeNo& Value) { FChildren = Value; NoteChange(); }
  const TMyShapeNo& LinkedLines() const { return FLinkedLines; }
  void SetLinkedLines(const TMyShapeNo& Value) { FLinkedLines = Value; NoteChange(); }
  bool HasParent() const { return FParentIndex >= 0; }
  bool HasChildren() const { return !FChildren.empty(); }
  bool HasLinkedLines() const { return !FLinkedLines.empty(); }
  // Adds LineIndex unless it is already attached.
  void AddLinkedLine(int LineIndex);
  // Removes the first occurrence of LineIndex; a negative index matches nothing.
  void RemoveLinkedLine(int LineIndex);
  int HotIndex() const { return FHotIndex; }
  TMyPoint InfoPos() const { return FInfoPos; }
  void SetInfoPos(const TMyPoint& Value) { FInfoPos = Value; NoteChange(); }
  // The gradient picture; shapes of the same gradient share one. Empty before any style.
  const TBitmap& GradientBitmap() const;
  // Renders the gradient for the current colours and style (gsNone keeps the old picture).
  void UpdateGradientBitmap();

  // Drawing helpers shared by the shape classes. Canvas may be the control's, an off-screen
  // bitmap's or the printer's; printer-like canvases zoom pen widths instead of font sizes.
  // Points named P are zoomed.
  // Text boxes draw their own lines and never the information label.
  virtual bool IsTextShape() const { return false; }
  // Adds the device points beyond its points, connection points and label that the shape
  // paints out to (arrow heads); the shape index grows the shape's extent by them.
  virtual void AddOuterScreenPoints(std::vector<TMyPoint>&) const {}
  // The device polygon Paint fills with Brush() (winding rule), when it fills one. A paint
  // may leave out whatever such fills above it hide wholly, so a class that overrides Paint
  // must answer for what its own Paint fills; the classes here answer only for their own
  // objects, and false for those of classes derived from them.
  virtual bool FilledOutline(std::vector<TPoint>&) const { return false; }
  // A label in the box keeps MX from its left and right sides and MY from its top and bottom
  // (besides the padding), for a box W by H in the shape's own frame, all in device pixels:
  // room for a picture narrower than its box.
  virtual void LabelMargins(double /*W*/, double /*H*/, double& MX, double& MY) const { MX = MY = 0; }
  // A paint calls Paint only for the shapes that can show: those that meet the area it
  // renders and that opaque fills above them do not hide wholly. For a shape that meets the
  // area but is hidden it calls PaintHidden instead, where a class whose Paint keeps
  // something besides pixels (the rule line's angle and length text) keeps it.
  virtual void PaintHidden() {}
  // Whether PaintHidden keeps something: such a shape is also measured at the first paint
  // after each change, wherever it lies, so what it keeps never depends on what was painted.
  virtual bool KeepsPaintState() const { return false; }
  // Greys the colours on a monochrome printer.
  void ApplyPenBrush(TCanvas& Canvas) const;
  // Solid marks such as arrow heads: the shape's pen, a brush of the pen's colour.
  void PrepareArrowDrawing(TCanvas& Canvas) const;
  // Makes a square-capped, mitre-joined pen and selects it; OldPen is what it replaced.
  void SelectGeometricPen(TCanvas& Canvas, TPenStyle Style, TPenHandle& OldPen, TPenHandle& NewPen, int Width,
                          TColor Color) const;
  // The closed polygon through Points (device): gradient and brush inside, outline on top.
  void PaintPolygon(TCanvas& Canvas, const std::vector<TPoint>& Points, bool Filled);
  // Info, or else the MultiInfo lines, centred on the label anchor and never turned.
  void DrawInfo(TCanvas& Canvas);
  void ZoomedTextOut(TCanvas& Canvas, int X, int Y, const std::string& Text, const TFont& Font, double Angle,
                     double Zoom) const;
  // What GetSizeText answers unless a class overrides it.
  void SizeText(const TPoint& StartPt, const TPoint& CurrentPt, std::string& Text) const;
  // Size := (width, height) of Text in pixels, as ZoomedTextOut would draw it.
  void ZoomedTextExtent(TCanvas& Canvas, const std::string& Text, const TFont& Font, double Angle, double Zoom,
                        TPoint& Size) const;
  void DrawSegment(TCanvas& Canvas, const TMyPoint& P1, const TMyPoint& P2) const;
  // A selection handle centred on P, while the control shows handles.
  void DrawHandle(TCanvas& Canvas, const TMyPoint& P) const;
  // The diamond of the label anchor, in the canvas's pen and brush, when there is a label.
  void DrawInfoHandle(TCanvas& Canvas, const TMyPoint& P) const;
  // The crosses of the connection points, while the control shows them.
  void DrawLinkPoints(TCanvas& Canvas) const;
  // The red highlight of a connection point; drawing it again at P removes it.
  void DrawLinkPointMark(TCanvas& Canvas, const TMyPoint& P) const;
  // The connection point under P, -1 for none; moves the control's highlight onto it.
  int LinkPointAt(const TMyPoint& P);
  bool InfoHit(const TPoint& Pt) const;
  // The last point whose handle square (HotSize around its rounded zoomed position) holds
  // Pt, so the higher of two coinciding points wins; -1 for none.
  int PointHandleAt(const TPoint& Pt) const;

  // Points. Logical coordinates unless the name says Screen (logical times Zoom).
  int PointCount() const { return int(FPoints.size()); }
  int LinkPointCount() const { return int(FLinkPoints.size()); }
  TMyPoint GetLinkPoint(int Index) const;
  TMyPoint ToScreen(const TMyPoint& P) const;
  TMyPoint GetScreenPoint(int Index) const { return ToScreen(GetPoint(Index)); }
  TMyPoint GetScreenLinkPoint(int Index) const { return ToScreen(GetLinkPoint(Index)); }
  void AddScreenPoint(const TMyPoint& P);
  // The setters and offsetters need an index inside the array.
  void SetPoint(int Index, const TMyPoint& P) { FPoints.at(size_t(Index)) = P; NoteChange(); }
  void SetScreenPoint(int Index, const TMyPoint& P);
  void SetPointX(int Index, float V) { FPoints.at(size_t(Index)).X = V; NoteChange(); }
  void SetPointY(int Index, float V) { FPoints.at(size_t(Index)).Y = V; NoteChange(); }
  void SetLinkPoint(int Index, const TMyPoint& P) { FLinkPoints.at(size_t(Index)) = P; NoteChange(); }
  void SetLinkPointX(int Index, float V) { FLinkPoints.at(size_t(Index)).X = V; NoteChange(); }
  void SetLinkPointY(int Index, float V) { FLinkPoints.at(size_t(Index)).Y = V; NoteChange(); }
  void OffsetPoint(int Index, double DX, double DY);
  void OffsetLinkPoint(int Index, double DX, double DY);
  // Shifts points, link points and the label by a logical delta; the centre stays.
  void Translate(long double DX, long double DY);
  void ClearPoints() {
    FPoints.clear();
    NoteChange();
  }

  // Axis-aligned bounds of the points (all zero for a shape without points).
  TMyPoint GetTopLeft() const;
  TMyPoint GetTopRight() const;
  TMyPoint GetBottomRight() const;
  TMyPoint GetBottomLeft() const;
  // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 centre; (0, 0) for other kinds.
  TMyPoint GetBoundPoint(int Kind) const;
  float BoundsWidth() const;
  float BoundsHeight() const;
  // Size in the shape's own un-rotated frame, in whole logical units.
  float UnrotatedWidth() const;
  float UnrotatedHeight() const;

  // Scales along the shape's own axes about Origin; Center is the pivot of its rotation.
  void ScaleAbout(const TMyPoint& Origin, const TMyPoint& Center, double SX, double SY);
  // Angle swept about Center from P1 to P2 (zoomed points), snapped by the control's
  // RotateConstraintDegree.
  long double AngleBetween(const TMyPoint& P1, const TMyPoint& P2, const TMyPoint& Center) const;
  // R := P moved 25 logical units out of Target's bounds through the nearest side.
  void OutsidePointNear(TMyShape* Target, const TMyPoint& P, TMyPoint& R) const;

 protected:
  TMyShapeRect PointBounds() const;
  // Pivot of flips: the centre of the group at the top, or of the shape itself.
  TMyPoint RootCenter();
  void StyleChanged();
  void FontChanged();
  // The shape's stored state changed: a change to a shape of the drawing is an edit.
  void NoteChange();

  TMyCAD* FCAD;
  TArrMyPoint FPoints;
  TArrMyPoint FLinkPoints;
  TMyShapeNo FChildren;
  TMyShapeNo FLinkedLines;
  TMyPoint FCenter;
  TMyPoint FInfoPos;
  uint32_t FShapeId = 0;
  int FIndex = 0;
  int FLayerId = 0;
  int FParentIndex = -1;
  int FHotIndex = -1;
  float FAngle = 0;

 private:
  friend class TMyCAD;
  friend class TShapeIndex;
  // The fields most drawings leave at their defaults, kept apart so that a plain shape does
  // not carry them: made on the first write of a value other than the default, and read
  // as the defaults while there is none.
  struct TExtras {
    std::string Caption;  // while the caption is not the name
    std::string Info;
    std::string Label;
    TStrings MultiInfo;
    TUserData UserData;
    std::shared_ptr<const TBitmap> GradientBitmap;
    double LabelPosition = 0.5;
    int Tag = 0;
    TColor ColorBegin = clWhite;
    TColor ColorEnd = clBlack;
    int LogHeight = 10;
    int LogWidth = 10;
    TGradientStyle GradientStyle = TGradientStyle::gsNone;
    TAlignment MultiInfoAlignment = TAlignment::taLeftJustify;
    TAlignment LabelHAlign = TAlignment::taCenter;
    TVAlignment LabelVAlign = TVAlignment::vaMiddle;
  };
  static const TExtras& NoExtras();
  const TExtras& Extra() const { return FExtras ? *FExtras : NoExtras(); }
  // The block, made now if there is none.
  TExtras& WritableExtras();
  // Stores Value in the block; makes none for the value a missing block reads as.
  template <class TValue>
  void SetExtra(TValue TExtras::*Field, const TValue& Value) {
    if (FExtras || !(NoExtras().*Field == Value)) WritableExtras().*Field = Value;
  }
  // The name of a shape that checked it, neither checked nor announced again (copies).
  void TakeName(const std::string& Value);
  void TakeCaption(const std::string& Value);
  void CopyShapeData(const TMyShape& Source);
  void CopyLinks(const TMyShape& Source);
  void MirrorGradientBitmap();
  // Takes the picture of the style and colours, mirrored as asked; without a style, the
  // picture there is gets mirrored.
  void TakeGradientPicture(bool FlipHorz, bool FlipVert);

  std::string FName;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  std::unique_ptr<TExtras> FExtras;
  mutable TIndexSlot FIndexSlot;
  // The flags last and in bits: a class derived from this one puts its own small fields in
  // the room left after them.
  bool FCaptionShow : 1 = true;
  bool FLogUse : 1 = false;
  bool FResizeEnable : 1 = true;
  bool FVisible : 1 = true;
  // The caption is a copy of the name as it is now, and not kept a second time.
  bool FCaptionIsName : 1 = false;

 protected:
  bool FIsFlipHorz : 1 = false;
  bool FIsFlipVert : 1 = false;
  bool FLocked : 1 = false;
};

// A blue cross marking a connection point at P (zoomed).
void DrawLinkCross(TCanvas& Canvas, const TMyPoint& P, long double Half);

// Takes the control's connection-point highlight off the screen; none is hot afterwards.
void ClearHotLink(TMyCAD& CAD);

// The record layouts LoadFromStream understands, oldest first; the last is the one written.
std::vector<std::string> ShapeRecordVersions();
