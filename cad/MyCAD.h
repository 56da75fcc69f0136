#pragma once
// TMyCAD: the drawing control. It owns the shapes (in paint order), the layers, the
// selection, the edit history and every setting the shapes and the mouse tools read. It
// talks to its window only through a TControlSite; without one it uses its own headless site.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cad/CADTypes.h"
#include "cad/CoverMask.h"
#include "cad/ControlSite.h"
#include "cad/GridObject.h"
#include "cad/History.h"
#include "cad/LineJumps.h"
#include "cad/Removals.h"
#include "cad/Shape.h"
#include "cad/IdPositions.h"
#include "cad/ShapeIndex.h"
#include "cad/UndoStack.h"
#include "cad/UserData.h"
#include "cad/arrange/Arrange.h"
#include "cad/arrange/SmartGuides.h"
#include "cad/platform/Controls.h"
#include "cad/platform/Graphics.h"
#include "cad/platform/KeptPixels.h"
#include "cad/platform/Limits.h"

class TMyLinkLine;
class TShapeRouting;
struct TRouteShift;

// What TMyCAD::RenderPage draws, and where.
struct TPageRender {
  // Scale of the picture; the control's own zoom stays as it is.
  double Zoom = 1;
  // The control's device rectangle, at Zoom, that lands where the canvas draws (0, 0).
  TRect Area;
  // The background colour and bitmap.
  bool Background = true;
  bool Grid = false;
  // Only the selected shapes (with their members) instead of every visible shape.
  bool SelectionOnly = false;
};

// The page and zoom as Page Setup or a document gives them, set in one step: a page setter
// alone may pass through a state that cannot be shown on the way to one that can.
struct TPageSetup {
  TPageStyle Style = TPageStyle::A4;
  // Millimetres as PageWidth and PageHeight give them (already turned for landscape); taken
  // for CustomerPage only: A0..B5 bring their own size.
  uint32_t Width = 210;
  uint32_t Height = 297;
  TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
  double Zoom = 1;
};

class TMyCAD {
  friend class TMyShape;

 public:
  TMyCAD();
  virtual ~TMyCAD();
  TMyCAD(const TMyCAD&) = delete;
  TMyCAD& operator=(const TMyCAD&) = delete;

  // The window. nullptr goes back to the control's own headless site.
  void SetSite(TControlSite* Site);
  TControlSite& Site() const { return *FSite; }
  TCanvas& Canvas() { return FSite->Canvas(); }
  // Schedules a repaint of the whole control.
  void Invalidate();
  // Shapes were added, removed, reordered or given other ids: the next edit compares the
  // drawing with its undo copy again (a comparison of every shape, too much for each event).
  void ShapeListChanged() { ++FListGeneration; }
  // Schedules a repaint of these parts of the control only.
  void Invalidate(const std::vector<TRect>& Rects);
  // Paints the whole control now and shows it, without waiting for the window.
  void Repaint();
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // A host that shows only part of the control (a scroll view) says which part, in control
  // pixels, whenever it changes: the control's buffer and its site's screen then hold that
  // part and a margin for scrolling instead of the whole control, and the page need only
  // fit the device coordinates (CanShowPage). An empty rectangle, the default: the whole
  // control shows.
  void SetViewRect(const TRect& R);
  const TRect& ViewRect() const { return FViewRect; }
  // The part of the control its screen and buffer hold: the whole control without a view.
  // Pixels outside it are neither painted nor kept.
  const TRect& BufferRect() const { return FBufferRect; }
  int PixelsPerInch() const { return FSite->PixelsPerInch(); }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }

  // Shape list. A shape's Index() is its position; index 0 is painted first.
  int ShapeCount() const { return int(FShapes.size()); }
  TMyShape* ShapeByIndex(int Index) const;
  int IndexOfShapeId(uint32_t Id) const;
  TMyShape* RootShape(TMyShape* Shape) const;
  // Appends Shape on top and takes it over (Shape is then empty); False, with Shape left to
  // the caller, when Shape is empty or there is no layer.
  bool AddShape(std::unique_ptr<TMyShape>& Shape, bool KeepLayer = false, bool KeepCounter = false);
  // Deletes the shape with its unlocked members; False for an unknown id or a locked shape.
  // During the deletion events (OnShapeDeleted, OnSelectionChanged) of a deletion of several
  // shapes, those it deleted before are still in the list, marked, until the deletion ends
  // (or the handler starts an edit of its own, which ends the marking first).
  bool DeleteShape(uint32_t ShapeId, bool Record);
  uint32_t NextShapeId() const { return FNextShapeId; }

  // Selection: top-level shapes only, no duplicates.
  int SelectedCount() const { return int(FSelected.size()); }
  const TArrMyShape& Selected() const { return FSelected; }
  int IndexOfSelected(const TMyShape* Shape) const;
  // The same as IndexOfSelected(Shape) >= 0, at the cost of one look-up.
  bool IsSelected(const TMyShape* Shape) const { return FSelectedSet.contains(Shape); }
  void SelectShape(TMyShape* Shape);
  void UnselectShape(TMyShape* Shape);
  void ClearSelection();

  // Layers.
  int LayerCount() const { return int(FLayers.size()); }
  const std::vector<LayerRec>& Layers() const { return FLayers; }
  int CurLayer() const { return FCurLayer; }
  int NextLayerId() const { return FNextLayerId; }
  int LayerIndex(int LayerId) const;
  bool IsLayerVisible(int LayerId) const;
  void LayerShapes(int LayerId, TArrMyShape& Shapes) const;
  // The new layer becomes current; -1 when the name exists or the list is full.
  int AddLayer(const std::string& Name, bool Visible);
  bool DeleteLayer(int LayerId);
  // The layer new shapes go to; False for an unknown id.
  bool SetCurLayer(int LayerId);
  // False for an unknown id, or a name that another layer has.
  bool RenameLayer(int LayerId, const std::string& Name);
  // Shows or hides the layer's shapes (hiding takes them out of the selection); False for an
  // unknown id.
  bool SetLayerVisible(int LayerId, bool Visible);
  bool DeleteAllLayers();

  // A shape together with its group members; locked shapes stay where they are.
  void MoveShape(TMyShape* Shape, double DX, double DY);
  void RotateShape(TMyShape* Shape, const TMyPoint& Center, double Angle);
  void PreviewRotation(TCanvas& Canvas, TMyShape* Shape, long double Angle, const TMyPoint& Center);
  void LockShape(TMyShape* Shape, bool Value);
  void FlipShapeHorz(TMyShape* Shape);
  void FlipShapeVert(TMyShape* Shape);
  // Groups. The selected shapes become the members of a new group (or combine) whose box
  // surrounds them; it is added on top, recorded as "ACT_GROUP" and selected. nullptr when
  // fewer than two shapes are selected.
  TMyShape* GroupSelected();
  TMyShape* CombineSelected();
  // Dissolves every selected unlocked group and combine, one level deep: "ACT_UNGROUP"
  // records its members, the group shape is deleted and its members are selected. False
  // when there was nothing to dissolve.
  bool UngroupSelected();
  // Re-routes the connectors attached to Shape and its members; the caller repaints.
  void UpdateLinkLines(TMyShape* Shape);
  // Bounds of the points of Shapes[0..HighIndex]; all zero for HighIndex -1.
  TMyShapeRect ShapesBounds(const TArrMyShape& Shapes, int HighIndex) const;
  TMyShapeRect ShapesScreenBounds(const TArrMyShape& Shapes, int HighIndex) const;
  // Found := list positions of the shapes whose screen extent (points, connection points,
  // route label and pen) meets the device rectangle Area, edges included, in list order;
  // a closed shape's label, which no hit test looks at, does not count.
  void ShapesMeeting(const TRect& Area, TMyShapeNo& Found);
  // The same for the combined shapes alone (see TShapeIndex::SearchCombines).
  void CombinesMeeting(const TRect& Area, TMyShapeNo& Found);

  // Edit history.
  void RecordHistory(const TArrMyShape& Shapes, const std::string& Action);
  void ClearHistory();
  const std::vector<TSavedShape>& History() const { return FHistory; }
  uint8_t UndoRedoSize() const { return FUndoRedoSize; }
  void SetUndoRedoSize(uint8_t Value);
  // Undo and redo. Each mouse gesture, command or key that changes the drawing is one step;
  // the action name is the last history action the step recorded ("ACT_CHANGE", ...). At
  // most UndoRedoSize steps are kept; a new step drops the undone ones. A host's own change
  // is a step too: every call of the control that changes shapes or layers (AddShape,
  // DeleteShape, MoveShape, RotateShape, LockShape, the flips, UpdateLinkLines, the layer
  // calls but visibility and the current layer) and every shape property written from
  // outside (Angle, pen, brush, font, texts, points, flags, ...) joins the edit that is open,
  // or becomes a step of its own ("ACT_CHANGE") before the next step, undo or redo. A shape
  // that exists on both sides of a step keeps its object; shapes an undo or redo brings
  // back are new objects, announced through OnShapeAdded, and those it takes away are
  // announced through OnShapeDeleted before they go.
  bool CanUndo() const;
  bool CanRedo() const;
  std::string UndoActionName() const;
  std::string RedoActionName() const;
  bool Undo();
  bool Redo();
  // Forgets every undo and redo step (after loading a drawing, say).
  void ClearUndo();
  // Everything changed between BeginEdit and the matching EndEdit is one step (the calls
  // nest; the outermost pair counts). TEditScope holds such a pair for a block.
  void BeginEdit();
  void EndEdit();
  class TEditScope {
   public:
    explicit TEditScope(TMyCAD& CAD) : FCAD(CAD) { FCAD.BeginEdit(); }
    ~TEditScope() { FCAD.EndEdit(); }
    TEditScope(const TEditScope&) = delete;
    TEditScope& operator=(const TEditScope&) = delete;

   private:
    TMyCAD& FCAD;
  };

  // Editing commands behind the built-in keys. DeleteSelected deletes the unlocked selected
  // shapes as one step; NudgeSelection moves the selection by logical units, recorded.
  bool DeleteSelected();
  bool NudgeSelection(double DX, double DY);
  // Selects every top-level shape on a visible layer.
  void SelectAll();
  // Ends a drag or drops the shape being drawn, and repaints over its preview; False when
  // neither was under way.
  bool CancelMouseAction();

  // Z-order of the selected shapes; group members move with their group. False when
  // nothing moved.
  bool BringToFront();
  bool SendToBack();
  bool BringForward();
  bool SendBackward();

  // Arranging the selection (cad/arrange/). Shapes count by the bounds of their points: a
  // turned shape by its turned corners, a group by its box. Connectors take no part (they
  // follow the shapes they join, re-routed); locked shapes stay. Each command is one step,
  // False when nothing moved.
  // Brings every shape's edge or centre line to that of the selection's bounds.
  bool AlignSelection(TAlignEdge Edge);
  // Makes the gaps between neighbouring unlocked shapes equal, ordered by their left (top)
  // edges; the first and the last of them stay. Needs three such shapes.
  bool DistributeSelection(TDistribute Direction);
  // Gives the other selected shapes the width and/or height of the first selected one, each
  // in its own unturned frame, keeping its unturned top-left corner.
  bool SameSize(bool Width, bool Height);

  // An empty shape of the named class owned by ACAD (this control when nullptr);
  // nullptr for a class name nobody registered.
  std::unique_ptr<TMyShape> CreateShapeByClassName(const std::string& ClassName, TMyCAD* ACAD = nullptr);

  // Defaults for new shapes.
  TPen& Pen() { return FPen; }
  void SetPen(const TPen& Value) { FPen.Assign(Value); }
  TBrush& Brush() { return FBrush; }
  void SetBrush(const TBrush& Value) { FBrush.Assign(Value); }
  TFont& Font() { return FFont; }
  void SetFont(const TFont& Value) { FFont.Assign(Value); }
  int ArrowAngle() const { return FArrowAngle; }
  void SetArrowAngle(int Value);
  uint8_t ArrowLength() const { return FArrowLength; }
  void SetArrowLength(uint8_t Value);
  uint8_t ArrowOffset() const { return FArrowOffset; }
  void SetArrowOffset(uint8_t Value) { FArrowOffset = Value; }
  TArrowStyle ArrowStyle() const { return FArrowStyle; }
  void SetArrowStyle(TArrowStyle Value) { FArrowStyle = Value; }
  TLinkLineDrawStyle LinkLineDrawStyle() const { return FLinkLineDrawStyle; }
  void SetLinkLineDrawStyle(TLinkLineDrawStyle Value) { FLinkLineDrawStyle = Value; }
  bool ResizeEnable() const { return FResizeEnable; }
  void SetResizeEnable(bool Value) { FResizeEnable = Value; }

  // Background, grid and handles.
  TColor ColorOfBackGround() const { return FColorOfBackGround; }
  void SetColorOfBackGround(TColor Value);
  TBitmap& BkBitmap() { return FBkBitmap; }
  // Converts Value to 24 bits per pixel (the caller's bitmap changes), then copies it;
  // nullptr empties the background bitmap. A picture beyond TBitmap::FitsPictureLimit is
  // ignored: no document holding it could be read.
  void SetBkBitmap(TBitmap* Value);
  TBkBitmapMode BkBitmapMode() const { return FBkBitmapMode; }
  void SetBkBitmapMode(TBkBitmapMode Value);
  TGridObject& GridOperation() { return FGridOperation; }
  void SetGridOperation(const TGridObject& Value) { FGridOperation.Assign(Value); }
  TColor ColorOfHot() const { return FColorOfHot; }
  // Also sets HandleColor, shared by the handles of every control.
  void SetColorOfHot(TColor Value);
  bool HotShow() const { return FHotShow; }
  void SetHotShow(bool Value) { FHotShow = Value; }
  uint8_t HotSize() const { return FHotSize; }
  void SetHotSize(uint8_t Value) { FHotSize = Value; }
  // HotSize in control pixels: the reach of a handle and of the hit tests.
  int HotReach() const { return DevicePixels(FHotSize); }
  bool ShowHotLink() const { return FShowHotLink; }
  void SetShowHotLink(bool Value) { FShowHotLink = Value; }
  // Shapes, their arrow heads, jumps and labels drawn smoothed on the screen, in exports and
  // in print; background, grid and handles stay crisp.
  bool Antialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value);
  // While Antialiased is on, drag and drawing previews are smoothed, in the shapes' own
  // colours (a moved selection as a translucent ghost), drawn over a kept copy of the screen
  // and removed by putting it back; otherwise they are XOR outlines.
  bool SmoothPreviews() const { return FAntialiased; }
  // Pen widths and arrow setbacks in drawing units that grow with the zoom and an export's
  // resolution; off, they are device pixels whatever the scale.
  bool ScalePens() const { return FScalePens; }
  void SetScalePens(bool Value);
  // A shape pen's width on the device: Width pixels, or with ScalePens Width zoomed (at
  // least one pixel, and one pixel where it is one at the user's zoom); 0, the hairline,
  // stays one pixel either way.
  int PenWidthOnDevice(int Width) const;
  // The pen of a shape's preview outline: Color, solid and smoothed, or the dotted XOR pen.
  void PreparePreviewPen(TCanvas& Canvas, TColor Color);
  TLinkPointsShow LinkPointsShow() const { return FLinkPointsShow; }
  void SetLinkPointsShow(TLinkPointsShow Value);
  THandleStyle HandleStyle() const { return FHandleStyle; }
  void SetHandleStyle(THandleStyle Value);
  // Half the side of a handle as drawn; hit tests keep HotSize, so small handles stay easy
  // to catch.
  int DrawnHandleHalf() const {
    return DevicePixels(FHandleStyle == THandleStyle::hsModern ? std::min<int>(FHotSize, 3) : FHotSize);
  }
  // The connection point highlighted under the mouse (nullptr and -1 for none); the
  // shapes' LinkPointAt keeps it in step with what is drawn.
  TMyShape* HotLinkShape() const { return FHotLinkShape; }
  int HotLinkIndex() const { return FHotLinkIndex; }
  void SetHotLink(TMyShape* Shape, int Index) {
    FHotLinkShape = Shape;
    FHotLinkIndex = Index;
  }
  // The steep segments of the connectors taking part in the paint under way, where
  // connectors look for the crossings they jump over.
  const TLineJumps& LineJumps() const { return FLineJumps; }
  bool CrossLine() const { return FCrossLine; }
  void SetCrossLine(bool Value) { FCrossLine = Value; }
  bool LinklineAroundShape() const { return FLinklineAroundShape; }
  void SetLinklineAroundShape(bool Value) { FLinklineAroundShape = Value; }
  // New rectangles, ellipses, texts and images get a connection point in the middle of each
  // side, so that connectors can attach to them. Off by default.
  bool SideLinkPoints() const { return FSideLinkPoints; }
  void SetSideLinkPoints(bool Value) { FSideLinkPoints = Value; }
  // Routing around shapes, off by default: lldsHV connectors then run around every visible
  // shape with an area, RouteMargin logical units (at least 0) clear of it where there is
  // room, wherever the control re-routes them.
  bool AvoidShapes() const { return FAvoidShapes; }
  void SetAvoidShapes(bool Value) { FAvoidShapes = Value; }
  int RouteMargin() const { return FRouteMargin; }
  void SetRouteMargin(int Value) { FRouteMargin = Value < 0 ? 0 : Value; }
  // Routes every lldsHV connector around the shapes now, as one undo step; how many routes
  // changed.
  int RerouteConnectors();

  // Page, units and zoom.
  // Whether the control can show a page of Width x Height millimetres at Zoom: a positive
  // finite zoom, both sides 1 .. kMaxPageMillimetres and no more than kMaxBufferPixels
  // pixels at Zoom, or with a view (SetViewRect) no side longer than kMaxViewSidePixels
  // (cad/platform/Limits.h). Every page and zoom setter, SetSize and the
  // zoom commands ignore a value that would leave the control in another state: it stays as
  // it was. A host asks first (CanSetZoom, CanSetPageSetup) to tell its user why.
  bool CanShowPage(uint32_t Width, uint32_t Height, double Zoom) const;
  bool CanSetZoom(double Value) const { return CanShowPage(FPageWidth, FPageHeight, Value); }
  TPageSetup PageSetup() const;
  bool CanSetPageSetup(const TPageSetup& Value) const;
  // False, changing nothing, when CanSetPageSetup says no; the control is sized once.
  bool SetPageSetup(const TPageSetup& Value);
  TPageStyle PageStyle() const { return FPageStyle; }
  // The page setters size the control from the page and the zoom.
  void SetPageStyle(TPageStyle Value);
  uint32_t PageWidth() const { return FPageWidth; }
  void SetPageWidth(uint32_t Value);
  uint32_t PageHeight() const { return FPageHeight; }
  void SetPageHeight(uint32_t Value);
  TPrinterOrientation PageOrientation() const { return FPageOrientation; }
  void SetPageOrientation(TPrinterOrientation Value);
  // The user's zoom, as documents store it and the zoom commands step it; the screen's
  // device scale is not part of it.
  double Zoom() const { return FZoom; }
  // Device pixels per logical screen pixel (a fractional or doubled screen scale), 1 unless
  // the window sets it. Control pixels are device pixels: shapes draw at DeviceZoom, and the
  // sizes of handles, marks and hit and snap distances grow by the scale so that they look
  // and feel the same on every screen. Exports and print do not use it.
  double DeviceScale() const { return FDeviceScale; }
  // A positive finite scale at which the page still fits (CanShowPage); others are ignored.
  void SetDeviceScale(double Value);
  // The zoom from drawing units to control pixels.
  double DeviceZoom() const { return FZoom * FDeviceScale; }
  // An interface length given in logical screen pixels, in control pixels.
  int DevicePixels(int Logical) const;
  // Zoom must be positive and finite, with the page fitting at it (CanSetZoom); other
  // values are ignored.
  void SetZoom(double Value);
  // Zoom steps of 1.25 within the zoom range. The fits take the size of the view that shows
  // the control (a scroll area's viewport) and keep within the range too; fitting the
  // selection is False without one.
  void ZoomIn();
  void ZoomOut();
  // The zoom Steps steps in (negative: out) from the current one, within the limits.
  double ZoomStepped(int Steps) const;
  // The range the zoom commands keep to, 0.05 to 32 unless a host narrows it; SetZoom
  // itself takes any positive zoom. A range that is empty or not positive is ignored.
  double MinZoom() const { return FMinZoom; }
  double MaxZoom() const { return FMaxZoom; }
  void SetZoomRange(double Min, double Max);
  void ZoomToFitPage(int ViewWidth, int ViewHeight);
  // The zoom ZoomToFitSelection sets, within the limits of the steps; 0 without a selection
  // or a view too small to hold one.
  double FitSelectionZoom(int ViewWidth, int ViewHeight) const;
  bool ZoomToFitSelection(int ViewWidth, int ViewHeight);
  double Ratio() const { return FRatio; }
  void SetRatio(double Value);
  TUnits TheUNIT() const { return FTheUNIT; }
  void SetTheUNIT(TUnits Value);
  TXYMode XYMode() const { return FXYMode; }
  void SetXYMode(TXYMode Value) { FXYMode = Value; }

  // Snapping and interaction.
  TDrawTool ShapeTool() const { return FShapeTool; }
  void SetShapeTool(TDrawTool Value);
  // The picture the flowchart tool (SpFlow) draws.
  TFlowKind FlowKind() const { return FFlowKind; }
  void SetFlowKind(TFlowKind Value) { FFlowKind = Value; }
  TCADAction Action() const { return FAction; }
  bool Snap() const { return FSnap; }
  void SetSnap(bool Value) { FSnap = Value; }
  bool SnapShape() const { return FSnapShape; }
  void SetSnapShape(bool Value) { FSnapShape = Value; }
  uint8_t SnapPixels() const { return FSnapPixels; }
  // Accepted only when smaller than both grid spacings.
  void SetSnapPixels(uint8_t Value);
  // Smart guides while moving and resizing: edges, centres and equal gaps of the other
  // shapes pull the moving bounds within SnapDistance device pixels.
  bool SnapToShapes() const { return FSnapToShapes; }
  void SetSnapToShapes(bool Value) { FSnapToShapes = Value; }
  uint8_t SnapDistance() const { return FSnapDistance; }
  void SetSnapDistance(uint8_t Value) { FSnapDistance = Value; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  bool DragTrace() const { return FDragTrace; }
  void SetDragTrace(bool Value) { FDragTrace = Value; }
  bool LockBound() const { return FLockBound; }
  void SetLockBound(bool Value) { FLockBound = Value; }
  bool MouseEffect() const { return FMouseEffect; }
  void SetMouseEffect(bool Value) { FMouseEffect = Value; }
  bool RotateEnable() const { return FRotateEnable; }
  void SetRotateEnable(bool Value) { FRotateEnable = Value; }
  int RotateConstraintDegree() const { return FRotateConstraintDegree; }
  // Negative values are ignored.
  void SetRotateConstraintDegree(int Value);
  bool ReturnToSelecting() const { return FReturnToSelecting; }
  void SetReturnToSelecting(bool Value) { FReturnToSelecting = Value; }
  // A new text box takes its text in the label editor over the box (EditLabel) instead of
  // the site's string list editor.
  bool NewTextInPlace() const { return FNewTextInPlace; }
  void SetNewTextInPlace(bool Value) { FNewTextInPlace = Value; }
  bool OperateAllLayer() const { return FOperateAllLayer; }
  void SetOperateAllLayer(bool Value);
  // Host labels for the mouse position and the measurement texts; the control forgets a
  // label when it is destroyed.
  TLabel* LabelXY() const { return FLabelXY; }
  void SetLabelXY(TLabel* Value);
  TLabel* LabelValue() const { return FLabelValue; }
  void SetLabelValue(TLabel* Value);

  // Print and page decoration settings, kept for the host.
  const std::string& PageHead() const { return FPageHead; }
  void SetPageHead(const std::string& Value) { FPageHead = Value; }
  const std::string& PageFoot() const { return FPageFoot; }
  void SetPageFoot(const std::string& Value) { FPageFoot = Value; }
  TAlignment PageHeadAlignment() const { return FPageHeadAlignment; }
  void SetPageHeadAlignment(TAlignment Value) { FPageHeadAlignment = Value; }
  TAlignment PageFootAlignment() const { return FPageFootAlignment; }
  void SetPageFootAlignment(TAlignment Value) { FPageFootAlignment = Value; }
  TFont& PageHeadFont() { return FPageHeadFont; }
  void SetPageHeadFont(const TFont& Value) { FPageHeadFont.Assign(Value); }
  TFont& PageFootFont() { return FPageFootFont; }
  void SetPageFootFont(const TFont& Value) { FPageFootFont.Assign(Value); }
  uint8_t PageHeadToTop() const { return FPageHeadToTop; }
  void SetPageHeadToTop(uint8_t Value) { FPageHeadToTop = Value; }
  uint8_t PageFootToBottom() const { return FPageFootToBottom; }
  void SetPageFootToBottom(uint8_t Value) { FPageFootToBottom = Value; }
  bool PrintABorder() const { return FPrintABorder; }
  void SetPrintABorder(bool Value) { FPrintABorder = Value; }
  uint8_t PrintABordertoTop() const { return FPrintABordertoTop; }
  void SetPrintABordertoTop(uint8_t Value) { FPrintABordertoTop = Value; }
  uint8_t PrintABordertoBottom() const { return FPrintABordertoBottom; }
  void SetPrintABordertoBottom(uint8_t Value) { FPrintABordertoBottom = Value; }
  uint8_t PrintABordertoLeft() const { return FPrintABordertoLeft; }
  void SetPrintABordertoLeft(uint8_t Value) { FPrintABordertoLeft = Value; }
  uint8_t PrintABordertoRight() const { return FPrintABordertoRight; }
  void SetPrintABordertoRight(uint8_t Value) { FPrintABordertoRight = Value; }
  bool PrintBackground() const { return FPrintBackground; }
  void SetPrintBackground(bool Value) { FPrintBackground = Value; }

  const std::string& Version() const { return FVersion; }
  // The format version of the shape records being read; "XP.h" unless a loader sets another.
  const std::string& LoadVersion() const { return FLoadVersion; }
  void SetLoadVersion(const std::string& Value) { FLoadVersion = Value; }
  // Sub-records of the shape records. The results are False when the stream failed.
  // WriteChars writes the first Len bytes of S (the caller has written the length already).
  static bool WriteChars(TStream& Stream, const std::string& S, uint8_t Len);
  // Int64 size, then the BMP file; a size of 0 and nothing else for no (or an empty) bitmap.
  static bool WriteBitmapToStream(TStream& Stream, const TBitmap* Bitmap);
  // Bitmap is reset, then holds what was decoded (possibly part of a picture on failure).
  static bool ReadBitmapFromStream(TStream& Stream, std::unique_ptr<TBitmap>& Bitmap);
  TUserData& UserData() { return FUserData; }
  void SetUserData(const TUserData& Value) { FUserData.Assign(Value); }
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  // Documents (.mycad, cad/document/). Saving writes a temporary file beside FileName and
  // renames it over FileName only when every byte is out, so a failure keeps the old file.
  // Loading is all-or-nothing: a damaged document raises EReadError naming what is wrong and
  // its byte offset, and the drawing stays as it was; a document loaded clears the history
  // and the selection. Both leave Modified false.
  void SaveToFile(const std::string& FileName);
  void LoadFromFile(const std::string& FileName);
  void SaveToStream(TStream& Stream);
  void LoadFromStream(TStream& Stream);
  // What the last load left out (shapes of unknown classes, unknown parts), one line each.
  const std::vector<std::string>& LoadWarnings() const { return FLoadWarnings; }
  // Puts a checked drawing in place of the current one at once: every shape, layer and the
  // numbering; history and selection are cleared. Shapes must belong to this control.
  void ReplaceDrawing(std::vector<std::unique_ptr<TMyShape>> Shapes, std::vector<LayerRec> Layers, int CurLayer,
                      int NextLayerId, uint32_t NextShapeId);

  // Clipboard (cad/MyCADClipboard.cpp). A copy holds the selection with its group members
  // and the connectors among the copied shapes; a connector attached to a shape left
  // behind keeps that end free. False when there was nothing to do.
  bool CopySelection();
  // Copies, then deletes the unlocked part of the selection as one "ACT_DELETE" step.
  bool CutSelection();
  // Pastes our own fragment or, failing that, a picture from another program (image data
  // or an image file) as an image shape. The pasted shapes get new ids and names, are
  // recorded as one "ACT_ADD" step and become the selection. PasteClipboard puts them one
  // grid step from where they were copied (a picture one grid step from the page's
  // corner); PasteClipboardAt puts their top-left at Pt, in control pixels as the mouse
  // reports them. Clipboard data that cannot be pasted leaves the drawing as it was: a
  // damaged fragment, or no layer, is reported through the site's message box.
  bool PasteClipboard();
  bool PasteClipboardAt(const TPoint& Pt);
  // Pastes a copy of the selection one grid step away without touching the clipboard.
  bool DuplicateSelection();
  bool CanPaste() const;
  // Adds Picture as an image shape, one device pixel per pixel with its top-left at Pt
  // (control pixels), recorded as an "ACT_ADD" step and selected: a pasted or dropped picture.
  // A picture beyond TBitmap::FitsPictureLimit is refused through the site's message box.
  bool AddPicture(TBitmap& Picture, const TPoint& Pt);

  // Events; each fires only when assigned.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TShapeAdded OnShapeAdded;
  TShapeDeleted OnShapeDeleted;
  TShapeSelected OnShapeSelected;
  // After a shape joined or left the selection, by the mouse or by a call.
  TNotifyEvent OnSelectionChanged;
  TChildShapeSelected OnChildShapeSelected;
  TShapeMouseDraggingSizingRotating OnShapeMouseDragging;
  TShapeMouseDraggingSizingRotating OnShapeMouseDragged;
  TShapeMouseDraggingSizingRotating OnShapeMouseResizing;
  TShapeMouseDraggingSizingRotating OnShapeMouseResized;
  TShapeMouseDraggingSizingRotating OnShapeMouseRotating;
  TShapeMouseDraggingSizingRotating OnShapeMouseRotated;
  TShapeCodeDraggingSizing OnShapeCodeDragging;
  TShapeCodeRotating OnShapeCodeRotating;
  TEnterLeaveShape OnMouseEnterShape;
  TEnterLeaveShape OnMouseLeaveShape;
  TNodeAdded OnNodeAdded;
  TNodeDeleted OnNodeDeleted;
  TLayerOp OnNewLayer;
  TLayerOp OnDeleteLayer;
  TActionToolToSelecting OnActionToolToSelecting;
  TWholeDragOperation OnWholeDragged;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnPaint;
  // Undo or redo became possible or impossible, or their action names changed.
  TNotifyEvent OnHistoryChanged;

  // What the window hosting the control calls: painting, the mouse, and size changes made
  // by the host.
  // Paints ClipRect of the control on Canvas(): background, grid, shapes, then handles.
  void Paint(const TRect& ClipRect);
  // The same for several rectangles at once: each shape that meets any of them paints once.
  void Paint(const std::vector<TRect>& Rects);
  // Renders the control's rectangle R into the off-screen buffer, which holds the control's
  // pixels at their own coordinates.
  void PaintArea(const TRect& R);
  void PaintAreas(const std::vector<TRect>& Rects);
  void DrawSelectionHotPoints();
  // Rendering off the screen (export, print): what Paint shows, without handles and
  // connection points, at any zoom, on any canvas. The control's zoom, size, screen and
  // buffer are left as they were.
  // The page at Zoom, in device pixels.
  TRect PageRect(double Zoom) const;
  // Where the selected shapes and their members can paint at Zoom; empty without a selection.
  TRect SelectionRect(double Zoom);
  void RenderPage(TCanvas& Canvas, const TPageRender& What);
  void MouseDown(TMouseButton Button, const TShiftState& Shift, int X, int Y);
  void MouseMove(const TShiftState& Shift, int X, int Y);
  void MouseUp(TMouseButton Button, const TShiftState& Shift, int X, int Y);
  // The window's double click, before the press it brings (which carries ssDouble).
  void DblClick();
  // A key press (codes in cad/platform/Keys.h): Delete/Backspace, arrows (Shift: one pixel,
  // else one grid step), Escape, Ctrl+A, Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z, Ctrl+G, Ctrl+Shift+G.
  // True when the control used the key; with BuiltInKeys off it uses none.
  bool KeyDown(uint16_t Key, const TShiftState& Shift);
  // Typed text the key codes do not cover: a printable character while exactly one shape
  // that shows a label is selected opens its label's editor with that text.
  bool KeyPress(const std::string& Text);
  // Asks the site to edit Shape's label in place over its box (Typed, when given, replaces
  // the text); False for a shape that shows no label or is locked. A double click with the
  // selecting tool and F2 do this for the one selected shape.
  bool EditLabel(TMyShape* Shape, const std::string& Typed = "");
  bool BuiltInKeys() const { return FBuiltInKeys; }
  void SetBuiltInKeys(bool Value) { FBuiltInKeys = Value; }
  void MouseEnter();
  void MouseLeave();
  // The host gives the control a new size; the page follows in whole millimetres (Resize).
  void SetSize(int Width, int Height);
  void Resize();

  // Coordinates as the host sees them, and snapping of device points.
  // The standard page of W x H millimetres in the current orientation, or CustomerPage.
  TPageStyle PageStyleOf(uint32_t W, uint32_t H) const;
  // The device point re-oriented by XYMode; applying it twice gives P back.
  TPoint ToUserXY(const TPoint& P) const;
  void ShowXY(int X, int Y);
  void ShowValue(const std::string& Text);
  // Grid snapping, then shape-edge snapping; True when a snap took place.
  bool SnapPoint(int& X, int& Y);
  // Moves a drag point by the smallest correction that snaps a corner of the moved box R.
  void SnapRect(const TRect& R, int& X, int& Y);

  // Mouse tools.
  // The shape a creation tool draws; nullptr for the other tools.
  std::unique_ptr<TMyShape> CreateShapeForTool(TDrawTool Tool);
  // Drops the part of the movement from Ref to Pt that DragMode does not allow.
  void ApplyDragMode(const TPoint& Ref, TPoint& Pt) const;
  // S is visible and S, or one of its direct members, contains Pt.
  bool HitShape(TCanvas& Canvas, TMyShape* S, const TPoint& Pt);
  // The zoomed bounds of S's root lie in the box spanned by P1 and P2, edges included.
  bool ShapeInRect(const TPoint& P1, const TPoint& P2, TMyShape* S) const;

 private:
  void ReleaseAll() noexcept;
  void Notification(TLabel* Label);
  void WatchLabel(TLabel*& Field, TLabel* Value);
  // Deletion steps. DeleteShapes deletes each of Ids in turn exactly as DeleteShape would
  // (events, records, renumbering), but the shapes leave the list together at the end: until
  // then they are marked in FRemovals and every reference keeps its old numbering. It returns
  // what DeleteShape of the last id would have.
  bool DeleteShapes(const std::vector<uint32_t>& Ids, bool Record);
  // S is there and unlocked.
  void DeleteOneOf(TMyShape& S, bool Record);
  void CollectForDeletion(TMyShape& Shape, std::vector<uint32_t>& Ids);
  void DetachConnectors(int k);
  void RemoveShapeById(uint32_t Id);
  TRemovals& Removals();
  // Shape and its members let go of the shapes removed so far, as they would have when those
  // left the list.
  void DropRemovedReferences(TMyShape& Shape);
  static void DropReferences(TMyShape& Shape, const TRemovals& R);
  // The records just made hold positions of the list as it would be without the marked shapes.
  void RenumberNewRecords(size_t Count);
  // Closes the gaps of the marked shapes and renumbers every live reference and every record's
  // connector references once; a no-op when nothing is marked.
  void FlushRemovals();
  // Every list position Shape holds, mapped through NewPosition; a position that leaves the
  // list (-1) lets go of the reference.
  static void RemapReferences(TMyShape& Shape, const std::vector<int>& NewPosition);
  void ForgetShape(const TMyShape* Shape);
  void UnselectAt(size_t Position);
  TMyShape* GroupSelectedInto(std::unique_ptr<TMyShape> Owned);
  // History steps.
  void DropOldestStep();
  void RecordShape(TMyShape& Shape, int Step, const std::string& Action);
  void RecordWithMembers(TMyShape& Shape, int Step, const std::string& Action);
  template <typename Flip>
  void FlipTree(TMyShape& Shape, Flip FlipOne);

  // Undo steps. Every entry point that may change the drawing holds a TEditScope; what the
  // outermost scope saw recorded or changed becomes one step when it ends. FMirror is a copy
  // of the drawing as the last step left it, which gives each step the shapes as they were
  // before; it shares its copies with the steps (see cad/UndoStack.h).
  // Shapes is what an edit is about to change (or has just added).
  void NoteEdit(const TArrMyShape& Shapes, const std::string& Action);
  // Shape, a shape of the drawing, was changed (or added): it joins the open edit, or makes
  // a step of its own before the next one. Copies, paints and undo itself change quietly.
  void ShapeChanged(const TMyShape& Shape);
  // The layer list is about to change: the edit keeps it as it was.
  void NoteLayers(const std::string& Action);
  bool HasPendingEdit() const { return !FEditSeeds.empty() || !FEditChanged.empty() || FEditLayers.has_value(); }
  std::string PendingAction() const;
  // While one is held, shape changes are no edits.
  class TQuietChanges {
   public:
    explicit TQuietChanges(TMyCAD& CAD) : FCAD(CAD) { ++FCAD.FQuietChanges; }
    ~TQuietChanges() { --FCAD.FQuietChanges; }
    TQuietChanges(const TQuietChanges&) = delete;
    TQuietChanges& operator=(const TQuietChanges&) = delete;

   private:
    TMyCAD& FCAD;
  };
  // UpdateLinkLines for each of Shapes, all moved already, routing each connector once.
  void UpdateLinkLinesOf(const TArrMyShape& Shapes);
  // Shape may paint elsewhere now: the index files it again before its next search.
  void ShapeMoved(const TMyShape& Shape) {
    if (IsLiveShape(Shape)) FShapeIndex.Touch(Shape), RouteTouched(&Shape);
  }
  // Tells the routing around shapes that Shape changed, or (nullptr) that what changed
  // cannot be told shape by shape.
  void RouteTouched(const TMyShape* Shape);
  // The same for every connector attached to Shape or its members.
  void LinkedLinesMoved(const TMyShape& Shape);
  // Schedules a repaint of Rects (or of the whole control) after an edit that told the index
  // what it changed, so that the index is not marked stale as Invalidate does.
  void RepaintLater(const std::vector<TRect>& Rects);
  void RepaintAllLater();
  // Paints Rects now and shows them, as Repaint does for the whole control.
  void RepaintNow(const std::vector<TRect>& Rects);
  // Where Shapes show with their handles: the rectangles a change of their selection
  // repaints, or the whole control for a selection too large to list.
  std::vector<TRect> MarkedAreas(const TArrMyShape& Shapes);
  bool IsLiveShape(const TMyShape& Shape) const {
    return Shape.FIndex >= 0 && size_t(Shape.FIndex) < FShapes.size() && FShapes[size_t(Shape.FIndex)].get() == &Shape;
  }
  void CommitEdit();
  bool StepChangesNothing(const TUndoStep& Step);
  void ApplyLayers(const TLayerList& To);
  void TakeCurrentLayer();
  void SyncMirror();
  // Painting tidied the route of Line outside the recorded edits (or inside one).
  void RouteTidied(const TMyShape& Line);
  void TakeTidiedRoute(const TMyShape& Line);
  std::unique_ptr<TMyShape> CloneShape(TMyShape& Source);
  std::unique_ptr<TMyShape> CloneShape(TMyShape& Source, const TShapeRefs& Refs);
  // Target (of Source's class) becomes an exact copy of Source with the references Refs, quietly.
  void CopyShapeState(TMyShape& Target, TMyShape& Source, const TShapeRefs& Refs);
  static TShapeRefs RefsOf(const TMyShape& Shape);
  void SetRefs(TMyShape& Target, const TShapeRefs& Refs);
  // Shape with its references as it holds them now.
  static TShapeCopy CopyOfState(std::shared_ptr<TMyShape> Shape);
  void Restore(std::unique_ptr<TMyShape>& Slot, const TShapeCopy& Copy);
  void Restore(std::shared_ptr<TMyShape>& Slot, const TShapeCopy& Copy);
  template <typename TList>
  std::vector<uint32_t> TouchedIds(const TList& List, TIdPositions& Positions, const std::vector<uint32_t>& Seeds) const;
  template <typename TList>
  bool ApplyInPlace(TList& List, const TUndoState& From, const TUndoState& To, size_t Count);
  // Added collects the objects a live apply made for shapes that were not in the list.
  template <typename TList>
  bool ApplyState(TList& List, const TUndoState& From, const TUndoState& To, std::vector<TMyShape*>* Added);
  bool ApplyStep(TUndoStep& Step, bool Backwards);
  void HistoryChanged() { FireEvent(OnHistoryChanged, this); }
  // Moves the shapes so that the one at I ends at NewPosition[I], renumbering every reference.
  void PermuteShapes(const std::vector<int>& NewPosition);
  // Z-order steps. UnitOf[I] numbers the selected shape whose group tree holds the shape at I
  // (-1: none); an arrangement lists the current positions in their new order.
  using TArrangement = std::vector<int> (TMyCAD::*)(const std::vector<int>& UnitOf) const;
  bool Reorder(const std::string& Action, TArrangement Arrange);
  std::vector<int> SelectionUnits() const;
  std::vector<int> RootPositions() const;
  std::vector<int> FrontOrder(const std::vector<int>& UnitOf) const;
  std::vector<int> BackOrder(const std::vector<int>& UnitOf) const;
  std::vector<int> ForwardOrder(const std::vector<int>& UnitOf) const;
  std::vector<int> BackwardOrder(const std::vector<int>& UnitOf) const;

  // Painting and sizing steps.
  void SetControlSize(int Width, int Height);
  // The part of the control the buffers hold for the view rectangle View.
  TRect BufferFor(const TRect& View) const;
  // Moves the buffers to Area, keeping what they held there and scheduling the rest.
  void MoveBuffers(const TRect& Area);
  // The page size a style gives in an orientation: the table size of A0..B5, or Width x
  // Height for CustomerPage, exchanged in landscape.
  static void StyledPageSize(TPageStyle Style, TPrinterOrientation Orientation, uint32_t& Width, uint32_t& Height);
  // Stores a page, orientation and zoom that CanShowPage accepted and sizes the control once.
  void StorePage(TPageStyle Style, uint32_t Width, uint32_t Height, TPrinterOrientation Orientation, double Zoom);
  int PageToPixels(uint32_t Millimetres, double Zoom) const;
  double ClampZoom(double Z) const;
  uint32_t PixelsToPage(int Pixels) const;
  // Background colour and bitmap of R, drawn from the canvas's (0, 0).
  void PaintBackground(TCanvas& Canvas, const TRect& R);
  void PaintBkBitmap(TCanvas& Canvas, const TRect& R);
  void PaintGrid(TCanvas& Canvas, const TRect& R);
  // FPaintList := the top-level shapes that can show in the areas, in list order, and
  // FPaintExtents their extents (empty for a group, which has none of its own).
  void ChoosePaintList(const std::vector<TRect>& Areas);
  // Brings what painting keeps up to date with the shapes filed anew since the last paint:
  // their rule lines' measures, and the routes and line-jump table of the connectors a paint
  // of all of Area lists.
  void CatchUpWithChanges(const TRect& Area);
  // FShownList := the shapes of FPaintList that can show in the areas when painted on
  // Canvas: those left out lie wholly under opaque fills of shapes above them.
  void ListShownShapes(TCanvas& Canvas, const std::vector<TRect>& Areas);
  // Whether the shapes of FPaintList too small to show detail are painted as a dot (see
  // PaintShapes): zoomed out, with their extents at hand.
  bool PaintsDots() const { return DeviceZoom() < 1 && FPaintExtents.size() == FPaintList.size(); }
  // A route as it was before a render tidied it for drawing, to be put back afterwards.
  struct TKeptRoute {
    TMyLinkLine* Line;
    TArrMyPoint Vertices;
  };
  // Tidies the routes of the connectors among Candidates and lists their steep segments,
  // over which the flat segments of the paint jump. With Kept the tidying is only for this
  // paint: the routes it changes are listed there as they were.
  void PrepareLineJumps(const TMyShapeNo& Candidates, std::vector<TKeptRoute>* Kept = nullptr);
  // Tidies the connector's route for a paint, keeping the shape index and the undo steps in
  // step with the change.
  void TidyRoute(TMyLinkLine& Line);
  // FJumpLines := the connectors a paint of all of Area would list.
  void ListConnectors(const TRect& Area);
  // Whether a paint of all of Area lists the connector Line, filed under Extent.
  bool JumpsOver(const TMyShape& Line, const TRect& Extent, const TRect& Area) const;
  // FNearShapes := the shapes whose extent holds Pt and the groups right above them, in
  // list order: every shape that a hit test at Pt, of itself or of a member, can find.
  void FindShapesNear(const TPoint& Pt);
  // Paints the shapes of FPaintList, in list order, then their connection points. With
  // ShownIn, shapes hidden in those areas (see ListShownShapes) are left out, and zoomed
  // out a shape whose points span no more than about a pixel is a dot of its colour.
  void PaintShapes(TCanvas& Canvas, const std::vector<TRect>* ShownIn = nullptr);
  // Shape with its members and label, unless it is invisible.
  void PaintShapeTree(TMyShape& Shape, TCanvas& Canvas);
  // Smoothed previews: each frame keeps the screen and smooths what it draws next, and whatever
  // draws on the screen after it (the next frame, a paint, the release) first puts the kept
  // screen back. Nothing without SmoothPreviews.
  void BeginPreviewFrame();
  void TakeBackPreview();
  void DrawMoveGhost();
  // Puts the control at another zoom, without handles, for the length of a rendering.
  class TRenderScope;

  // Mouse tools: the frame around every tool, hover, creation and the drag-whole tool.
  void ConfineCursor(const TRect& ScreenRect);
  void ConfineToControl();
  void ReleaseMouse();
  void ShowPreview();
  void CursorEffect(int X, int Y);
  void HoverSearch(int X, int Y);
  // Shape is the top-level shape under the idle mouse, nullptr for none.
  void UpdateHover(TMyShape* Shape);
  // Connection points shown on the screen over the buffer with lpsOnHover: the hovered
  // shape's, and the near ones' while a connector end follows the mouse.
  bool LinkPointsOnHover() const;
  void DrawHoverLinkPoints(TCanvas& Canvas);
  // The near shapes' points are XOR marks: each change toggles the ones that come or go.
  void ShowLinkPointsNear(int X, int Y);
  void HideLinkPointsNear();
  void HoverLinkPointsChanged(TMyShape* Old, TMyShape* New);
  void DropDrawnShape();
  void CreationPress(const TShiftState& Shift, int X, int Y);
  void CreationMove(const TShiftState& Shift, int& X, int& Y);
  void CreationRelease(TMouseButton Button, const TShiftState& Shift, int X, int Y);
  // True when the release at (X, Y) ends a drag from the first corner of a new shape that
  // the drag alone draws; the shape then gets the rest of its points.
  bool DrawsByDrag(int X, int Y) const;
  // The release at (X, Y) is where the press was: a click, which changes nothing.
  bool ReleasedWherePressed(int X, int Y) const { return FPressPoint == Point(X, Y); }
  void CompleteDrawnShape();
  void TrackLinkPoint(int X, int Y);
  void ConstrainCreatePoint(const TShiftState& Shift, TMyShape* Shape, TPoint& Pt, const TPoint& Ref) const;
  TArrMyShape DragWholeShapes() const;
  void DragWholeMove(int X, int Y);
  void DragWholeRelease();
  void DragStep(const TShiftState& Shift, int X, int Y);
  void ReleaseStep(TMouseButton Button, const TShiftState& Shift, int X, int Y);
  // Fires a drag, resize or rotate event with Pt in user coordinates; Pt comes back in
  // control coordinates with whatever the handler made of it.
  void FireUserPointEvent(const TShapeMouseDraggingSizingRotating& Event, TMyShape* Shape, TPoint& Pt);

  // Selecting: the press decision, the rubber band and the release checks.
  void SelectionPress(const TShiftState& Shift);
  bool PressOnHandleOrInfo();
  bool PressOnSelected(const TShiftState& Shift);
  void PressElsewhere(const TShiftState& Shift);
  TMyShape* ClickThroughCandidate(TMyShape* S);
  bool IsPickCandidate(TMyShape* T);
  TMyShape* PickUnderMouse();
  void SetRubberBandPen();
  void RubberBandMove(int X, int Y);
  void RubberBandRelease();
  bool ChildShapeRelease();
  bool ClickThroughRelease();

  // Dragging the selection, an information label, a handle, or turning a shape.
  void SnapMovedSelection(int& X, int& Y);
  void MovingMove(int X, int Y);
  void LockSelectionInside();
  void MovingRelease(int X, int Y);
  void MoveSelection(double DX, double DY);
  // Moves the drag point (X, Y) to where the guides put the bounds Moved, which lie as the
  // point Free, before any snapping, left them.
  void GuideDragPoint(const TMyShapeRect& Moved, const TPoint& Free, bool Spacing, TGuideAxes Axes, int& X, int& Y);
  void SnapResizePoint(TPoint& P);
  void ShowGuides();
  void HideGuides();
  // With AvoidShapes, the routes the connectors a move of the selection to To affects would
  // take, drawn in the move's preview (in XOR the last ones drawn are taken off first);
  // EndRoutePreview takes the last ones off.
  void PreviewMovedRoutes(const TPoint& To);
  // The same while FCurShape is resized from FDownPoint to To.
  void PreviewResizedRoutes(const TPoint& To);
  void ShowRoutePreview(const TRouteShift& Shift);
  void EndRoutePreview();
  std::vector<std::vector<TPoint>> FRoutePreview;
  void InfoMove(int X, int Y);
  void InfoRelease(int X, int Y);
  // Whether the press lies on the label of a line or connector S that the selecting tool
  // may slide along the route; StartLabelSlide starts that for FCurShape.
  bool PressesSlidableLabel(const TMyShape* S) const;
  void StartLabelSlide();
  void LabelSlideMove(int X, int Y);
  void LabelSlideRelease(int X, int Y);
  void ResizingMove(const TShiftState& Shift, int X, int Y);
  void ResizingRelease(const TShiftState& Shift, int X, int Y);
  bool DropsSideHandleChange() const;
  void ConstrainResizePoint(const TShiftState& Shift, TMyShape* Shape, TPoint& Pt) const;
  void ResizeShape(TMyShape* Shape, const TPoint& FromPt, const TPoint& ToPt);
  void ResizeGroup(TMyShape* Group, const TMyPoint& FromPt, const TMyPoint& ToPt);
  // How that resize scales the members (false: it leaves them); the group is left as it was.
  bool GroupResizeScale(TMyShape& Group, const TMyPoint& FromPt, const TMyPoint& ToPt, TMyPoint& Anchor, TMyPoint& Center,
                        double& SX, double& SY);
  void ScaleMembers(TMyShape* Group, const TMyPoint& Anchor, const TMyPoint& Center, double SX, double SY);
  void ResizeSingle(TMyShape* Shape, const TMyPoint& FromPt, const TMyPoint& ToPt);
  void RotatingMove(int X, int Y);
  void RotatingRelease(int X, int Y);

  // The vertex tools of polylines and polygons.
  void RemovePointRelease();
  void AddPointRelease();

  THeadlessSite FHeadlessSite;
  TControlSite* FSite = &FHeadlessSite;
  int FWidth = 0;
  int FHeight = 0;
  TRect FViewRect{};
  TRect FBufferRect{};
  TCursor FCursor = crDefault;
  bool FEnabled = true;
  bool FVisible = true;
  bool FShowHint = false;
  std::string FHint;

  std::vector<std::unique_ptr<TMyShape>> FShapes;
  TArrMyShape FSelected;
  std::unordered_set<const TMyShape*> FSelectedSet;  // the same shapes, to find them at once
  std::vector<LayerRec> FLayers;
  int FCurLayer = -1;
  int FNextLayerId = 0;
  uint32_t FNextShapeId = 0;
  std::vector<TSavedShape> FHistory;
  size_t FHistoryRecords = 0;  // records ever made, to tell which ones a call just made
  std::unique_ptr<TRemovals> FRemovals;  // while a deletion runs
  int FDeletionDepth = 0;
  uint8_t FUndoRedoSize = 0;
  TUndoStack FUndo;
  std::vector<std::shared_ptr<TMyShape>> FMirror;
  uint32_t FMirrorNextShapeId = 0;
  uint64_t FListGeneration = 1, FMirrorListGeneration = 0;
  bool FMirrorValid = false;
  int FEditDepth = 0;
  std::vector<uint32_t> FEditSeeds;
  std::string FEditAction;
  std::vector<uint32_t> FEditTidied;  // connectors painting tidied while an edit was open
  std::vector<uint32_t> FEditChanged;  // shapes changed in place, outside the recorded ones
  std::optional<TLayerList> FEditLayers;  // the layers before the edit changed them
  int FQuietChanges = 0;  // while above 0, shape changes are no edits (paints, undo itself)
  // While shapes paint: what a paint derives and stores (a rule line's angle and measure)
  // leaves the shape's extent as it was, so the index keeps it filed.
  bool FPaintingShapes = false;
  uint64_t FRepaintsAsked = 0;  // counts the repaints scheduled on the site
  // Where a press on the empty page took the selection's handles away; the release repaints it.
  std::vector<TRect> FUnmarked;

  TCADAction FAction = TCADAction::caNone;
  TCADAction FResumeAction = TCADAction::caNone;
  TDrawTool FShapeTool = TDrawTool::SpSelecting;
  TFlowKind FFlowKind = TFlowKind::fkProcess;
  bool FMousePressed = false;
  TPoint FDownPoint;
  TPoint FCurPoint;
  // Where the left button went down, as the mouse gave it (no snapping, no handle offset).
  TPoint FPressPoint;
  TMyShape* FCurShape = nullptr;
  // Owns the shape a creation tool is drawing until it is complete (FCurShape points to it).
  std::unique_ptr<TMyShape> FDrawnShape;
  TMyShape* FChildShape = nullptr;
  // The outline of the label being slid as the preview shows it (empty before the first move).
  TRect FSlidePreview{};
  TMyShape* FUnderShape = nullptr;
  TMyShape* FHoverShape = nullptr;
  std::vector<TMyShape*> FLinkNear;
  TMyShape* FHotLinkShape = nullptr;
  int FHotLinkIndex = -1;
  int FLinkShapeIndex = -1;
  int FLinkPointIndex = -1;
  TBitmap FBuffer;
  bool FBusy = false;
  TMyShapeNo FPaintList;
  std::vector<TRect> FPaintExtents;
  TMyShapeNo FShownList;
  TCoverMask FCover;
  TLineJumps FLineJumps;
  TMyShapeNo FJumpLines;
  // The area whose connectors FLineJumps holds, kept up to date connector by connector; none
  // after a render made the table for itself.
  std::optional<TRect> FJumpArea;
  TShapeIndex FShapeIndex;
  // Positions by id in the list and in the undo mirror, for making steps.
  mutable TIdPositions FLivePositions, FMirrorPositions;
  std::vector<int> FNearShapes;
  double FLastZoom = 1;
  bool FModified = false;
  std::vector<std::string> FLoadWarnings;
  std::string FLoadVersion;
  std::string FVersion;

  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  int FArrowAngle = 10;
  uint8_t FArrowLength = 30;
  uint8_t FArrowOffset = 0;
  TArrowStyle FArrowStyle = TArrowStyle::ANone;
  TLinkLineDrawStyle FLinkLineDrawStyle = TLinkLineDrawStyle::lldsHV;
  bool FResizeEnable = true;

  TColor FColorOfBackGround = clBlack;
  TBitmap FBkBitmap;
  TBkBitmapMode FBkBitmapMode = TBkBitmapMode::Center;
  TGridObject FGridOperation;
  TColor FColorOfHot = clGray;
  bool FHotShow = true;
  uint8_t FHotSize = 4;
  bool FShowHotLink = true;
  bool FAntialiased = false;
  bool FScalePens = false;
  TKeptPixels FPreviewBackdrop;
  TLinkPointsShow FLinkPointsShow = TLinkPointsShow::lpsAlways;
  THandleStyle FHandleStyle = THandleStyle::hsClassic;
  bool FCrossLine = true;
  bool FLinklineAroundShape = true;
  bool FSideLinkPoints = false;
  bool FAvoidShapes = false;
  int FRouteMargin = 10;
  // The router's state between re-routes; made when first needed, and dropped when the
  // drawing's routes come from elsewhere (a document, an undo step), which the next one takes.
  std::unique_ptr<TShapeRouting> FShapeRouting;
  int RouteAroundShapes(bool Everything);
  // The routes the drawing has now are the router's.
  void AdoptRoutes();
  // A shape was added or deleted: the routes follow before the edit becomes a step.
  bool FRoutesStale = false;
  void SettleRoutes();

  TPageStyle FPageStyle = TPageStyle::A4;
  uint32_t FPageWidth = 210;
  uint32_t FPageHeight = 297;
  TPrinterOrientation FPageOrientation = TPrinterOrientation::poPortrait;
  double FZoom = 1;
  double FDeviceScale = 1;
  double FMinZoom = 0.05;
  double FMaxZoom = 32;
  double FRatio = 1;
  TUnits FTheUNIT = TUnits::mm;
  TXYMode FXYMode = TXYMode::Mode0;

  bool FSnap = true;
  bool FSnapShape = false;
  uint8_t FSnapPixels = 4;
  bool FSnapToShapes = false;
  uint8_t FSnapDistance = 6;
  TSmartGuides FGuides;
  TGuideSnap FGuideSnap;
  // What the whole-pixel drag point leaves of the guides' move, added at the release.
  TMyPoint FGuideRest;
  TDragMode FDragMode = TDragMode::dgBoth;
  bool FDragTrace = true;
  bool FLockBound = false;
  bool FMouseEffect = true;
  bool FRotateEnable = true;
  int FRotateConstraintDegree = 0;
  bool FReturnToSelecting = true;
  bool FNewTextInPlace = false;
  bool FBuiltInKeys = true;
  bool FOperateAllLayer = true;
  TLabel* FLabelXY = nullptr;
  TLabel* FLabelValue = nullptr;

  std::string FPageHead;
  std::string FPageFoot;
  TAlignment FPageHeadAlignment = TAlignment::taCenter;
  TAlignment FPageFootAlignment = TAlignment::taRightJustify;
  TFont FPageHeadFont;
  TFont FPageFootFont;
  uint8_t FPageHeadToTop = 15;
  uint8_t FPageFootToBottom = 15;
  bool FPrintABorder = true;
  uint8_t FPrintABordertoTop = 20;
  uint8_t FPrintABordertoBottom = 20;
  uint8_t FPrintABordertoLeft = 20;
  uint8_t FPrintABordertoRight = 20;
  bool FPrintBackground = false;

  TUserData FUserData;
  int FTag = 0;
};
