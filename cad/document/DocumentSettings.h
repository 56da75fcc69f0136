#pragma once
// The control's document settings as one chunk: page, zoom and units, grid, background,
// defaults for new shapes, print settings, user data and the next shape id. Read into plain
// values and checked in full before Apply touches the control.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/GridObject.h"
#include "cad/MyCAD.h"
#include "cad/document/DocumentFormat.h"

struct TFontValues {
  std::string Name;
  TFontCharset Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;
  int32_t Height = 0;
  int32_t PixelsPerInch = 96;
  TFontPitch Pitch = TFontPitch::fpDefault;
  uint8_t Style = 0;
};

struct TDocumentSettings {
  TPageStyle PageStyle = TPageStyle::A4;
  uint32_t PageWidth = 210;
  uint32_t PageHeight = 297;
  TPrinterOrientation PageOrientation = TPrinterOrientation::poPortrait;
  double Zoom = 1;
  double Ratio = 1;
  TUnits TheUNIT = TUnits::mm;
  TXYMode XYMode = TXYMode::Mode0;
  TGridObject Grid;
  TColor ColorOfBackGround = clWhite;
  std::shared_ptr<TBitmap> BkBitmap;  // empty for none
  TBkBitmapMode BkBitmapMode = TBkBitmapMode::Center;
  TColor PenColor = clBlack;
  TPenMode PenMode = TPenMode::pmCopy;
  TPenStyle PenStyle = TPenStyle::psSolid;
  int32_t PenWidth = 1;
  TColor BrushColor = clWhite;
  TBrushStyle BrushStyle = TBrushStyle::bsSolid;
  TFontValues Font;
  int32_t ArrowAngle = 10;
  uint8_t ArrowLength = 30;
  uint8_t ArrowOffset = 0;
  TArrowStyle ArrowStyle = TArrowStyle::ANone;
  TLinkLineDrawStyle LinkLineDrawStyle = TLinkLineDrawStyle::lldsHV;
  bool LinklineAroundShape = true;
  bool CrossLine = true;
  bool SideLinkPoints = false;
  std::string PageHead, PageFoot;
  TAlignment PageHeadAlignment = TAlignment::taCenter;
  TAlignment PageFootAlignment = TAlignment::taRightJustify;
  TFontValues PageHeadFont, PageFootFont;
  uint8_t PageHeadToTop = 15, PageFootToBottom = 15;
  bool PrintABorder = true;
  uint8_t PrintABordertoTop = 20, PrintABordertoBottom = 20, PrintABordertoLeft = 20, PrintABordertoRight = 20;
  bool PrintBackground = false;
  std::vector<TUserDataItem> UserData;
  uint32_t NextShapeId = 0;
  // Appended later, written all or none and only when one is not at its default, so that a
  // drawing at the defaults saves as it always did; documents written before them leave the
  // defaults.
  bool AvoidShapes = false;
  int32_t RouteMargin = 10;
  TLinkPointsShow LinkPointsShow = TLinkPointsShow::lpsAlways;
  THandleStyle HandleStyle = THandleStyle::hsClassic;
  bool Antialiased = false;
  bool ScalePens = false;
  // Set by the reader when the document's zoom had to be lowered to show its page.
  std::string Warning;
  bool SnapToShapes = false;
  uint8_t SnapDistance = 6;
};

TDocumentSettings CaptureSettings(TMyCAD& CAD);
void WriteSettings(TStream& Stream, const TDocumentSettings& S);
// Fields a newer writer appended after the ones known here are left unread. The page and
// zoom must be ones CAD can show (TMyCAD::CanSetPageSetup).
TDocumentSettings ReadSettings(TDocReader& Reader, const TMyCAD& CAD);
// Through the control's setters, page and zoom first and in one step, so that the control
// is sized once.
void ApplySettings(TMyCAD& CAD, const TDocumentSettings& S);

// The layer list with the current layer and the next layer id.
struct TDocumentLayers {
  std::vector<LayerRec> Layers;
  int32_t CurLayer = -1;
  int32_t NextLayerId = 0;
};
void WriteLayers(TStream& Stream, const TMyCAD& CAD);
TDocumentLayers ReadLayers(TDocReader& Reader);
