// Whole documents: the control's Save and Load operations and the swap that installs a
// drawing once it has been read and checked in full.

#include <utility>

#include "cad/MyCAD.h"
#include "cad/document/DocumentFormat.h"
#include "cad/document/DocumentSettings.h"
#include "cad/document/ShapeFrames.h"
#include "cad/document/ShapeLinks.h"
#include "cad/platform/AtomicFile.h"

namespace {

// Holds all that was read until the whole document has passed its checks. ReadDocument fills it,
// and only then does LoadFromStream hand its parts to ApplySettings and ReplaceDrawing.
struct TLoadedDocument {
  TDocumentSettings Settings;
  TDocumentLayers Layers;
  TReadShapes Shapes;
  std::vector<std::string> Warnings;
};

// Takes chunks in whatever order they come, as each is recognised by its tag. The loop is left
// only at the end chunk or by an exception: data that stops without an end chunk fails in
// ReadChunk.
TLoadedDocument ReadDocument(TDocReader& R, TMyCAD& CAD) {
  TLoadedDocument Doc;
  ReadHeader(R, kDocumentMagic, "document");
  bool HaveSettings = false, HaveLayers = false, HaveShapes = false;
  for (;;) {
    // Taken before ReadChunk moves on, so messages name the byte where the chunk's tag starts.
    const int64_t At = R.Offset();
    TChunk Chunk = ReadChunk(R);
    auto Once = [&](bool& Seen) {
      if (Seen) DamagedDocument("chunk \"" + Chunk.Tag + "\" appears twice", At);
      Seen = true;
    };
    if (Chunk.Tag == kEndChunk) break;
    if (Chunk.Tag == kSettingsChunk) {
      Once(HaveSettings);
      Doc.Settings = ReadSettings(Chunk.Payload, CAD);
      if (!Doc.Settings.Warning.empty()) Doc.Warnings.push_back(Doc.Settings.Warning);
    } else if (Chunk.Tag == kLayersChunk) {
      Once(HaveLayers);
      Doc.Layers = ReadLayers(Chunk.Payload);
    } else if (Chunk.Tag == kShapesChunk) {
      Once(HaveShapes);
      Doc.Shapes = ReadShapeFrames(Chunk.Payload, CAD, TFrameNumbering::Document);
      if (!Chunk.Payload.AtEnd()) Chunk.Payload.Fail("data after the last shape");
    } else {
      Doc.Warnings.push_back("byte " + std::to_string(At) + ": unknown chunk \"" + Chunk.Tag + "\" skipped");
    }
  }
  // A stream with nothing but a header and an end chunk gets this far, hence the test of all three
  // flags.
  if (!HaveSettings || !HaveLayers || !HaveShapes) R.Fail("document lacks its settings, layers or shapes");
  Doc.Warnings.insert(Doc.Warnings.end(), Doc.Shapes.Warnings.begin(), Doc.Shapes.Warnings.end());
  return Doc;
}

void WriteDocument(TMyCAD& CAD, TStream& Stream) {
  std::vector<TFramedShape> Shapes;
  // Each shape is framed under its index in the drawing, and Culprit below is reported as the same
  // kind of number.
  for (int I = 0; I < CAD.ShapeCount(); ++I) Shapes.push_back({I, CAD.ShapeByIndex(I)});
  std::vector<TMyShape*> List;
  for (const TFramedShape& F : Shapes) List.push_back(F.Shape);
  // A drawing whose links are broken would write a document no reader accepts.
  int Culprit = -1;
  if (const std::string Problem = ShapeListProblem(List, Culprit); !Problem.empty())
    throw EWriteError("Cannot save the drawing: shape " + std::to_string(Culprit) + ": " + Problem);
  // The setters keep the control inside its limits; a reader would refuse anything else.
  if (!CAD.CanSetPageSetup(CAD.PageSetup())) throw EWriteError("Cannot save the drawing: the page is too large at its zoom");

  // All refusals come before this first write, so a drawing that cannot be saved leaves Stream
  // untouched.
  WriteHeader(Stream, kDocumentMagic);
  // One buffer serves the three chunks in turn. Without Clear between them, the layers chunk would
  // carry the settings bytes as well.
  TMemoryStream Payload;
  WriteSettings(Payload, CaptureSettings(CAD));
  WriteChunk(Stream, kSettingsChunk, Payload);
  Payload.Clear();
  WriteLayers(Payload, CAD);
  WriteChunk(Stream, kLayersChunk, Payload);
  Payload.Clear();
  WriteShapeFrames(Payload, Shapes);
  WriteChunk(Stream, kShapesChunk, Payload);
  WriteChunk(Stream, kEndChunk, TMemoryStream());
}

}  // namespace

void TMyCAD::SaveToStream(TStream& Stream) {
  // Saved from a deletion's event handler: the document holds what is left so far.
  FlushRemovals();
  WriteDocument(*this, Stream);
  // Reached only if the write did not throw, so a failed save leaves the drawing marked as
  // modified.
  FModified = false;
}

void TMyCAD::SaveToFile(const std::string& FileName) {
  TAtomicFileStream File(FileName);
  WriteDocument(*this, File);
  // Commit follows the last byte of the document. An exception in WriteDocument skips it and
  // leaves FModified as it was.
  File.Commit();
  FModified = false;
}

void TMyCAD::LoadFromStream(TStream& Stream) {
  const int64_t Start = Stream.Position();
  const TStreamBytes Data(Stream);
  TDocReader Reader = Data.Reader();
  TLoadedDocument Doc = ReadDocument(Reader, *this);
  // TStreamBytes left the stream at its end, while the reader counts from 0. A document of 500
  // bytes that began at 100 leaves the stream at 600, just behind the end chunk, where the caller
  // can read on.
  Stream.SetPosition(Start + Reader.Offset());
  ApplySettings(*this, Doc.Settings);
  // Runs after ApplySettings, so that clearing the modified flag and the undo list also covers
  // whatever the setters caused.
  ReplaceDrawing(std::move(Doc.Shapes.Shapes), std::move(Doc.Layers.Layers), Doc.Layers.CurLayer,
                 Doc.Layers.NextLayerId, Doc.Settings.NextShapeId);
  FLoadWarnings = std::move(Doc.Warnings);
}

void TMyCAD::LoadFromFile(const std::string& FileName) {
  TFileStream File(FileName, TFileMode::fmOpenRead);
  LoadFromStream(File);
}

void TMyCAD::ReplaceDrawing(std::vector<std::unique_ptr<TMyShape>> Shapes, std::vector<LayerRec> Layers, int CurLayer,
                            int NextLayerId, uint32_t NextShapeId) {
  // Everything that refers to the old shapes is let go first, because assigning FShapes below
  // destroys them.
  FlushRemovals();
  ClearSelection();
  DropDrawnShape();
  FCurShape = FChildShape = FUnderShape = FHoverShape = nullptr;
  FLinkNear.clear();
  SetHotLink(nullptr, -1);
  FLinkShapeIndex = FLinkPointIndex = -1;
  FMousePressed = false;
  ClearHistory();
  FShapes = std::move(Shapes);
  ShapeListChanged();
  // Keeps FIndex equal to the shape's position in FShapes.
  for (int I = 0; I < ShapeCount(); ++I) FShapes[size_t(I)]->FIndex = I;
  FLayers = std::move(Layers);
  FCurLayer = CurLayer;
  FNextLayerId = NextLayerId;
  FNextShapeId = NextShapeId;
  FPaintList.clear();
  FNearShapes.clear();
  FShapeIndex.MarkStale();
  // A document's routes are kept as they were saved.
  AdoptRoutes();
  FModified = false;
  ClearUndo();
  Invalidate();
}
