// Layers: creation, lookup and deletion with their shapes.

#include "cad/MyCAD.h"

namespace {

// Layer positions travel as a byte in stored drawings.
constexpr int MaxLayers = 255;

}  // namespace

int TMyCAD::LayerIndex(int LayerId) const {
  // Ids and positions drift apart once a layer is deleted: with ids 0, 1, 2 and layer 1 gone, id 2
  // sits at position 1.
  for (int I = LayerCount() - 1; I >= 0; --I)
    if (FLayers[size_t(I)].LayerId == LayerId) return I;
  return -1;
}

bool TMyCAD::IsLayerVisible(int LayerId) const {
  for (const LayerRec& L : FLayers)
    if (L.LayerId == LayerId) return L.Visible;
  // An id that matches no layer counts as hidden.
  return false;
}

void TMyCAD::LayerShapes(int LayerId, TArrMyShape& Shapes) const {
  Shapes.clear();
  // Without a current layer the result is empty, whichever layer was asked for.
  if (FCurLayer == -1) return;
  // Members are left out because operations on their group reach them through FChildren.
  for (const auto& S : FShapes)
    if (S->FLayerId == LayerId && !S->HasParent()) Shapes.push_back(S.get());
}

int TMyCAD::AddLayer(const std::string& Name, bool Visible) {
  // A full list and a name already in use both give -1; the 255th layer is still accepted, the
  // next is not.
  if (LayerCount() >= MaxLayers) return -1;
  for (const LayerRec& L : FLayers)
    if (L.LayerName == Name) return -1;
  const int Id = FNextLayerId;
  TEditScope Edit(*this);
  NoteLayers("ACT_ADD");
  FLayers.push_back(LayerRec{Name, Id, Visible});
  FCurLayer = Id;
  FireEvent(OnNewLayer, Id, Name, Visible);
  FNextLayerId = Id + 1;
  return Id;
}

// The shapes and the layer go as one step.
bool TMyCAD::DeleteLayer(int LayerId) {
  // Selection and current shape are let go before the lookup, so an unknown id clears them too.
  ClearSelection();
  FCurShape = nullptr;
  const int Position = LayerIndex(LayerId);
  if (Position < 0) return false;
  // Ids are gathered first, since deleting changes the FShapes list being walked.
  std::vector<uint32_t> Ids;
  for (const auto& S : FShapes)
    if (S->FLayerId == LayerId && !S->HasParent()) Ids.push_back(S->FShapeId);
  TEditScope Edit(*this);
  // Only the last deletion decides whether the layer goes.
  const bool Outcome = Ids.empty() || DeleteShapes(Ids, true);
  if (!Outcome) {
    Invalidate();
    return false;
  }
  NoteLayers("ACT_DELETE");
  // The copy keeps the name and visibility for the event after erase destroys the record.
  const LayerRec Gone = FLayers[size_t(Position)];
  FLayers.erase(FLayers.begin() + Position);
  FireEvent(OnDeleteLayer, Gone.LayerId, Gone.LayerName, Gone.Visible);
  // The first remaining layer becomes current even if another one was current before.
  FCurLayer = FLayers.empty() ? -1 : FLayers.front().LayerId;
  Invalidate();
  return true;
}

bool TMyCAD::SetCurLayer(int LayerId) {
  if (LayerIndex(LayerId) < 0) return false;
  FCurLayer = LayerId;
  TakeCurrentLayer();
  return true;
}

bool TMyCAD::RenameLayer(int LayerId, const std::string& Name) {
  const int Position = LayerIndex(LayerId);
  if (Position < 0) return false;
  // A layer may be given the name it already has; only another layer's name is refused.
  for (const LayerRec& L : FLayers)
    if (L.LayerName == Name && L.LayerId != LayerId) return false;
  TEditScope Edit(*this);
  NoteLayers("ACT_CHANGE");
  FLayers[size_t(Position)].LayerName = Name;
  return true;
}

bool TMyCAD::SetLayerVisible(int LayerId, bool Visible) {
  const int Position = LayerIndex(LayerId);
  if (Position < 0) return false;
  FLayers[size_t(Position)].Visible = Visible;
  // Nothing on a hidden layer can be picked, so nothing there stays selected either.
  if (!Visible) {
    // A copy is walked because UnselectShape takes shapes out of FSelected.
    const TArrMyShape Shapes = FSelected;
    for (TMyShape* S : Shapes)
      if (S->FLayerId == LayerId) UnselectShape(S);
  }
  FShapeIndex.MarkStale();
  // Null marks all routes stale instead of touching a single shape.
  RouteTouched(nullptr);
  Invalidate();
  return true;
}

bool TMyCAD::DeleteAllLayers() {
  // DeleteLayer erases from FLayers, so the ids are copied before the first call.
  std::vector<int> Ids;
  for (const LayerRec& L : FLayers) Ids.push_back(L.LayerId);
  TEditScope Edit(*this);
  bool Outcome = true;
  for (int Id : Ids) Outcome = DeleteLayer(Id);
  if (Outcome) {
    FCurLayer = -1;
    FNextLayerId = 0;
  }
  return Outcome;
}
