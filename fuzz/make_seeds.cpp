// Writes the seed corpus of the fuzz targets: a record of every registered shape class in
// every layout (a full shape in the newest, a plain base record and the class's own fields
// in the older ones), BMP files of every depth, header version and row order, and documents
// and a fragment of the small sample drawing.
// Usage: mycad_fuzz_seeds <corpus folder>   (writes <folder>/shape_record, <folder>/bmp and
// <folder>/document)

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"
#include "cad/document/Fragment.h"
#include "fuzz/RecordInput.h"
#include "tests/bmp_builder.h"
#include "tests/document_drawing.h"
#include "tests/old_records.h"

namespace {

using TBytes = std::vector<uint8_t>;

void WriteFile(const std::filesystem::path& Path, const TBytes& Bytes) {
  std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

// A shape with something in most fields of the record, drawn the way a tool draws it.
TBytes SampleRecord(TMyCAD& CAD, const std::string& ClassName) {
  const auto Shape = CAD.CreateShapeByClassName(ClassName);
  Shape->SetName("Seed1");
  Shape->AddCreationPoint(TPoint{10, 10});
  Shape->AddCreationPoint(TPoint{60, 40});
  Shape->AddCreationPoint(TPoint{30, 70});
  TBitmap Pattern;
  Pattern.SetSize(2, 2);
  Pattern.SetPixel(1, 0, clRed);
  Shape->Brush().SetBitmap(&Pattern);
  Shape->SetInfo("info");
  Shape->UserData().AddItem("key", "value");
  Shape->MultiInfo().Add("label");
  Shape->SetGradientStyle(TGradientStyle::gsLinearV);
  TMemoryStream S;
  Shape->SaveToStream(S);
  return S.Bytes();
}

// What the class writes after the base record.
TBytes ClassFields(TMyCAD& CAD, const std::string& ClassName, const TBytes& Record) {
  const auto Shape = CAD.CreateShapeByClassName(ClassName);
  TMemoryStream S;
  S.WriteBuffer(Record.data(), int64_t(Record.size()));
  S.SetPosition(0);
  Shape->TMyShape::LoadFromStream(S);
  return TBytes(Record.begin() + S.Position(), Record.end());
}

void WriteRecordSeeds(const std::filesystem::path& Folder) {
  std::filesystem::create_directories(Folder);
  TMyCAD CAD;
  const std::vector<std::string> Classes = RegisteredShapeClasses();
  const std::vector<std::string> Versions = FuzzedRecordVersions();
  const std::string NewestVersion = ShapeRecordVersions().back();
  for (size_t C = 0; C < Classes.size(); ++C) {
    const TBytes Newest = SampleRecord(CAD, Classes[C]);
    const TBytes Tail = ClassFields(CAD, Classes[C], Newest);
    for (size_t V = 0; V < Versions.size(); ++V) {
      TBytes Record = Newest;
      if (Versions[V] != NewestVersion) {
        Record = records::OldRecord(records::OldLayoutOf(Versions[V].c_str()));
        Record.insert(Record.end(), Tail.begin(), Tail.end());
      }
      const std::string Version = Versions[V] == UnknownRecordVersion ? "unknown" : Versions[V];
      WriteFile(Folder / (Classes[C] + "-" + Version), MakeRecordInput(C, V, Record));
    }
  }
}

void WriteBmpSeeds(const std::filesystem::path& Folder) {
  std::filesystem::create_directories(Folder);
  const std::pair<const char*, bmp::TBmpFile> Files[] = {
      {"1bit", bmp::WithPalette(bmp::DirectBmp(1, [](int X, int Y) { return uint32_t((X + Y) % 2); }),
                                {0xFF0000, 0x0000FF})},
      {"4bit", bmp::PaletteBmp(4)},
      {"4bit-core", bmp::PaletteBmp(4, false, 12)},
      {"4bit-rle", bmp::RunLength4()},
      {"8bit-topdown", bmp::PaletteBmp(8, true)},
      {"8bit-rle", bmp::RunLength8()},
      {"16bit", bmp::DirectBmp(16, bmp::DirectPixel(bmp::kRgb555))},
      {"16bit-masks", bmp::WithMasks(bmp::DirectBmp(16, bmp::DirectPixel(bmp::kRgb565)), 0xF800, 0x07E0, 0x001F)},
      {"24bit-v4", bmp::DirectBmp(24, bmp::DirectPixel(bmp::kRgb888), false, 108)},
      {"32bit-masks-v5", bmp::WithMasks(bmp::DirectBmp(32, bmp::DirectPixel(bmp::kRgb888), true, 124), 0xFF0000,
                                        0x00FF00, 0x0000FF)},
  };
  for (const auto& [Name, File] : Files) WriteFile(Folder / (std::string(Name) + ".bmp"), bmp::Build(File));
}

void WriteDocumentSeeds(const std::filesystem::path& Folder) {
  std::filesystem::create_directories(Folder);
  // The small drawing only: the full sample's 100,000-byte strings would make every input slow.
  TMyCAD CAD;
  docsample::BuildSmallDrawing(CAD);
  // Labels travel beside the records; seeds with them let the fuzzer reach their reader.
  CAD.ShapeByIndex(0)->SetLabel("Start\nsecond \xC3\xA9 line");
  CAD.ShapeByIndex(2)->SetLabel("yes");
  CAD.ShapeByIndex(2)->SetLabelPosition(0.25);
  CAD.ShapeByIndex(4)->SetLabelVAlign(TVAlignment::vaBottom);
  TMemoryStream Document, Fragment;
  CAD.SaveToStream(Document);
  WriteFile(Folder / "small.mycad", Document.Bytes());
  WriteShapesFragment(CAD, {0, 3, 4, 5}, Fragment);
  WriteFile(Folder / "small.fragment", Fragment.Bytes());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication App(argc, argv);
  const std::filesystem::path Corpus = argv[1];
  WriteRecordSeeds(Corpus / "shape_record");
  WriteBmpSeeds(Corpus / "bmp");
  WriteDocumentSeeds(Corpus / "document");
  return 0;
}
