// What the window shows after every event of random sessions equals the control's screen:
// whatever the control draws outside a paint (previews, guides, handles, link marks) and
// takes off again, it asks the window to show.

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "cad/MyCAD.h"
#include "tests/mouse_driver.h"
#include "tests/random_edits.h"
#include "tests/rich_drawing.h"

namespace {

struct TWindowCase {
  const char* Name;
  bool Smooth;
  bool AvoidShapes;
  uint32_t Seed;
};

void PrintTo(const TWindowCase& Case, std::ostream* Os) { *Os << Case.Name; }

class WindowPictureTest : public ::testing::TestWithParam<TWindowCase> {};

TEST_P(WindowPictureTest, TheWindowShowsTheScreenAfterEveryEvent) {
  const TWindowCase& Case = GetParam();
  TMyCAD C;
  C.SetPageWidth(200);
  C.SetPageHeight(150);
  C.SetSideLinkPoints(true);
  C.SetUndoRedoSize(30);
  C.SetSnapToShapes(true);
  C.SetAntialiased(Case.Smooth);
  C.SetAvoidShapes(Case.AvoidShapes);
  richdrawing::Build(C);
  C.Repaint();
  TWindowPicture Window(C);
  const auto Screen = [&C] { return static_cast<THeadlessSite&>(C.Site()).ScreenImage().Image(); };
  std::string Last = "start";
  int Events = 0;
  TRandomEdits Edits(C, Case.Seed);
  Edits.SetHostCalls(true);
  Edits.SetAfterEvent([&] {
    ++Events;
    ASSERT_EQ(Screen(), Window.Shown()) << "event " << Events << " during " << Last;
  });
  for (int Step = 0; Step < 150 && !HasFatalFailure(); ++Step) {
    Last = "step " + std::to_string(Step);
    Last += ": " + Edits.Step();
    if (Step % 5 == 0) C.Undo();
    ASSERT_EQ(Screen(), Window.Shown()) << Last << ", then undo";
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, WindowPictureTest,
                         ::testing::Values(TWindowCase{"XorPreviews", false, false, 4},
                                           TWindowCase{"SmoothedPreviews", true, false, 5},
                                           TWindowCase{"SmoothedRoutingAroundShapes", true, true, 6}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
