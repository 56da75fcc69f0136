#pragma once
// Page size and orientation of the drawing, applied through the control's page settings.

#include <QDialog>

class QComboBox;
class QSpinBox;
class TMyCAD;

class TPageSetupDialog : public QDialog {
  Q_OBJECT

 public:
  TPageSetupDialog(TMyCAD& CAD, QWidget* Parent = nullptr);

  // Gives the control the page chosen in the dialog.
  void ApplyTo(TMyCAD& CAD) const;

 private:
  void StyleChosen();

  QComboBox* FStyle;
  QComboBox* FOrientation;
  QSpinBox* FWidth;
  QSpinBox* FHeight;
};
