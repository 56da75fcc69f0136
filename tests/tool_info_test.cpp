// What `mycad info` tells about a diagram: flowchart pictures by kind, connectors by their
// attached ends, and every label, in text and in JSON.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <sstream>
#include <string>

#include "cad/MyCAD.h"
#include "cad/shapes/FlowShape.h"
#include "tests/rich_drawing.h"
#include "tools/ToolCommandLine.h"

namespace {

// A nonzero exit fails the test with the error text but doesn't stop it, so the output is still
// returned to the caller's checks.
std::string RunInfo(const QStringList& Line) {
  std::ostringstream Out, Err;
  EXPECT_EQ(RunToolCommandLine(Line, Out, Err), 0) << Err.str();
  return Out.str();
}

TEST(ToolInfo, ListsFlowKindsConnectorsAndLabels) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("chart.mycad");
  {
    // The drawing lives only in this block, so the reports below can come only from the saved
    // file.
    TMyCAD C;
    C.SetSideLinkPoints(true);
    auto* Step = richdrawing::Box(C, "TMyFlowShape", 100, 100);
    auto* Ask = dynamic_cast<TMyFlowShape*>(richdrawing::Box(C, "TMyFlowShape", 300, 100));
    ASSERT_NE(Ask, nullptr);
    // Step keeps the kind it was created with, which the report counts as the one process.
    Ask->SetKind(TFlowKind::fkDecision);
    Step->SetLabel("Check\ninput");
    richdrawing::Join(C, Step, 1, Ask, 3);
    // The connector is the newest shape, hence last in the list.
    C.ShapeByIndex(C.ShapeCount() - 1)->SetLabel("yes");
    C.SaveToFile(Path.toStdString());
  }
  const std::string Text = RunInfo({"mycad", "info", Path});
  EXPECT_NE(Text.find("Flowchart shapes:\n  decision: 1\n  process: 1\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Connectors: 1 attached at both ends"), std::string::npos) << Text;
  // The text report escapes the line break as a backslash and an n; the parsed JSON below gives
  // back a real one.
  EXPECT_NE(Text.find("\"Check\\ninput\""), std::string::npos) << Text;
  EXPECT_NE(Text.find("\"yes\""), std::string::npos) << Text;

  const std::string Json = RunInfo({"mycad", "info", "--json", Path});
  const QJsonObject Info = QJsonDocument::fromJson(QByteArray::fromStdString(Json)).object();
  // Comparing whole objects also fails on an extra kind, even one with a zero count.
  EXPECT_EQ(Info["flow_kinds"].toObject(), (QJsonObject{{"decision", 1}, {"process", 1}}));
  EXPECT_EQ(Info["connectors"].toObject()["both_ends_attached"].toInt(), 1);
  // Two labels from three shapes: the unlabelled decision is left out.
  ASSERT_EQ(Info["labels"].toArray().size(), 2);
  EXPECT_EQ(Info["labels"].toArray()[0].toObject()["label"].toString(), "Check\ninput");
  EXPECT_EQ(Info["labels"].toArray()[1].toObject()["label"].toString(), "yes");
}

}  // namespace
