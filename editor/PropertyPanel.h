#pragma once
// The properties of the selected shapes: position and size, line, fill, arrows, connector,
// text, image, locking and visibility. The panel shows the first selected shape; a change applies to the whole
// selection through the edit history. Groups that do not apply to it are disabled.

#include <QWidget>
#include <functional>

#include "cad/platform/Types.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class TColorButton;
class TMyCAD;
class TMyShape;
enum class TReach : uint8_t;

class TPropertyPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TPropertyPanel(TMyCAD& CAD, QWidget* Parent = nullptr);

  // Shows the first selected shape (an empty, disabled panel for none).
  void Refresh();

 signals:
  // A change went into the drawing.
  void Edited();

 private:
  QGroupBox* AddGroup(QVBoxLayout* Column, const QString& Title, class QFormLayout*& Form);
  void BuildLine(QVBoxLayout* Column);
  void BuildFill(QVBoxLayout* Column);
  void BuildArrows(QVBoxLayout* Column);
  void BuildText(QVBoxLayout* Column);
  void BuildImage(QVBoxLayout* Column);
  void BuildGeometry(QVBoxLayout* Column);
  void BuildPlacement(QVBoxLayout* Column);
  void ShowShape(TMyShape& S);
  void Apply(TReach Reach, const std::function<void(TMyShape&)>& Change);
  void PickFont();

  TMyCAD& FCAD;
  QGroupBox* FGeometryGroup;
  QGroupBox* FLineGroup;
  TColorButton* FPenColor;
  QSpinBox* FPenWidth;
  QComboBox* FPenStyle;
  QGroupBox* FFillGroup;
  TColorButton* FBrushColor;
  QComboBox* FBrushStyle;
  QComboBox* FGradientStyle;
  TColorButton* FColorBegin;
  TColorButton* FColorEnd;
  QGroupBox* FArrowGroup;
  QComboBox* FArrowStyle;
  QSpinBox* FArrowLength;
  QSpinBox* FArrowAngle;
  QComboBox* FConnectorStyle;
  QGroupBox* FTextGroup;
  QPushButton* FFont;
  QPlainTextEdit* FLines;
  QPushButton* FSetLines;
  QGroupBox* FImageGroup;
  QCheckBox* FGrayScale;
  QCheckBox* FTransparent;
  QCheckBox* FBorder;
  QSpinBox* FBrightness;
  QSpinBox* FContrast;
  QGroupBox* FPlacementGroup;
  QCheckBox* FLocked;
  QCheckBox* FVisible;
  QDoubleSpinBox* FAngle;
  // X, Y, width, height in the order of TPlacementField.
  QDoubleSpinBox* FPlacement[4];
};
