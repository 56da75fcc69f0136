#pragma once
// The enumerations, records and event signatures that the control and its shapes share.
// Enumerations keep the ordinals the shape records and stored forms use.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cad/platform/Callback.h"
#include "cad/platform/Types.h"

class TMyCAD;
class TMyShape;

// Shapes refer to each other by list position; -1 means "none" wherever a single index is kept.
using TArrMyShape = std::vector<TMyShape*>;
using TMyShapeNo = std::vector<int>;

enum class TCADAction : uint8_t {
  caNone = 0, caCreating, caSelecting, caRotateSelecting, caResizing, caMoving, caMovingInfo,
  caRotating, caRemovingPoint, caAddingPoint, caDraggingWhole,
  // Sliding a line's or connector's label along its route.
  caSlidingLabel
};

enum class TDrawTool : uint8_t {
  SpLinkLine = 0, SpSelecting, SpRotateSelecting, SpLine, SpRuleLine, SpPolyLine, SpRectangle,
  SpLinkPoint, SpLineLinkLine, SpEllipse, SpText, SpImage, SpPolygon, SpPolyBezier, SpElliArc,
  SpClose, SpPolylinePolygonPointRemoving, SpPolylinePolygonPointAdding, SpDragWhole,
  // Draws a flowchart shape of the control's FlowKind.
  SpFlow
};

// The pictures of a flowchart shape, in the order records store them.
enum class TFlowKind : uint8_t {
  fkProcess = 0, fkDecision, fkTerminator, fkData, fkDocument, fkPredefined, fkManualInput, fkPreparation,
  fkDatabase, fkOffPage
};

enum class TArrowStyle : uint8_t { ANone = 0, ALeft, ARight, ADouble };
enum class TLinkLineDrawStyle : uint8_t { lldsHV = 0, lldsFree = 1 };
enum class TBkBitmapMode : uint8_t { Tiled = 0, Stretch, Center, LeftTop };
enum class TPageStyle : uint8_t { A0 = 0, A1, A2, A3, A4, A5, B3, B4, B5, CustomerPage };
enum class TPrinterOrientation : uint8_t { poPortrait = 0, poLandscape };
enum class TUnits : uint8_t { pixel = 0, mm, cm, dm, m, inch };
enum class TXYMode : uint8_t { Mode0 = 0, Mode1, Mode2, Mode3 };
enum class TDragMode : uint8_t { dgBoth = 0, dgHorz, dgVert };
enum class TGridType : uint8_t { gPixel = 0, gLine, gNone };
// Where connection points show: on every shape, only on the shape under the mouse (and,
// while a connector is drawn or reshaped, on the shapes near it), or nowhere.
enum class TLinkPointsShow : uint8_t { lpsAlways = 0, lpsOnHover, lpsNever };
// Selection handles: filled squares in the handle colour, or small white squares with a thin
// dark blue outline.
enum class THandleStyle : uint8_t { hsClassic = 0, hsModern };
// Vertical placement of text in a box: the text box's lines and every shape's label.
enum class TVAlignment : uint8_t { vaTop = 0, vaMiddle, vaBottom };

struct LayerRec {
  std::string LayerName;
  int LayerId = 0;
  bool Visible = true;
  friend bool operator==(const LayerRec&, const LayerRec&) = default;
};

// Event signatures. Reference parameters are the ones a handler may change.
// A compact holder: every shape carries one (cad/platform/Callback.h).
using TNotifyEvent = TCallback<void(TMyCAD* Sender)>;
using TMouseEvent = std::function<void(TMyCAD* Sender, TMouseButton Button, const TShiftState& Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TMyCAD* Sender, const TShiftState& Shift, int X, int Y)>;
using TShapeAdded = std::function<void(TMyShape*& AShape, int ShapeCount)>;
using TShapeDeleted = std::function<void(TMyShape* AShape)>;
using TShapeSelected = std::function<void(TMyShape* LastSelectedShape, TMyShape* SelectedShape)>;
using TChildShapeSelected = std::function<void(TMyShape* SelectedChildShape, bool& AcceptSelect)>;
using TShapeMouseDraggingSizingRotating =
    std::function<void(TMyShape* AShape, const TPoint& FromPoint, TPoint& ToPoint)>;
using TShapeCodeDraggingSizing = std::function<void(TMyShape* AShape, float dx, float dy)>;
using TShapeCodeRotating = std::function<void(TMyShape* AShape, float AAngle)>;
using TEnterLeaveShape = std::function<void(TMyShape* AShape)>;
using TNodeAdded = std::function<void(TMyShape*& AShape, int NewPointIndex)>;
using TNodeDeleted = std::function<void(TMyShape*& AShape, int DeletedPointIndex)>;
using TLayerOp = std::function<void(int LayerId, const std::string& LayerName, bool Visible)>;
using TActionToolToSelecting = std::function<void()>;
using TWholeDragOperation = std::function<void()>;

// Fires an event only when a handler is assigned.
template <typename Event, typename... Args>
void FireEvent(const Event& Handler, Args&&... A) {
  if (Handler) Handler(std::forward<Args>(A)...);
}
