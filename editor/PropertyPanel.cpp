/*
 * Shows the properties of the first selected shape and applies each edit to the selection. The
 * constructor builds the groups of fields and connects them; Refresh then loads the fields from
 * the control. An edit runs through Apply, or SetPlacement for position and size, which change the
 * shapes; after that the fields are loaded again and Edited is emitted. ShowShape blocks the
 * fields' signals while it fills them, which keeps this circle from feeding itself.
 */
#include "editor/PropertyPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>
#include <numbers>

#include "cad/Line.h"
#include "cad/MyCAD.h"
#include "cad/gradients.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/Text.h"
#include "editor/ColorButton.h"
#include "editor/Placement.h"
#include "editor/SelectionEdit.h"

namespace {

// Combo box entries in the ordinal order of their enumerations.
const char* const kPenStyles[] = {"Solid", "Dash", "Dot", "Dash dot", "Dash dot dot", "None", "Inside frame"};
const char* const kBrushStyles[] = {"Solid", "None", "Horizontal", "Vertical", "Diagonal /", "Diagonal \\",
                                    "Cross", "Diagonal cross"};
// The linear and reflected styles are named by the way their colours run: "horizontal"
// bands change colour from top to bottom.
const char* const kGradientStyles[] = {
    "Radial, centre", "Radial, top", "Radial, bottom", "Radial, left", "Radial, right", "Radial, top left",
    "Radial, top right", "Radial, bottom left", "Radial, bottom right", "Linear, top to bottom",
    "Linear, left to right", "Reflected, from the middle up and down", "Reflected, from the middle left and right",
    "Diagonal, left forward", "Diagonal, left back", "Diagonal, right forward", "Diagonal, right back",
    "Arrow, left", "Arrow, right", "Arrow, up", "Arrow, down", "Diamond", "Butterfly", "None"};
// The arrow choices in the order shown; ALeft puts the head on the last point, ARight on
// the first.
struct TArrowChoice {
  const char* Name;
  TArrowStyle Style;
};
// Unlike the other lists these rows don't follow the ordinals, so a row is turned into a style
// through this table and back through ArrowChoiceOf.
const TArrowChoice kArrowChoices[] = {{"None", TArrowStyle::ANone},
                                      {"At the start", TArrowStyle::ARight},
                                      {"At the end", TArrowStyle::ALeft},
                                      {"At both ends", TArrowStyle::ADouble}};
const char* const kConnectorStyles[] = {"Horizontal and vertical", "Free"};

// The array's length is deduced from the argument, so a list can grow without a count to keep in
// step. The names are translated here, when the box is made, and not when the tables are set up.
template <size_t N>
QComboBox* NewCombo(const char* const (&Names)[N]) {
  auto* Box = new QComboBox;
  for (const char* Name : Names) Box->addItem(QObject::tr(Name));
  return Box;
}

int ArrowChoiceOf(TArrowStyle Style) {
  for (int I = 0; I < int(std::size(kArrowChoices)); ++I)
    if (kArrowChoices[I].Style == Style) return I;
  // A style missing from the table is shown as the first entry, "None".
  return 0;
}

QSpinBox* NewSpin(int Min, int Max) {
  auto* Spin = new QSpinBox;
  Spin->setRange(Min, Max);
  // One change (and one history record) per finished entry, not per typed digit.
  Spin->setKeyboardTracking(false);
  return Spin;
}

// The font dialog picks the style by name and, without one, the family's first listed
// style, which may be an oblique one: the plainest style of the same weight and slant is named.
QString StyleNameOf(const QFont& Q) {
  // Of the styles that match in bold and italic the shortest name wins: "Bold" is taken over
  // "Condensed Bold". Between names of equal length the first listed stays, and without a match
  // the result is empty.
  QString Best;
  for (const QString& Style : QFontDatabase::styles(Q.family())) {
    const QFont F = QFontDatabase::font(Q.family(), Style, Q.pointSize());
    if (F.bold() == Q.bold() && F.italic() == Q.italic() && (Best.isEmpty() || Style.size() < Best.size()))
      Best = Style;
  }
  return Best;
}

QFont ToQFont(const TFont& F) {
  QFont Q(QString::fromStdString(F.Name()), F.Size());
  Q.setBold(F.Style().count(TFontStyle::fsBold) != 0);
  Q.setItalic(F.Style().count(TFontStyle::fsItalic) != 0);
  Q.setUnderline(F.Style().count(TFontStyle::fsUnderline) != 0);
  Q.setStrikeOut(F.Style().count(TFontStyle::fsStrikeOut) != 0);
  // Has to come after bold and italic are set, since StyleNameOf compares the listed styles with
  // those two.
  Q.setStyleName(StyleNameOf(Q));
  return Q;
}

void SetFromQFont(TFont& F, const QFont& Q) {
  F.SetName(Q.family().toStdString());
  // pointSize is -1 for a font sized in pixels; 10 points are used then.
  F.SetSize(Q.pointSize() > 0 ? Q.pointSize() : 10);
  // The set is built afresh, so a flag that was switched off in the dialog also goes from the
  // shape's font.
  TFontStyles Style;
  if (Q.bold()) Style.insert(TFontStyle::fsBold);
  if (Q.italic()) Style.insert(TFontStyle::fsItalic);
  if (Q.underline()) Style.insert(TFontStyle::fsUnderline);
  if (Q.strikeOut()) Style.insert(TFontStyle::fsStrikeOut);
  F.SetStyle(Style);
}

QString FontCaption(const TFont& F) { return QStringLiteral("%1, %2 pt").arg(QString::fromStdString(F.Name())).arg(F.Size()); }

// The counterpart of the split in the "Set text" handler: lines are joined without a trailing
// break, so setting unedited text adds no empty line.
QString LinesText(const TStrings& Lines) {
  QStringList Text;
  for (int I = 0; I < Lines.Count(); ++I) Text << QString::fromStdString(Lines[I]);
  return Text.join(QLatin1Char('\n'));
}

// The remainder lies between -180 and 180, the range of the angle field: 270 degrees become -90,
// and 190 become -170. Without it the field would clamp larger angles to 180.
double Degrees(double Radians) { return std::remainder(Radians * 180 / std::numbers::pi, 360.0); }

}  // namespace

TPropertyPanel::TPropertyPanel(TMyCAD& CAD, QWidget* Parent) : QWidget(Parent), FCAD(CAD) {
  auto* Column = new QVBoxLayout(this);
  BuildGeometry(Column);
  BuildLine(Column);
  BuildFill(Column);
  BuildArrows(Column);
  BuildText(Column);
  BuildImage(Column);
  BuildPlacement(Column);
  Column->addStretch();
  // Comes last because it reaches into all the groups and fields, which have no value until the
  // Build methods have run.
  Refresh();
}

// Hands back two things: the group, which the caller keeps so that Refresh can enable it, and
// through Form the layout the caller adds its rows to.
QGroupBox* TPropertyPanel::AddGroup(QVBoxLayout* Column, const QString& Title, QFormLayout*& Form) {
  auto* Group = new QGroupBox(Title);
  Form = new QFormLayout(Group);
  Form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  Column->addWidget(Group);
  return Group;
}

void TPropertyPanel::BuildLine(QVBoxLayout* Column) {
  QFormLayout* Form;
  FLineGroup = AddGroup(Column, tr("Line"), Form);
  Form->addRow(tr("Colour"), FPenColor = new TColorButton);
  // The range also limits what is shown: a wider pen appears as 50, while the shape keeps its
  // width until the field is edited.
  Form->addRow(tr("Width"), FPenWidth = NewSpin(0, 50));
  Form->addRow(tr("Style"), FPenStyle = NewCombo(kPenStyles));
  connect(FPenColor, &TColorButton::ColorPicked, this,
          [this](TColor C) { Apply(TReach::WithMembers, [C](TMyShape& S) { S.Pen().SetColor(C); }); });
  connect(FPenWidth, &QSpinBox::valueChanged, this,
          [this](int W) { Apply(TReach::WithMembers, [W](TMyShape& S) { S.Pen().SetWidth(W); }); });
  // activated reports a choice by the user, even of the entry already shown. The panel shows the
  // first shape alone, so picking the same style again can bring the other selected shapes into
  // line with it.
  connect(FPenStyle, &QComboBox::activated, this, [this](int I) {
    Apply(TReach::WithMembers, [I](TMyShape& S) { S.Pen().SetStyle(TPenStyle(I)); });
  });
}

void TPropertyPanel::BuildFill(QVBoxLayout* Column) {
  QFormLayout* Form;
  FFillGroup = AddGroup(Column, tr("Fill"), Form);
  Form->addRow(tr("Colour"), FBrushColor = new TColorButton);
  Form->addRow(tr("Style"), FBrushStyle = NewCombo(kBrushStyles));
  Form->addRow(tr("Gradient"), FGradientStyle = NewCombo(kGradientStyles));
  Form->addRow(tr("From"), FColorBegin = new TColorButton);
  Form->addRow(tr("To"), FColorEnd = new TColorButton);
  connect(FBrushColor, &TColorButton::ColorPicked, this,
          [this](TColor C) { Apply(TReach::WithMembers, [C](TMyShape& S) { S.Brush().SetColor(C); }); });
  connect(FBrushStyle, &QComboBox::activated, this, [this](int I) {
    Apply(TReach::WithMembers, [I](TMyShape& S) { S.Brush().SetStyle(TBrushStyle(I)); });
  });
  // A solid or hatched brush is painted over the gradient: choosing one clears the brush.
  connect(FGradientStyle, &QComboBox::activated, this, [this](int I) {
    const auto Style = TGradientStyle(I);
    Apply(TReach::WithMembers, [Style](TMyShape& S) {
      S.SetGradientStyle(Style);
      // Choosing "None" leaves the brush alone, so a brush cleared earlier stays clear until a
      // fill style is picked.
      if (Style != TGradientStyle::gsNone) S.Brush().SetStyle(TBrushStyle::bsClear);
    });
  });
  connect(FColorBegin, &TColorButton::ColorPicked, this,
          [this](TColor C) { Apply(TReach::WithMembers, [C](TMyShape& S) { S.SetColorBegin(C); }); });
  connect(FColorEnd, &TColorButton::ColorPicked, this,
          [this](TColor C) { Apply(TReach::WithMembers, [C](TMyShape& S) { S.SetColorEnd(C); }); });
}

void TPropertyPanel::BuildArrows(QVBoxLayout* Column) {
  QFormLayout* Form;
  FArrowGroup = AddGroup(Column, tr("Arrows and connector"), Form);
  Form->addRow(tr("Arrow"), FArrowStyle = new QComboBox);
  for (const TArrowChoice& A : kArrowChoices) FArrowStyle->addItem(tr(A.Name));
  // 255 is the most that the uint8_t passed to SetArrowLength can hold; with a higher limit, 256
  // would wrap to 0.
  Form->addRow(tr("Length"), FArrowLength = NewSpin(0, 255));
  Form->addRow(tr("Angle"), FArrowAngle = NewSpin(1, 89));
  Form->addRow(tr("Connector"), FConnectorStyle = NewCombo(kConnectorStyles));
  // Wraps a change meant for lines so that it can run over a mixed selection: the cast gives null
  // for other shapes, and they are passed over. The connections below take OnLines by copy, as the
  // local one is gone once this method returns.
  const auto OnLines = [this](const std::function<void(TMyLine&)>& Change) {
    Apply(TReach::WithMembers, [Change](TMyShape& S) {
      if (auto* L = dynamic_cast<TMyLine*>(&S)) Change(*L);
    });
  };
  connect(FArrowStyle, &QComboBox::activated, this,
          [OnLines](int I) { OnLines([I](TMyLine& L) { L.SetArrowStyle(kArrowChoices[I].Style); }); });
  connect(FArrowLength, &QSpinBox::valueChanged, this,
          [OnLines](int V) { OnLines([V](TMyLine& L) { L.SetArrowLength(uint8_t(V)); }); });
  connect(FArrowAngle, &QSpinBox::valueChanged, this,
          [OnLines](int V) { OnLines([V](TMyLine& L) { L.SetArrowAngle(V); }); });
  // Kept apart from OnLines because it needs the connector class; the row is cast directly to
  // TLinkLineDrawStyle.
  connect(FConnectorStyle, &QComboBox::activated, this, [this](int I) {
    Apply(TReach::WithMembers, [I](TMyShape& S) {
      if (auto* L = dynamic_cast<TMyLinkLine*>(&S)) L->SetLinkLineDrawStyle(TLinkLineDrawStyle(I));
    });
  });
}

void TPropertyPanel::BuildText(QVBoxLayout* Column) {
  QFormLayout* Form;
  FTextGroup = AddGroup(Column, tr("Text"), Form);
  Form->addRow(tr("Font"), FFont = new QPushButton);
  Form->addRow(FLines = new QPlainTextEdit);
  FLines->setFixedHeight(72);
  Form->addRow(FSetLines = new QPushButton(tr("Set text")));
  connect(FFont, &QPushButton::clicked, this, &TPropertyPanel::PickFont);
  // Text is applied by the button and not while typing, so a whole edit is one change. An empty
  // box still gives one empty line, because splitting an empty string yields a single empty part.
  connect(FSetLines, &QPushButton::clicked, this, [this] {
    TStrings Lines;
    for (const QString& Line : FLines->toPlainText().split(QLatin1Char('\n'))) Lines.Add(Line.toStdString());
    Apply(TReach::WithMembers, [&Lines](TMyShape& S) {
      if (auto* T = dynamic_cast<TMyText*>(&S)) T->SetLines(Lines);
    });
  });
}

void TPropertyPanel::PickFont() {
  // The dialog starts from the first shape's font, but the picked font goes to the whole selection
  // and its members: family, size and all four style flags replace what each shape had. Cancelling
  // changes nothing.
  TMyShape* First = FCAD.Selected().empty() ? nullptr : FCAD.Selected().front();
  if (!First) return;
  bool Ok = false;
  const QFont Picked = QFontDialog::getFont(&Ok, ToQFont(First->Font()), this);
  if (!Ok) return;
  Apply(TReach::WithMembers, [&Picked](TMyShape& S) { SetFromQFont(S.Font(), Picked); });
}

void TPropertyPanel::BuildImage(QVBoxLayout* Column) {
  QFormLayout* Form;
  FImageGroup = AddGroup(Column, tr("Image"), Form);
  Form->addRow(FGrayScale = new QCheckBox(tr("Grey")));
  Form->addRow(FTransparent = new QCheckBox(tr("Transparent")));
  Form->addRow(FBorder = new QCheckBox(tr("Border")));
  Form->addRow(tr("Brightness"), FBrightness = NewSpin(-255, 255));
  Form->addRow(tr("Contrast"), FContrast = NewSpin(-255, 255));
  // The same pattern as OnLines, for images: shapes of other kinds in the selection are skipped,
  // and each connection holds its own copy.
  const auto OnImages = [this](const std::function<void(TMyImage&)>& Change) {
    Apply(TReach::WithMembers, [Change](TMyShape& S) {
      if (auto* I = dynamic_cast<TMyImage*>(&S)) Change(*I);
    });
  };
  // clicked is sent for the user's clicks and not for setChecked, so a tick set by ShowShape would
  // not come back as an edit even without the blockers.
  connect(FGrayScale, &QCheckBox::clicked, this,
          [OnImages](bool V) { OnImages([V](TMyImage& I) { I.SetGrayScale(V); }); });
  connect(FTransparent, &QCheckBox::clicked, this,
          [OnImages](bool V) { OnImages([V](TMyImage& I) { I.SetTransparent(V); }); });
  connect(FBorder, &QCheckBox::clicked, this, [OnImages](bool V) { OnImages([V](TMyImage& I) { I.SetBorder(V); }); });
  connect(FBrightness, &QSpinBox::valueChanged, this,
          [OnImages](int V) { OnImages([V](TMyImage& I) { I.SetBrightness(V); }); });
  connect(FContrast, &QSpinBox::valueChanged, this,
          [OnImages](int V) { OnImages([V](TMyImage& I) { I.SetContrast(V); }); });
}

// Position and size first: what people look for when they line shapes up by hand.
void TPropertyPanel::BuildGeometry(QVBoxLayout* Column) {
  QFormLayout* Form;
  FGeometryGroup = AddGroup(Column, tr("Position and size"), Form);
  // The position in this list is cast to TPlacementField, here and in ShowShape, so both must keep
  // the order X, Y, Width, Height.
  const char* const Names[] = {"X", "Y", "Width", "Height"};
  for (int I = 0; I < 4; ++I) {
    auto* Spin = FPlacement[I] = new QDoubleSpinBox;
    Spin->setObjectName(QStringLiteral("Placement%1").arg(QLatin1String(Names[I])));
    Spin->setRange(-1e7, 1e7);
    Spin->setDecimals(2);
    Spin->setKeyboardTracking(false);
    Form->addRow(tr(Names[I]), Spin);
    connect(Spin, &QDoubleSpinBox::valueChanged, this, [this, I](double V) {
      // Apply is not used here because SetPlacement runs ChangeSelection itself; the two steps
      // after a success are therefore repeated. When it reports false, nothing is reloaded and
      // Edited stays silent.
      if (!SetPlacement(FCAD, TPlacementField(I), V)) return;
      Refresh();
      emit Edited();
    });
  }
  Form->addRow(tr("Angle"), FAngle = new QDoubleSpinBox);
  FAngle->setRange(-180, 180);
  FAngle->setDecimals(1);
  FAngle->setSuffix(QStringLiteral("°"));
  FAngle->setKeyboardTracking(false);
  // The control passes turning on to the members itself.
  connect(FAngle, &QDoubleSpinBox::valueChanged, this, [this](double Target) {
    // SetAngle is given the turn still to make, not the target: going from 30 to 90 degrees passes
    // about 1.047 radians. The difference is worked out per shape, since selected shapes may start
    // from different angles.
    Apply(TReach::Selected, [Target](TMyShape& S) { S.SetAngle(float(Target * std::numbers::pi / 180 - S.Angle())); });
  });
}

void TPropertyPanel::BuildPlacement(QVBoxLayout* Column) {
  QFormLayout* Form;
  FPlacementGroup = AddGroup(Column, tr("Shape"), Form);
  Form->addRow(FLocked = new QCheckBox(tr("Locked")));
  Form->addRow(FVisible = new QCheckBox(tr("Visible")));
  // The control passes locking on to the members itself.
  connect(FLocked, &QCheckBox::clicked, this,
          [this](bool V) { Apply(TReach::Selected, [this, V](TMyShape& S) { FCAD.LockShape(&S, V); }); });
  // Visibility has to be set on the members here, hence WithMembers, where locking reaches them
  // through the control.
  connect(FVisible, &QCheckBox::clicked, this,
          [this](bool V) { Apply(TReach::WithMembers, [V](TMyShape& S) { S.SetVisible(V); }); });
}

void TPropertyPanel::Apply(TReach Reach, const std::function<void(TMyShape&)>& Change) {
  // False ends the edit without a reload or a signal, so listeners to Edited hear of it only when
  // ChangeSelection reports success.
  if (!ChangeSelection(FCAD, Reach, Change)) return;
  // The fields are reloaded because one edit can alter another property, as a gradient clears the
  // brush, and before Edited goes out, so listeners find the panel up to date.
  Refresh();
  emit Edited();
}

void TPropertyPanel::Refresh() {
  TMyShape* First = FCAD.Selected().empty() ? nullptr : FCAD.Selected().front();
  // All groups are switched together first; ShowShape then switches off those that don't suit the
  // kind of shape. In the other order this loop would enable them again. With nothing selected the
  // fields keep their last values, greyed out.
  for (QGroupBox* G : {FGeometryGroup, FLineGroup, FFillGroup, FArrowGroup, FTextGroup, FImageGroup, FPlacementGroup})
    G->setEnabled(First != nullptr);
  if (First) ShowShape(*First);
}

void TPropertyPanel::ShowShape(TMyShape& S) {
  const QList<QWidget*> Fields = findChildren<QWidget*>();
  // The blockers last until the method returns. Without them setValue on a spin box would send
  // valueChanged, and the first shape's pen width, for instance, would be written to the whole
  // selection just by showing it.
  std::vector<std::unique_ptr<QSignalBlocker>> Quiet;
  for (QWidget* W : Fields) Quiet.push_back(std::make_unique<QSignalBlocker>(W));

  FPenColor->SetColor(S.Pen().Color());
  FPenWidth->setValue(S.Pen().Width());
  FPenStyle->setCurrentIndex(int(S.Pen().Style()));
  FBrushColor->SetColor(S.Brush().Color());
  FBrushStyle->setCurrentIndex(int(S.Brush().Style()));
  FGradientStyle->setCurrentIndex(int(S.GradientStyle()));
  FColorBegin->SetColor(S.ColorBegin());
  FColorEnd->SetColor(S.ColorEnd());

  auto* Line = dynamic_cast<TMyLine*>(&S);
  FArrowGroup->setEnabled(Line != nullptr);
  if (Line) {
    FArrowStyle->setCurrentIndex(ArrowChoiceOf(Line->ArrowStyle()));
    FArrowLength->setValue(Line->ArrowLength());
    FArrowAngle->setValue(Line->ArrowAngle());
  }
  auto* Connector = dynamic_cast<TMyLinkLine*>(&S);
  // Set apart from its group, because a plain line has arrows but no connector style.
  FConnectorStyle->setEnabled(Connector != nullptr);
  if (Connector) FConnectorStyle->setCurrentIndex(int(Connector->LinkLineDrawStyle()));

  auto* Text = dynamic_cast<TMyText*>(&S);
  // The font is shown for shapes of all kinds, as each has one; the lines belong to TMyText alone,
  // and for other shapes the box is emptied.
  FFont->setText(FontCaption(S.Font()));
  FLines->setEnabled(Text != nullptr);
  FSetLines->setEnabled(Text != nullptr);
  FLines->setPlainText(Text ? LinesText(Text->Lines()) : QString());

  auto* Image = dynamic_cast<TMyImage*>(&S);
  FImageGroup->setEnabled(Image != nullptr);
  if (Image) {
    FGrayScale->setChecked(Image->GrayScale());
    FTransparent->setChecked(Image->Transparent());
    FBorder->setChecked(Image->Border());
    FBrightness->setValue(Image->Brightness());
    FContrast->setValue(Image->Contrast());
  }

  FLocked->setChecked(S.Locked());
  FVisible->setChecked(S.Visible());
  FAngle->setValue(Degrees(S.Angle()));
  for (int I = 0; I < 4; ++I) {
    // Connectors follow their ends, and SetPlacement skips them, so their numbers are shown but
    // can't be edited.
    FPlacement[I]->setEnabled(!S.IsConnector());
    // Set anew at each refresh, as the document's unit may have changed since the last one.
    FPlacement[I]->setSuffix(UnitSuffix(FCAD));
    // The field rounds to two decimals, so 50.804 shows as 50.80. With its signal blocked, the
    // rounded number is not written back to the shape.
    FPlacement[I]->setValue(PlacementOf(FCAD, S, TPlacementField(I)));
  }
}
