#pragma once
// File > Export...: the format, the resolution (dots per inch or a zoom), a transparent
// background, only the selection, the grid. The choices are kept between uses (QSettings).

#include <QDialog>

#include "cad/document/Export.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

class TExportDialog : public QDialog {
  Q_OBJECT

 public:
  // HasSelection: whether "selection only" can apply.
  explicit TExportDialog(bool HasSelection, QWidget* Parent = nullptr);

  // "png", "svg" or "pdf".
  QString Format() const;
  TExportOptions Options() const;
  // Keeps the choices for the next time; the dialog calls it when accepted.
  void Remember() const;

 private:
  void Recall();

  QComboBox* FFormat;
  QRadioButton* FByDpi;
  QRadioButton* FByZoom;
  QSpinBox* FDpi;
  QDoubleSpinBox* FZoom;
  QCheckBox* FTransparent;
  QCheckBox* FSelectionOnly;
  QCheckBox* FGrid;
};
