#pragma once
// Page size and orientation of the drawing, applied through the control's page settings.

#include <QDialog>

class QComboBox;
class QSpinBox;
class TMyCAD;

class TPageSetupDialog : public QDialog {
  Q_OBJECT

 public:
  // The sides a custom page may be given, in millimetres.
  static constexpr int kMinMillimetres = 10, kMaxMillimetres = 5000;

  TPageSetupDialog(TMyCAD& CAD, QWidget* Parent = nullptr);

  // Gives the control the page chosen in the dialog, at its zoom, in one step; False, with
  // the control left as it was, when the control cannot show that page at that zoom.
  bool ApplyTo(TMyCAD& CAD) const;
  // The chosen paper's name, or its size for a custom page ("420 x 594 mm").
  QString ChosenPage() const;

 private:
  void StyleChosen();

  QComboBox* FStyle;
  QComboBox* FOrientation;
  QSpinBox* FWidth;
  QSpinBox* FHeight;
};
