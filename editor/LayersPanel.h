#pragma once
// The control's layers: a list with a visibility box per layer, the current layer
// highlighted, and buttons to add, rename and delete layers.

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class TMyCAD;

class TLayersPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TLayersPanel(TMyCAD& CAD, QWidget* Parent = nullptr);

  // Shows the control's layers as they are now.
  void Refresh();

 signals:
  void Edited();

 private:
  int LayerIdOf(const QListWidgetItem* Item) const;
  void AddLayer();
  void RenameLayer();
  void DeleteLayer();
  void ItemChanged(QListWidgetItem* Item);
  void Changed();

  TMyCAD& FCAD;
  QListWidget* FList;
};
