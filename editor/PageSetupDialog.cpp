/*
 * Lets the user choose paper, orientation and, for a custom page, the sides in millimetres. The
 * constructor reads the present page from the control, and nothing is written back until the
 * caller uses ApplyTo. The combo box rows are cast straight to the control's enumerations, so the
 * order of the entries must follow them.
 */
#include "editor/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "cad/MyCAD.h"

namespace {

// In the ordinal order of TPageStyle.
const char* const kPageNames[] = {"A0", "A1", "A2", "A3", "A4", "A5", "B3", "B4", "B5", "Custom"};

// The range comes before the value, since a spin box clamps to the range it has: 6000 mm would
// show as 5000, and with the default range anything over 99 would be cut.
QSpinBox* MillimetreSpin(uint32_t Value) {
  auto* Spin = new QSpinBox;
  Spin->setRange(TPageSetupDialog::kMinMillimetres, TPageSetupDialog::kMaxMillimetres);
  Spin->setSuffix(QStringLiteral(" mm"));
  Spin->setValue(int(Value));
  return Spin;
}

}  // namespace

TPageSetupDialog::TPageSetupDialog(TMyCAD& CAD, QWidget* Parent)
    : QDialog(Parent),
      FStyle(new QComboBox),
      FOrientation(new QComboBox),
      FWidth(MillimetreSpin(CAD.PageWidth())),
      FHeight(MillimetreSpin(CAD.PageHeight())) {
  setWindowTitle(tr("Page Setup"));
  for (const char* Name : kPageNames) FStyle->addItem(QString::fromLatin1(Name));
  FStyle->setCurrentIndex(int(CAD.PageStyle()));
  FOrientation->addItems({tr("Portrait"), tr("Landscape")});
  FOrientation->setCurrentIndex(int(CAD.PageOrientation()));
  auto* Form = new QFormLayout(this);
  Form->addRow(tr("Paper"), FStyle);
  Form->addRow(tr("Orientation"), FOrientation);
  Form->addRow(tr("Width"), FWidth);
  Form->addRow(tr("Height"), FHeight);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  Form->addRow(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FStyle, &QComboBox::currentIndexChanged, this, &TPageSetupDialog::StyleChosen);
  // Called by hand because the style was set before the connection was made, so no signal has
  // switched the width and height boxes yet.
  StyleChosen();
}

// Width and height are typed only for a custom page; a paper size brings its own.
void TPageSetupDialog::StyleChosen() {
  const bool Custom = TPageStyle(FStyle->currentIndex()) == TPageStyle::CustomerPage;
  FWidth->setEnabled(Custom);
  FHeight->setEnabled(Custom);
}

bool TPageSetupDialog::ApplyTo(TMyCAD& CAD) const {
  // Starting from the control's own setup keeps the members that the dialog doesn't offer. For a
  // named paper the sides passed on are those the disabled boxes still hold.
  TPageSetup Page = CAD.PageSetup();
  Page.Style = TPageStyle(FStyle->currentIndex());
  Page.Orientation = TPrinterOrientation(FOrientation->currentIndex());
  Page.Width = uint32_t(FWidth->value());
  Page.Height = uint32_t(FHeight->value());
  if (!CAD.SetPageSetup(Page)) return false;
  CAD.Invalidate();
  return true;
}

// Gives the page in the form that TEditorWindow::PageRefusal takes for its message.
QString TPageSetupDialog::ChosenPage() const {
  if (TPageStyle(FStyle->currentIndex()) != TPageStyle::CustomerPage) return FStyle->currentText();
  return tr("%1 x %2 mm").arg(FWidth->value()).arg(FHeight->value());
}
