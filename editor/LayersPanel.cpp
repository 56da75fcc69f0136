/*
 * Shows the control's layers as a list and turns clicks and ticks into calls on the control. The
 * control holds the truth: adding, renaming and deleting change it first and then go through
 * Changed, which rebuilds the list and emits Edited. Ticks and the choice of the current layer act
 * on the control directly, without a rebuild.
 */
#include "editor/LayersPanel.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "cad/MyCAD.h"

TLayersPanel::TLayersPanel(TMyCAD& CAD, QWidget* Parent) : QWidget(Parent), FCAD(CAD), FList(new QListWidget) {
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(FList);
  auto* Buttons = new QHBoxLayout;
  const auto AddButton = [this, Buttons](const QString& Caption, void (TLayersPanel::*Click)()) {
    auto* B = new QPushButton(Caption);
    connect(B, &QPushButton::clicked, this, Click);
    Buttons->addWidget(B);
  };
  AddButton(tr("Add"), &TLayersPanel::AddLayer);
  AddButton(tr("Rename"), &TLayersPanel::RenameLayer);
  AddButton(tr("Delete"), &TLayersPanel::DeleteLayer);
  Column->addLayout(Buttons);
  connect(FList, &QListWidget::itemChanged, this, &TLayersPanel::ItemChanged);
  connect(FList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* Item) {
    // The signal carries null when no item is current, and the control then keeps its current
    // layer.
    if (Item) FCAD.SetCurLayer(LayerIdOf(Item));
  });
  Refresh();
}

int TLayersPanel::LayerIdOf(const QListWidgetItem* Item) const { return Item->data(Qt::UserRole).toInt(); }

void TLayersPanel::Refresh() {
  // Filling the list must not act on the control. Storing the id already counts as an item change,
  // at a moment when the item has no tick yet, so ItemChanged would hide the layer.
  const QSignalBlocker Quiet(FList);
  FList->clear();
  for (const LayerRec& L : FCAD.Layers()) {
    auto* Item = new QListWidgetItem(QString::fromStdString(L.LayerName), FList);
    // The id travels with the item, so the handlers don't depend on the row matching a layer's
    // place in the control.
    Item->setData(Qt::UserRole, L.LayerId);
    Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
    Item->setCheckState(L.Visible ? Qt::Checked : Qt::Unchecked);
    Item->setToolTip(tr("Tick to show the layer; the highlighted layer takes new shapes"));
    if (L.LayerId == FCAD.CurLayer()) FList->setCurrentItem(Item);
  }
}

void TLayersPanel::Changed() {
  Refresh();
  emit Edited();
}

void TLayersPanel::AddLayer() {
  int N = FCAD.NextLayerId();
  // A negative result means the control refused the layer. Below 255 layers the next number is
  // tried, so if "Layer4" is refused "Layer5" follows; at 255 the loop gives up, as it could
  // otherwise run on.
  while (FCAD.AddLayer("Layer" + std::to_string(N), true) < 0) {
    if (FCAD.LayerCount() >= 255) {
      QMessageBox::information(this, windowTitle(), tr("There is no room for another layer."));
      return;
    }
    ++N;
  }
  Changed();
}

void TLayersPanel::RenameLayer() {
  QListWidgetItem* Item = FList->currentItem();
  if (!Item) return;
  bool Ok = false;
  const QString Name = QInputDialog::getText(this, tr("Rename layer"), tr("Name"), QLineEdit::Normal, Item->text(), &Ok);
  if (!Ok || Name.isEmpty()) return;
  if (!FCAD.RenameLayer(LayerIdOf(Item), Name.toStdString())) {
    QMessageBox::information(this, tr("Rename layer"), tr("Another layer is called \"%1\".").arg(Name));
    return;
  }
  Changed();
}

void TLayersPanel::DeleteLayer() {
  QListWidgetItem* Item = FList->currentItem();
  if (!Item) return;
  if (FCAD.LayerCount() == 1) {
    QMessageBox::information(this, tr("Delete layer"), tr("A drawing keeps at least one layer."));
    return;
  }
  const auto Answer = QMessageBox::question(
      this, tr("Delete layer"), tr("Delete the layer \"%1\" and every shape on it?").arg(Item->text()));
  if (Answer != QMessageBox::Yes) return;
  // Changed follows a refusal too, so the list and the listeners take up whatever state the
  // control is in afterwards.
  if (!FCAD.DeleteLayer(LayerIdOf(Item)))
    QMessageBox::information(this, tr("Delete layer"), tr("Locked shapes keep the layer."));
  Changed();
}

// The list already shows the new tick, so there is no Refresh here; it would also delete Item
// while the list is still reporting its change.
void TLayersPanel::ItemChanged(QListWidgetItem* Item) {
  FCAD.SetLayerVisible(LayerIdOf(Item), Item->checkState() == Qt::Checked);
  emit Edited();
}
