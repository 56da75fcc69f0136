/*
 * Collects the settings for exporting a picture and hands them on as a format string and a
 * TExportOptions. The constructor builds the fields first, then Recall fills them from the stored
 * settings, and last comes the limit set by a missing selection. Accepting the dialog runs
 * Remember, while cancelling leaves the stored settings as they were. Format and Options read the
 * fields directly, so they give what the dialog shows at the time of the call.
 */
#include "editor/ExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>

namespace {

// The order here is the order in the box. The lower-case name is kept as the item's data, which
// Format returns and Remember stores; the upper-case form is for display.
const char* const kFormats[] = {"png", "svg", "pdf"};

QString Key(const char* Name) { return QStringLiteral("export/") + QLatin1String(Name); }

}  // namespace

TExportDialog::TExportDialog(bool HasSelection, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(tr("Export"));
  auto* Form = new QFormLayout(this);
  FFormat = new QComboBox;
  FFormat->setObjectName(QStringLiteral("ExportFormat"));
  for (const char* F : kFormats) FFormat->addItem(QString::fromLatin1(F).toUpper(), QString::fromLatin1(F));
  Form->addRow(tr("&Format"), FFormat);

  auto* Resolution = new QHBoxLayout;
  FByDpi = new QRadioButton(tr("&Dots per inch"));
  FDpi = new QSpinBox;
  FDpi->setObjectName(QStringLiteral("ExportDpi"));
  FDpi->setRange(10, 2400);
  FByZoom = new QRadioButton(tr("&Zoom"));
  FZoom = new QDoubleSpinBox;
  FZoom->setObjectName(QStringLiteral("ExportZoom"));
  FZoom->setRange(0.1, 16);
  FZoom->setSingleStep(0.25);
  FZoom->setSuffix(QStringLiteral(" x"));
  for (QWidget* W : std::initializer_list<QWidget*>{FByDpi, FDpi, FByZoom, FZoom}) Resolution->addWidget(W);
  Form->addRow(tr("Resolution"), Resolution);
  // One handler serves both radio buttons: they exclude each other, so choosing the zoom also
  // switches this one off.
  connect(FByDpi, &QRadioButton::toggled, this, [this](bool On) {
    FDpi->setEnabled(On);
    FZoom->setEnabled(!On);
  });

  Form->addRow(FTransparent = new QCheckBox(tr("&Transparent background")));
  Form->addRow(FSelectionOnly = new QCheckBox(tr("&Selection only")));
  Form->addRow(FGrid = new QCheckBox(tr("&Grid")));
  FTransparent->setObjectName(QStringLiteral("ExportTransparent"));
  FSelectionOnly->setObjectName(QStringLiteral("ExportSelectionOnly"));
  FGrid->setObjectName(QStringLiteral("ExportGrid"));

  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  Form->addRow(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(this, &QDialog::accepted, this, &TExportDialog::Remember);

  // Needs all the fields to exist, and has to run before the selection box is switched off below,
  // or a stored tick would be put back into the disabled box.
  Recall();
  // Without a selection there is nothing to limit the picture to; the choice is kept for later.
  if (!HasSelection) {
    FSelectionOnly->setChecked(false);
    FSelectionOnly->setEnabled(false);
  }
}

void TExportDialog::Recall() {
  const QSettings S;
  const int Index = FFormat->findData(S.value(Key("format"), QStringLiteral("png")).toString());
  // findData gives -1 for a stored name that is not in the list; the first entry, PNG, is then
  // taken.
  FFormat->setCurrentIndex(std::max(0, Index));
  FDpi->setValue(S.value(Key("dpi"), 96).toInt());
  FZoom->setValue(S.value(Key("zoom"), 1.0).toDouble());
  const bool ByDpi = S.value(Key("byDpi"), true).toBool();
  FByDpi->setChecked(ByDpi);
  FByZoom->setChecked(!ByDpi);
  // Set here as well because toggled is sent on a change alone: with a stored zoom choice the dpi
  // button goes from off to off, and the handler would not run.
  FDpi->setEnabled(ByDpi);
  FZoom->setEnabled(!ByDpi);
  FTransparent->setChecked(S.value(Key("transparent"), false).toBool());
  FSelectionOnly->setChecked(S.value(Key("selectionOnly"), false).toBool());
  FGrid->setChecked(S.value(Key("grid"), false).toBool());
}

void TExportDialog::Remember() const {
  QSettings S;
  S.setValue(Key("format"), Format());
  S.setValue(Key("byDpi"), FByDpi->isChecked());
  S.setValue(Key("dpi"), FDpi->value());
  S.setValue(Key("zoom"), FZoom->value());
  S.setValue(Key("transparent"), FTransparent->isChecked());
  // A disabled box was unticked by the constructor and not by the user, so its state must not
  // overwrite the stored choice.
  if (FSelectionOnly->isEnabled()) S.setValue(Key("selectionOnly"), FSelectionOnly->isChecked());
  S.setValue(Key("grid"), FGrid->isChecked());
}

QString TExportDialog::Format() const { return FFormat->currentData().toString(); }

TExportOptions TExportDialog::Options() const {
  TExportOptions O;
  // Just the chosen one of Dpi and Zoom is filled in; the other keeps the default of
  // TExportOptions.
  if (FByDpi->isChecked())
    O.Dpi = FDpi->value();
  else
    O.Zoom = FZoom->value();
  O.TransparentBackground = FTransparent->isChecked();
  O.SelectionOnly = FSelectionOnly->isEnabled() && FSelectionOnly->isChecked();
  O.Grid = FGrid->isChecked();
  return O;
}
