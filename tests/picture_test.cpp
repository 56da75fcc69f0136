// One drawing with every kind of shape, rendered at two zooms and compared with reviewed
// reference pictures in tests/data. MYCAD_UPDATE_PICTURES=1 rewrites the references.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/shapes/ElliArc.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/RuleLine.h"
#include "cad/shapes/Text.h"
#include "mouse_driver.h"

namespace {

// Channels may differ by this many levels, and this share of the pixels may differ by more,
// so that small font hinting differences between machines pass.
constexpr int ChannelTolerance = 3;
constexpr double PixelShareTolerance = 0.002;

struct TComparison {
  int Differing = 0;
  QImage Diff;
};

// Differing pixels show red on a faded copy of the reference.
TComparison Compare(const QImage& Expected, const QImage& Actual) {
  TComparison R;
  R.Diff = Expected.convertToFormat(QImage::Format_RGB32);
  for (int Y = 0; Y < Expected.height(); ++Y)
    for (int X = 0; X < Expected.width(); ++X) {
      const QRgb E = Expected.pixel(X, Y), A = Actual.pixel(X, Y);
      const bool Same = std::abs(qRed(E) - qRed(A)) <= ChannelTolerance &&
                        std::abs(qGreen(E) - qGreen(A)) <= ChannelTolerance &&
                        std::abs(qBlue(E) - qBlue(A)) <= ChannelTolerance;
      R.Differing += Same ? 0 : 1;
      const int Faded = 192 + qGray(E) / 4;
      R.Diff.setPixel(X, Y, Same ? qRgb(Faded, Faded, Faded) : qRgb(255, 0, 0));
    }
  return R;
}

// Writes the reference when asked to or when it is missing; a missing one fails the test.
void ExpectMatchesReference(const QImage& Actual, const std::string& Name) {
  const std::string Reference = std::string(MYCAD_TEST_DATA) + "/" + Name + ".png";
  const char* Update = std::getenv("MYCAD_UPDATE_PICTURES");
  const bool Missing = !std::filesystem::exists(Reference);
  if (Missing || (Update && std::string(Update) == "1")) {
    ASSERT_TRUE(Actual.save(QString::fromStdString(Reference))) << Reference;
    EXPECT_FALSE(Missing) << "no reference picture: wrote " << Reference << "; review it and run again";
    return;
  }
  const QImage Expected = QImage(QString::fromStdString(Reference)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(Expected.size(), Actual.size()) << Reference;
  const TComparison R = Compare(Expected, Actual);
  const int Allowed = int(PixelShareTolerance * Actual.width() * Actual.height());
  if (R.Differing <= Allowed) return;
  const std::string Out = std::filesystem::current_path().string() + "/" + Name;
  Actual.save(QString::fromStdString(Out + "_actual.png"));
  R.Diff.save(QString::fromStdString(Out + "_diff.png"));
  ADD_FAILURE() << R.Differing << " pixels differ from " << Reference << " (" << Allowed << " allowed); see "
                << Out << "_actual.png and " << Out << "_diff.png";
}

// A drawing of 454 x 378 pixels at zoom 1.
class PictureTest : public MouseTest {
 protected:
  PictureTest() {
    C.SetPageWidth(120);
    C.SetPageHeight(100);
    C.SetColorOfBackGround(clWhite);
    C.GridOperation().SetGridShow(false);
    C.SetHotShow(false);
  }

  void Tool(TDrawTool T, const std::vector<TPoint>& Clicks) {
    C.SetShapeTool(T);
    for (const TPoint& P : Clicks) {
      Move(P.X, P.Y);
      Click(P.X, P.Y);
    }
  }
  TMyShape* Last() { return C.ShapeByIndex(C.ShapeCount() - 1); }
  void Turn(TMyShape* S, double Degrees) { C.RotateShape(S, S->GetCenter(), Degrees * MyPi / 180); }
  TMyShape* GroupOf(TMyShape* A, TMyShape* B, bool Combine) {
    C.ClearSelection();
    C.SelectShape(A);
    C.SelectShape(B);
    return Combine ? C.CombineSelected() : C.GroupSelected();
  }

  void DrawEveryShape() {
    // Boxes: a plain rectangle, a turned ellipse, a turned text, a flipped image.
    C.Brush().SetColor(clYellow);
    AddBox(C, 10, 10, 70, 50);
    Turn(AddBox<TMyEllipse>(C, 85, 10, 155, 50), 30);
    C.Brush().SetColor(clWhite);
    TMyText* Text = AddBox<TMyText>(C, 170, 8, 290, 58);
    for (const char* L : {"Every shape", "second line", "Grüße ✓"}) Text->Lines().Add(L);
    Turn(Text, -10);
    TBitmap Picture;
    Picture.SetSize(48, 32);
    for (int Y = 0; Y < 32; ++Y)
      for (int X = 0; X < 48; ++X) Picture.SetPixel(X, Y, RGB(uint8_t(X * 5), uint8_t(Y * 8), X < 12 ? 255 : 60));
    TMyImage* Image = AddBox<TMyImage>(C, 310, 10, 358, 42);
    Image->SetBitmap(&Picture);
    C.FlipShapeHorz(Image);
    TMyImage* Empty = AddBox<TMyImage>(C, 380, 10, 440, 50);
    Turn(Empty, 20);

    // A group of two rectangles and a combine of two ellipses, the combine flipped.
    C.Brush().SetColor(clAqua);
    TMyShape* Group = GroupOf(AddBox(C, 10, 80, 40, 110), AddBox(C, 45, 95, 75, 130), false);
    Group->SetInfo("Group");
    C.Brush().SetColor(clLime);
    TMyShape* Combine =
        GroupOf(AddBox<TMyEllipse>(C, 90, 80, 120, 110), AddBox<TMyEllipse>(C, 110, 95, 160, 130), true);
    Combine->SetInfo("Combine");
    C.FlipShapeVert(Combine);

    // Lines: arrows at both ends, a polyline, a polygon, a rule line with its label.
    C.SetArrowStyle(TArrowStyle::ADouble);
    Tool(TDrawTool::SpLine, {{180, 85}, {250, 130}});
    Tool(TDrawTool::SpPolyLine, {{270, 80}, {300, 130}, {330, 80}, {360, 130}, {360, 130}});
    C.Brush().SetColor(clFuchsia);
    Tool(TDrawTool::SpPolygon, {{380, 80}, {440, 90}, {410, 135}, {380, 80}});
    Turn(Last(), 15);
    Tool(TDrawTool::SpRuleLine, {{20, 170}, {160, 170}});
    static_cast<TMyRuleLine*>(Last())->SetUserInfo("Rule");
    static_cast<TMyRuleLine*>(Last())->SetShowUserInfo(true);

    // Curves: a Bezier, then arc, chord and sector through three points.
    Tool(TDrawTool::SpPolyBezier, {{180, 200}, {200, 150}, {240, 150}, {260, 200}, {290, 180}, {290, 180}});
    const TArcStyle Styles[] = {TArcStyle::asArc, TArcStyle::asChord, TArcStyle::asSector};
    for (int I = 0; I < 3; ++I) {
      const int X = 310 + 45 * I;
      Tool(TDrawTool::SpElliArc, {{X, 200}, {X + 18, 160}, {X + 36, 200}});
      static_cast<TMyElliArc*>(Last())->SetArcStyle(Styles[I]);
    }
    C.FlipShapeVert(Last());

    // Connectors: two boxes joined by one, crossed by a second that jumps it, a third
    // ending on the first in a junction, and a free connection point.
    C.SetSideLinkPoints(true);
    C.SetArrowStyle(TArrowStyle::ANone);
    C.Brush().SetColor(clWhite);
    Tool(TDrawTool::SpRectangle, {{20, 250}, {80, 290}});
    Tool(TDrawTool::SpRectangle, {{300, 300}, {360, 340}});
    C.SetShapeTool(TDrawTool::SpLinkLine);
    Drag({{80, 270}, {200, 300}, {330, 300}});
    C.SetShapeTool(TDrawTool::SpLinkLine);
    Drag({{100, 230}, {150, 300}, {150, 360}});
    C.SetShapeTool(TDrawTool::SpLinkLine);
    Drag({{240, 230}, {240, 260}, {242, 273}});
    Tool(TDrawTool::SpLinkPoint, {{420, 250}});
    C.SetShapeTool(TDrawTool::SpSelecting);
    C.ClearSelection();
  }

  QImage Render(double Zoom) {
    C.SetZoom(Zoom);
    C.Paint(Rect(0, 0, C.Width(), C.Height()));
    return Screen().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(PictureTest, EveryShapeAtZoomOneAndTwo) {
  DrawEveryShape();
  std::vector<std::string> Classes;
  for (int I = 0; I < C.ShapeCount(); ++I) Classes.push_back(C.ShapeByIndex(I)->ClassName());
  for (const char* Name : {"TMyRectangle", "TMyEllipse", "TMyText", "TMyImage", "TMyGroup", "TMyCombine", "TMyLine",
                           "TMyPolyLine", "TMyPolygon", "TMyRuleLine", "TMyPolyBezier", "TMyElliArc", "TMyLinkPoint",
                           "TMyLineLinkLine", "TMyLinkLine"})
    EXPECT_NE(std::find(Classes.begin(), Classes.end(), Name), Classes.end()) << Name << " is in the drawing";
  ExpectMatchesReference(Render(1), "every_shape_zoom1");
  ExpectMatchesReference(Render(2), "every_shape_zoom2");
}

}  // namespace
