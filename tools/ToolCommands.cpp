/*
 * Implements the tool's three commands, which describe a document, check that it loads, and render
 * it to a picture, together with the table that lists them. A runner takes its paths from the
 * parsed line, loads the document into a TMyCAD of its own and turns the outcome into an exit
 * code. The info command passes the loaded document to a JSON or a text writer, and both draw on
 * the same counting, bounds and label helpers, so the two outputs agree on the figures. Nothing is
 * kept between runs apart from constant tables. Loading has to succeed before a document is
 * queried or exported.
 */
#include "tools/ToolCommands.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/document/Export.h"
#include "cad/shapes/FlowShape.h"

namespace {

// Loads Path into CAD; false with the reason on Err.
bool LoadDocument(TMyCAD& CAD, const std::string& Path, std::ostream& Err) {
  // Nothing here shows on a screen: a view of one pixel keeps the control's buffers that
  // small, so a document saved zoomed far in through a view opens here as well.
  CAD.SetViewRect(Rect(0, 0, 1, 1));
  // Callers get a plain bool, so a failed load becomes an exit code instead of an exception
  // leaving the command. After false they return at once and do not look at CAD. An exception not
  // derived from std::exception would still pass through.
  try {
    CAD.LoadFromFile(Path);
    return true;
  } catch (const std::exception& E) {
    Err << Path << ": " << E.what() << "\n";
    return false;
  }
}

// Indexed by the numeric value of CAD.PageStyle(), so the entries must stay in the order of that
// enumeration; a new style needs its name at the matching position.
const char* const kPageStyles[] = {"A0", "A1", "A2", "A3", "A4", "A5", "B3", "B4", "B5", "custom"};
// Indexed by the numeric value of CAD.TheUNIT(), with the same rule on order as the page styles.
const char* const kUnits[] = {"pixel", "mm", "cm", "dm", "m", "inch"};

// The flowchart pictures in the order of TFlowKind.
const char* const kFlowKinds[] = {"process",      "decision",    "terminator", "data",     "document",
                                  "predefined",   "manual_input", "preparation", "database", "off_page"};

// A count starts at zero when its class name is first met, so classes without shapes do not
// appear. The map also sorts the names, which keeps the text listing in a stable order whatever
// the order of the shapes.
std::map<std::string, int> CountByClass(const TMyCAD& CAD) {
  std::map<std::string, int> Counts;
  for (int I = 0; I < CAD.ShapeCount(); ++I) ++Counts[CAD.ShapeByIndex(I)->ClassName()];
  return Counts;
}

// The cast yields null for shapes that are not flowchart shapes, and these are skipped. The result
// is therefore empty for a drawing without flowchart shapes, which InfoText uses to leave out the
// heading.
std::map<std::string, int> CountByFlowKind(const TMyCAD& CAD) {
  std::map<std::string, int> Counts;
  for (int I = 0; I < CAD.ShapeCount(); ++I)
    if (const auto* F = dynamic_cast<const TMyFlowShape*>(CAD.ShapeByIndex(I))) ++Counts[kFlowKinds[size_t(F->Kind())]];
  return Counts;
}

// Connectors by how many of their ends are attached to a shape: [0] free, [1] one, [2] both.
std::array<int, 3> ConnectorsByAttachedEnds(const TMyCAD& CAD) {
  // The braces zero the three counters; a plain std::array declaration would leave them
  // indeterminate.
  std::array<int, 3> Counts{};
  for (int I = 0; I < CAD.ShapeCount(); ++I) {
    const TMyShape& S = *CAD.ShapeByIndex(I);
    if (!S.IsConnector()) continue;
    int StartShape, StartLink, EndShape, EndLink;
    S.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
    // A shape index of zero or more means attached, and each comparison adds 0 or 1. A connector
    // with StartShape 4 and EndShape -1 gives 1 + 0, so it is counted in Counts[1].
    ++Counts[size_t((StartShape >= 0) + (EndShape >= 0))];
  }
  return Counts;
}

// Logical bounds of every point of every shape; none for a drawing without points.
std::optional<TMyShapeRect> DrawingBounds(const TMyCAD& CAD) {
  std::optional<TMyShapeRect> R;
  for (int I = 0; I < CAD.ShapeCount(); ++I) {
    const TMyShape& S = *CAD.ShapeByIndex(I);
    for (int P = 0; P < S.PointCount(); ++P) {
      const TMyPoint Pt = S.GetPoint(P);
      // The first point seeds both corners, so no made-up starting value can leak into the result.
      // Points (3, 5) and then (-1, 7) give 3, 5, 3, 5 first and then the bounds -1, 5 to 3, 7.
      if (!R) R = TMyShapeRect{Pt.X, Pt.Y, Pt.X, Pt.Y};
      R->MinX = std::min(R->MinX, Pt.X);
      R->MinY = std::min(R->MinY, Pt.Y);
      R->MaxX = std::max(R->MaxX, Pt.X);
      R->MaxY = std::max(R->MaxY, Pt.Y);
    }
  }
  return R;
}

// The shapes that carry a label, in list order.
std::vector<const TMyShape*> LabelledShapes(const TMyCAD& CAD) {
  // The pointers refer to shapes held by CAD and own nothing; use them only while CAD lives and
  // its shapes are unchanged.
  std::vector<const TMyShape*> Out;
  for (int I = 0; I < CAD.ShapeCount(); ++I)
    if (!CAD.ShapeByIndex(I)->Label().empty()) Out.push_back(CAD.ShapeByIndex(I));
  return Out;
}

// A label on one line of text output: its line breaks written as \n.
std::string OneLine(const std::string& Label) {
  std::string Out;
  // Backslashes are doubled as well, so that a line break stays distinct from a backslash and an n
  // typed in the label: the first comes out as \n, the second as \\n.
  for (char C : Label) Out += C == '\n' ? std::string("\\n") : C == '\\' ? std::string("\\\\") : std::string(1, C);
  return Out;
}

// Builds the whole report as one object before anything is written. QJsonObject keeps its keys
// sorted, so the order of the insertions here does not set the order in the output. Labels go in
// unescaped, since the JSON writer does its own escaping.
QJsonObject InfoJson(TMyCAD& CAD) {
  QJsonObject Page{{"style", kPageStyles[size_t(CAD.PageStyle())]},
                   {"width_mm", double(CAD.PageWidth())},
                   {"height_mm", double(CAD.PageHeight())},
                   {"landscape", CAD.PageOrientation() == TPrinterOrientation::poLandscape}};
  QJsonArray Layers;
  for (const LayerRec& L : CAD.Layers())
    Layers.append(QJsonObject{{"id", L.LayerId}, {"name", QString::fromStdString(L.LayerName)}, {"visible", L.Visible}});
  QJsonObject Classes;
  for (const auto& [Name, Count] : CountByClass(CAD)) Classes[QString::fromStdString(Name)] = Count;
  QJsonObject FlowKinds;
  for (const auto& [Name, Count] : CountByFlowKind(CAD)) FlowKinds[QString::fromStdString(Name)] = Count;
  QJsonObject Info{{"page", Page},
                   {"zoom", CAD.Zoom()},
                   {"unit", kUnits[size_t(CAD.TheUNIT())]},
                   {"ratio", CAD.Ratio()},
                   {"layers", Layers},
                   {"current_layer", CAD.CurLayer()},
                   {"shapes", CAD.ShapeCount()},
                   {"classes", Classes},
                   {"flow_kinds", FlowKinds},
                   {"user_data", CAD.UserData().Count()}};
  const auto Ends = ConnectorsByAttachedEnds(CAD);
  Info["connectors"] = QJsonObject{{"both_ends_attached", Ends[2]}, {"one_end_attached", Ends[1]}, {"free", Ends[0]}};
  // The "bounds" key is missing for a drawing without points, so readers of the JSON must allow
  // for its absence; the text output says "none" instead.
  if (const auto B = DrawingBounds(CAD))
    Info["bounds"] = QJsonObject{{"min_x", B->MinX}, {"min_y", B->MinY}, {"max_x", B->MaxX}, {"max_y", B->MaxY}};
  QJsonArray Labels;
  for (const TMyShape* S : LabelledShapes(CAD))
    Labels.append(QJsonObject{{"index", S->Index()},
                              {"name", QString::fromStdString(S->Name())},
                              {"class", QString::fromStdString(S->ClassName())},
                              {"label", QString::fromStdString(S->Label())}});
  Info["labels"] = Labels;
  QJsonArray Warnings;
  for (const std::string& W : CAD.LoadWarnings()) Warnings.append(QString::fromStdString(W));
  Info["warnings"] = Warnings;
  return Info;
}

// Writes straight to Out, section by section. Unlike the JSON, which keeps empty lists and zero
// counts, it drops the flowchart, connector and label sections when there is nothing to show in
// them.
void InfoText(TMyCAD& CAD, std::ostream& Out) {
  Out << "Page: " << kPageStyles[size_t(CAD.PageStyle())] << " " << CAD.PageWidth() << " x " << CAD.PageHeight()
      << " mm" << (CAD.PageOrientation() == TPrinterOrientation::poLandscape ? ", landscape" : "") << "\n";
  Out << "Zoom: " << CAD.Zoom() << ", unit: " << kUnits[size_t(CAD.TheUNIT())] << ", ratio: " << CAD.Ratio() << "\n";
  Out << "Layers: " << CAD.LayerCount() << "\n";
  for (const LayerRec& L : CAD.Layers())
    Out << "  " << L.LayerId << " \"" << L.LayerName << "\"" << (L.Visible ? "" : " (hidden)")
        << (L.LayerId == CAD.CurLayer() ? " (current)" : "") << "\n";
  Out << "Shapes: " << CAD.ShapeCount() << "\n";
  for (const auto& [Name, Count] : CountByClass(CAD)) Out << "  " << Name << ": " << Count << "\n";
  const std::map<std::string, int> FlowKinds = CountByFlowKind(CAD);
  if (!FlowKinds.empty()) Out << "Flowchart shapes:\n";
  for (const auto& [Name, Count] : FlowKinds) Out << "  " << Name << ": " << Count << "\n";
  const auto Ends = ConnectorsByAttachedEnds(CAD);
  if (Ends[0] + Ends[1] + Ends[2] > 0)
    Out << "Connectors: " << Ends[2] << " attached at both ends, " << Ends[1] << " at one end, " << Ends[0] << " free\n";
  if (const auto B = DrawingBounds(CAD))
    Out << "Bounds: (" << B->MinX << ", " << B->MinY << ") - (" << B->MaxX << ", " << B->MaxY << ")\n";
  else
    Out << "Bounds: none\n";
  const std::vector<const TMyShape*> Labelled = LabelledShapes(CAD);
  if (!Labelled.empty()) Out << "Labels: " << Labelled.size() << "\n";
  for (const TMyShape* S : Labelled)
    Out << "  " << S->Index() << " " << S->Name() << " (" << S->ClassName() << "): \"" << OneLine(S->Label()) << "\"\n";
  for (const std::string& W : CAD.LoadWarnings()) Out << "Warning: " << W << "\n";
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// and pointers into it stay valid. The argument rows matter beyond help texts: their number is
// what entitles a runner to read its positions, so a row and its runner must change together.
const std::vector<TToolCommand>& ToolCommands() {
  static const std::vector<TToolCommand> Commands = {
      {"info",
       "Shows a document's page, zoom, layers, shapes by class and flowchart picture, connectors, bounds and "
       "labels.",
       {{"IN.mycad", "The document."}},
       {{"json", nullptr, "Writes the same as JSON."}},
       RunInfo},
      {"check", "Checks that a document loads; the first problem goes to the error output.",
       {{"IN.mycad", "The document."}},
       {},
       RunCheck},
      {"render", "Renders a document's page, as the control shows it without editing marks.",
       {{"IN.mycad", "The document."}, {"OUT.{png,svg,pdf}", "The picture, in the format of its extension."}},
       {{"zoom", "Z", "The zoom, a positive number (1 unless told)."},
        {"dpi", "D", "The resolution, a positive whole number of dots per inch, instead of a zoom."}},
       RunRender},
  };
  return Commands;
}

namespace {

std::string Argument(const QCommandLineParser& Line, int I) { return Line.positionalArguments().at(I).toStdString(); }

}  // namespace

int RunInfo(const QCommandLineParser& Line, std::ostream& Out, std::ostream& Err) {
  TMyCAD CAD;
  // Returns before anything is written to Out, so a failed load leaves the results stream empty
  // and the reason on Err.
  if (!LoadDocument(CAD, Argument(Line, 0), Err)) return kExitFileProblem;
  if (Line.isSet("json"))
    Out << QJsonDocument(InfoJson(CAD)).toJson(QJsonDocument::Indented).toStdString();
  else
    InfoText(CAD, Out);
  return kExitDone;
}

int RunCheck(const QCommandLineParser& Line, std::ostream& Out, std::ostream& Err) {
  const std::string Path = Argument(Line, 0);
  TMyCAD CAD;
  if (!LoadDocument(CAD, Path, Err)) return kExitFileProblem;
  // Warnings do not change the outcome: a document that loads with two of them gives two lines on
  // Err, then the ok line on Out and kExitDone.
  for (const std::string& W : CAD.LoadWarnings()) Err << Path << ": warning: " << W << "\n";
  Out << Path << ": ok, " << CAD.ShapeCount() << " shapes\n";
  return kExitDone;
}

namespace {

// A whole, finite, positive number (a trailing unit or sign is not taken).
template <typename T>
std::optional<T> PositiveNumber(const std::string& Text) {
  T Value{};
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  // The End test demands that the entire text was used: "2x" stops at the x, and "1.5" read as an
  // int stops at the point. Empty text, a leading space or a leading plus fails in from_chars
  // itself. Written as !(Value > 0), the test also turns away NaN, and isfinite turns away "inf",
  // which from_chars accepts for a double.
  if (Error != std::errc() || End != Text.data() + Text.size() || !(Value > 0) || !std::isfinite(double(Value)))
    return std::nullopt;
  return Value;
}

}  // namespace

int RunRender(const QCommandLineParser& Line, std::ostream& Out, std::ostream& Err) {
  // Options not given on the line keep the defaults of TExportOptions. Zoom and dpi are checked
  // separately, so giving both is not refused here and both values reach the export.
  TExportOptions Options;
  if (Line.isSet("zoom")) {
    const std::string Value = Line.value("zoom").toStdString();
    const auto Zoom = PositiveNumber<double>(Value);
    if (!Zoom) {
      Err << "mycad render: --zoom needs a positive number, not \"" << Value << "\"\n";
      return kExitUsage;
    }
    Options.Zoom = *Zoom;
  }
  if (Line.isSet("dpi")) {
    const std::string Value = Line.value("dpi").toStdString();
    const auto Dpi = PositiveNumber<int>(Value);
    if (!Dpi) {
      Err << "mycad render: --dpi needs a positive whole number, not \"" << Value << "\"\n";
      return kExitUsage;
    }
    Options.Dpi = *Dpi;
  }
  const std::string In = Argument(Line, 0), Picture = Argument(Line, 1);
  // Known before the document is read: naming a format that does not exist is a usage error.
  const QString Format = QFileInfo(Line.positionalArguments().at(1)).suffix().toLower();
  if (Format != "png" && Format != "svg" && Format != "pdf") {
    Err << "mycad render: OUT.{png,svg,pdf} must end in .png, .svg or .pdf, not \"" << Picture << "\"\n";
    return kExitUsage;
  }
  TMyCAD CAD;
  if (!LoadDocument(CAD, In, Err)) return kExitFileProblem;
  try {
    // The export receives just the path, not Format, which serves for the check above. A
    // std::exception from it is reported under the picture's name rather than the document's, with
    // the same exit code as a failed load.
    ExportToFile(CAD, Picture, Options);
  } catch (const std::exception& E) {
    Err << Picture << ": " << E.what() << "\n";
    return kExitFileProblem;
  }
  Out << Picture << ": written\n";
  return kExitDone;
}
