// The box shape classes through the factory: every class name the factory knows makes its
// class, every drawing tool of these classes makes its shape, and every record reads back
// to the bytes it was written from, while any shortened record raises the read error.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/Text.h"
#include "record_bytes.h"

namespace {

using TBytes = std::vector<uint8_t>;

const char* const kBoxClasses[] = {"TMyRectangle", "TMyEllipse", "TMyText", "TMyImage", "TMyGroup", "TMyCombine"};

// Something in the class's own fields, so that a record that drops them shows.
void Fill(TMyShape& S) {
  S.SetName("Box7");
  S.AddCreationPoint(Point(10, 20));
  S.AddCreationPoint(Point(60, 50));
  S.SetInfo("info");
  S.SetChildren({1, 2});
  if (auto* Text = dynamic_cast<TMyText*>(&S)) {
    Text->Lines().Add("first");
    Text->Lines().Add("zweite Zeile ✓");
    Text->SetVAlignment(TVAlignment::vaBottom);
    Text->SetWordWrap(true);
  }
  if (auto* Image = dynamic_cast<TMyImage*>(&S)) {
    TBitmap B;
    B.SetSize(3, 2);
    B.SetPixel(1, 1, clRed);
    Image->SetBitmap(&B);
    Image->SetContrast(-3);
  }
}

TEST(BoxShapeClasses, FactoryAndToolsMakeTheirClasses) {
  TMyCAD C;
  for (const char* Name : kBoxClasses) {
    const std::unique_ptr<TMyShape> S = C.CreateShapeByClassName(Name);
    ASSERT_NE(nullptr, S) << Name;
    EXPECT_EQ(Name, S->ClassName());
    EXPECT_EQ(&C, S->CAD());
  }
  const std::pair<TDrawTool, const char*> Tools[] = {{TDrawTool::SpRectangle, "TMyRectangle"},
                                                     {TDrawTool::SpEllipse, "TMyEllipse"},
                                                     {TDrawTool::SpText, "TMyText"},
                                                     {TDrawTool::SpImage, "TMyImage"}};
  for (const auto& [Tool, Name] : Tools) {
    const std::unique_ptr<TMyShape> S = C.CreateShapeForTool(Tool);
    ASSERT_NE(nullptr, S) << Name;
    EXPECT_EQ(Name, S->ClassName());
  }
}

TEST(BoxShapeClasses, RecordsReadBackToTheirBytes) {
  TMyCAD C;
  for (const char* Name : kBoxClasses) {
    SCOPED_TRACE(Name);
    const std::unique_ptr<TMyShape> S = C.CreateShapeByClassName(Name);
    Fill(*S);
    const TBytes Bytes = Save(*S);
    const std::unique_ptr<TMyShape> Back = C.CreateShapeByClassName(Name);
    TMemoryStream M;
    M.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
    M.SetPosition(0);
    Back->LoadFromStream(M);
    EXPECT_EQ(0, M.Remaining());
    EXPECT_EQ(Bytes, Save(*Back));
  }
}

TEST(BoxShapeClasses, EveryShortenedRecordRaisesTheReadError) {
  TMyCAD C;
  for (const char* Name : kBoxClasses) {
    SCOPED_TRACE(Name);
    const std::unique_ptr<TMyShape> S = C.CreateShapeByClassName(Name);
    Fill(*S);
    const TBytes Bytes = Save(*S);
    for (size_t Len = 0; Len < Bytes.size(); ++Len) {
      const std::unique_ptr<TMyShape> Back = C.CreateShapeByClassName(Name);
      TMemoryStream M;
      M.WriteBuffer(Bytes.data(), int64_t(Len));
      M.SetPosition(0);
      EXPECT_THROW(Back->LoadFromStream(M), EReadError) << Len;
    }
  }
}

}  // namespace
