// The survey point table in traverse mode: the traverse panel, the
// computation and the field books.

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <numbers>

#include "core/MvkServey.h"
#include "mainwindow/FileDialogBrowser.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/ApaFieldBook.h"
#include "survey/HoushaTrvDlg.h"
#include "survey/ServeyListDlg.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

// Used both as the save filter and as the open filter, so the two file dialogs offer the same file
// type.
const QString ApaFilter = QStringLiteral("APAﾌｫｰﾏｯﾄ(*.nst)|*.nst");

// The name is taken from the label at index 1. A point without that label gives an empty string,
// so callers need no null check.
std::string PointName(const TMvkServey& Point) {
  const TMvkText* Label = Point.Labels[1].get();
  return Label ? Label->Text : std::string();
}

// Clockwise from north (+X) towards east (+Y), in [0, 360).
double DirectionDegrees(const TMvkServey& From, const TMvkServey& To) {
  // SurveyX counts as north and SurveyY as east, the reverse of the usual screen or mathematical
  // axes.
  const double Dx = To.SurveyX - From.SurveyX;
  const double Dy = To.SurveyY - From.SurveyY;
  // Coincident points have no direction, so they get a fixed 0.
  if (Dx == 0 && Dy == 0) return 0;
  // Passing Dy first makes the angle 0 along +X and 90 along +Y. For Dx = 0 and Dy = -5 atan2
  // gives -90, which the next step turns into 270.
  double Degrees = std::atan2(Dy, Dx) * 180 / std::numbers::pi;
  if (Degrees < 0) Degrees += 360;
  return Degrees;
}

// The caption is created without a parent and gets one from the layout, which already belongs to
// the panel. The text is decoded as UTF-8, so the literals passed in must be UTF-8 too.
QLabel* AddLabeled(QHBoxLayout* Row, const char* Utf8Caption, QWidget* Field) {
  auto* Caption = new QLabel(QString::fromUtf8(Utf8Caption));
  Row->addWidget(Caption);
  Row->addWidget(Field);
  return Caption;
}

}  // namespace

// Creates the panel's widgets with their starting values, lays them out in one row and connects
// them. The caller receives the panel to place it; the dialog is its parent and deletes it.
QWidget* TServeyListDlg::BuildTraversePanel() {
  TraversePanel = new QWidget(this);
  auto* Row = new QHBoxLayout(TraversePanel);
  Row->setContentsMargins(4, 2, 4, 2);
  StationLabel = new QLabel(TraversePanel);
  BackSightLabel = new QLabel(TraversePanel);
  DirectionEdit = new QLineEdit(QStringLiteral("  0.0000"), TraversePanel);
  InstrumentEdit = new QLineEdit(TraversePanel);
  VerticalCombo = new QComboBox(TraversePanel);
  // The item order matters, because ApplyTraverseOptions tests the index: 1 means zenith zero
  // here, and 1 in the distance combo means horizontal distance.
  VerticalCombo->addItems({QStringLiteral("水平＝０"), QStringLiteral("天頂＝０")});
  VerticalCombo->setCurrentIndex(1);
  DistanceCombo = new QComboBox(TraversePanel);
  DistanceCombo->addItems({QStringLiteral("斜距離"), QStringLiteral("水平距離")});
  HeightsCheck = new QCheckBox(QStringLiteral("標高計算"), TraversePanel);
  HeightsCheck->setChecked(true);
  AttributesCheck = new QCheckBox(QStringLiteral("測点属性入力"), TraversePanel);
  AttributesCheck->setChecked(true);
  FirstNumberEdit = new QLineEdit(QStringLiteral("  0"), TraversePanel);
  ComputeButton = new QPushButton(QStringLiteral("計算開始"), TraversePanel);
  AddLabeled(Row, "器械点：", StationLabel);
  AddLabeled(Row, "後視点：", BackSightLabel);
  AddLabeled(Row, "方向角：", DirectionEdit);
  AddLabeled(Row, "器械高：", InstrumentEdit);
  AddLabeled(Row, "鉛直角種別", VerticalCombo);
  AddLabeled(Row, "距離種別", DistanceCombo);
  Row->addWidget(HeightsCheck);
  Row->addWidget(AttributesCheck);
  AddLabeled(Row, "測点登録開始 番号：", FirstNumberEdit);
  Row->addWidget(ComputeButton);
  // The connections come after all starting values are set. Otherwise setChecked and
  // setCurrentIndex above would run handlers that read widgets not yet created.
  connect(ComputeButton, &QPushButton::clicked, this, &TServeyListDlg::ToggleResults);
  connect(HeightsCheck, &QCheckBox::toggled, this, &TServeyListDlg::UpdateTraverseColumns);
  connect(AttributesCheck, &QCheckBox::toggled, this, &TServeyListDlg::UpdateTraverseColumns);
  connect(DistanceCombo, &QComboBox::currentIndexChanged, this, &TServeyListDlg::UpdateTraverseColumns);
  // The vertical angle kind changes no column, so it only updates the options; the distance kind
  // and the two check boxes also rearrange the grid.
  connect(VerticalCombo, &QComboBox::currentIndexChanged, this, &TServeyListDlg::ApplyTraverseOptions);
  connect(FirstNumberEdit, &QLineEdit::editingFinished, this, &TServeyListDlg::FirstNumberLeft);
  // This reacts to Enter only. Leaving the field another way neither checks nor reformats it, and
  // ToggleResults passes the text on as it stands.
  connect(InstrumentEdit, &QLineEdit::returnPressed, this, &TServeyListDlg::InstrumentHeightEntered);
  return TraversePanel;
}

// Takes over the station and, if there is one, the back sight. With a null BackSight the name,
// direction and distance keep their earlier values, so the direction can be typed by hand.
void TServeyListDlg::SetupTraverse(const TMvkServey& StationPoint, const TMvkServey* BackSight, int NextFreeNumber) {
  if (Mode() != TTableMode::Traverse) return;
  Station = {StationPoint.SurveyX, StationPoint.SurveyY, StationPoint.Elevation};
  StationName = PointName(StationPoint);
  StationLabel->setText(mvk::Cp932ToQString(StationName));
  if (BackSight) {
    BackSightName = PointName(*BackSight);
    BackSightLabel->setText(mvk::Cp932ToQString(BackSightName));
    // The computation later reads this edit's text, not the back sight's coordinates, so a
    // direction changed by the user is the one that counts.
    DirectionEdit->setText(QString::fromStdString(
        Format("%8.4f", static_cast<double>(DegreesToDms(DirectionDegrees(StationPoint, *BackSight))))));
    // This horizontal distance is kept for the field book alone; the computation does not receive
    // it. Differences of 30 and 40 give 50.
    BackSightDistance = std::hypot(BackSight->SurveyX - StationPoint.SurveyX, BackSight->SurveyY - StationPoint.SurveyY);
  }
  FirstNumberEdit->setText(QString::fromStdString(FormatInt("%3lld", NextFreeNumber)));
  // The observations are what the sheet is for: the keys typed first go
  // into its first cell.
  Grid1->GoTo({ColName, 1});
  Grid1->setFocus(Qt::OtherFocusReason);
}

// The texts go in unchecked: setText emits neither editingFinished nor returnPressed, so the
// checks behind those signals do not run.
void TServeyListDlg::SetTraverseValues(const QString& Direction, const QString& InstrumentHeight,
                                       const QString& FirstNumber) {
  DirectionEdit->setText(Direction);
  InstrumentEdit->setText(InstrumentHeight);
  FirstNumberEdit->setText(FirstNumber);
}

QString TServeyListDlg::FirstNumberText() const { return FirstNumberEdit ? FirstNumberEdit->text() : QString(); }

// Copies the panel's choices into Input.Traverse. Computing and reading a field book both call it
// first, so that they work with what the panel shows.
void TServeyListDlg::ApplyTraverseOptions() {
  if (!TraversePanel) return;
  Input.Traverse.ZenithZero = VerticalCombo->currentIndex() == 1;
  Input.Traverse.SlopeDistance = DistanceCombo->currentIndex() != 1;
  Input.Traverse.HeightsChecked = HeightsCheck->isChecked();
  Input.Traverse.Attributes = AttributesCheck->isChecked();
}

// Fits the grid's columns and the dependent widgets to the options. The options must be refreshed
// first, since everything below reads them from Input.Traverse.
void TServeyListDlg::UpdateTraverseColumns() {
  ApplyTraverseOptions();
  const TTraverseInputOptions& O = Input.Traverse;
  // The heights box can be changed only with slope distances and only while the input is shown;
  // UpdateTraverseEnables applies the same rule.
  HeightsCheck->setEnabled(O.SlopeDistance && !ShowingResults());
  InstrumentEdit->setEnabled(O.HeightsOn());
  Grid1->setColumnWidth(ColX, 70);
  Grid1->setColumnWidth(ColY, 60);
  Grid1->setColumnWidth(ColHeight, 70);
  Grid1->setColumnWidth(ColMemo, 45);
  Grid1->setColumnHidden(ColHeight, !O.SlopeDistance);
  Grid1->setColumnHidden(ColMemo, !O.HeightsOn());
  // The loop relies on the column constants from ColMark to ColSign being consecutive.
  for (int Col = ColMark; Col <= ColSign; ++Col) Grid1->setColumnHidden(Col, !O.Attributes);
}

// Runs after each switch between input and results. The choices below are locked while results
// show, so they keep matching the computation on screen.
void TServeyListDlg::UpdateTraverseEnables() {
  const bool Results = ShowingResults();
  SaveEndAction->setEnabled(Results);
  if (FieldBookSaveAction) FieldBookSaveAction->setEnabled(Results);
  for (QWidget* W : {static_cast<QWidget*>(VerticalCombo), static_cast<QWidget*>(DistanceCombo),
                     static_cast<QWidget*>(AttributesCheck), static_cast<QWidget*>(FirstNumberEdit)}) {
    W->setEnabled(!Results);
  }
  DirectionEdit->setEnabled(!Results);
  HeightsCheck->setEnabled(!Results && Input.Traverse.SlopeDistance);
  // "計算開始" until the first computation; back at the input after one, "計算実行".
  ComputeButton->setText(Results ? QStringLiteral("入力画面")
                                 : Computed ? QStringLiteral("計算実行") : QStringLiteral("計算開始"));
}

// Checks the first number when its field is left or Enter is pressed. Text that is no whole number
// stays as typed, and the cursor returns to the field.
void TServeyListDlg::FirstNumberLeft() {
  const auto N = ParseInt(mvk::QStringToCp932(FirstNumberEdit->text()));
  if (!N) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("不正な数値です"));
    FirstNumberEdit->setFocus();
    return;
  }
  // Zero is replaced by 1, so "0" becomes "   1", padded to four places.
  FirstNumberEdit->setText(QString::fromStdString(FormatInt("%4lld", *N == 0 ? 1 : *N)));
}

// Normalises the height to three decimals, 1.5 becoming "1.500", and moves on to the grid. A
// refused text is left for the user to correct.
void TServeyListDlg::InstrumentHeightEntered() {
  const auto H = ParseTypedNumber(mvk::QStringToCp932(InstrumentEdit->text()));
  if (!H) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("不正な数値です"));
    return;
  }
  InstrumentEdit->setText(QString::fromStdString(Format("%4.3f", *H)));
  Grid1->setFocus();
}

// Switches between input and results. Going back to the input keeps Computed, but the next switch
// to the results computes afresh.
void TServeyListDlg::ToggleResults() {
  if (Mode() != TTableMode::Traverse) return;
  if (ShowingResults()) {
    ResultsShown = false;
    Grid2->hide();
    Grid1->show();
  } else {
    // A cell still being edited must deliver its text before the computation reads Input. If that
    // does not succeed, the input stays on screen.
    if (!Grid1->FinishEditing()) return;
    ApplyTraverseOptions();
    TTraverseOptions Options;
    Options.Direction = mvk::QStringToCp932(DirectionEdit->text());
    Options.InstrumentHeight = mvk::QStringToCp932(InstrumentEdit->text());
    Options.FirstNumber = mvk::QStringToCp932(FirstNumberEdit->text());
    // The result is held in a local until it is known to be good, so a failed computation leaves
    // the previous one and the view untouched.
    TTraverseResult Result = ComputeRadialTraverse(Input, Station, Options);
    if (!Result.Ok) {
      mvk::Beep();
      mvk::ShowMessage(Result.Message);
      return;
    }
    // A new computation replaces every earlier result row.
    Computed = std::move(Result);
    // The new result is in no field book yet, whatever was saved before.
    FieldBookSaved = false;
    ResultsShown = true;
    // The model is given a pointer into Computed, so this has to follow the move above, and
    // Computed must keep its value while the model uses the table.
    ResultsModel->SetTable(&Computed->Results);
    Grid1->hide();
    Grid2->show();
  }
  UpdateTraverseEnables();
  ShowStatus();
}

// Returns true only once the file is written; a cancelled dialog and a failed write both give
// false, the latter after an error message.
bool TServeyListDlg::WriteFieldBook() {
  const QString Path = AskSavePath(QString(), ApaFilter, QStringLiteral("nst"));
  if (Path.isEmpty()) return false;
  TApaWriteInput Data;
  Data.DrawingFileName = DrawingFileName;
  // A date already held in FieldBookDate takes precedence; today's date is used only when there is
  // none.
  Data.Date = FieldBookDate.empty() ? QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toStdString()
                                    : FieldBookDate;
  Data.StationName = StationName;
  Data.BackSightName = BackSightName;
  Data.InstrumentHeight = mvk::QStringToCp932(InstrumentEdit->text());
  Data.FirstNumber = mvk::QStringToCp932(FirstNumberEdit->text());
  Data.BackSightDistance = BackSightDistance;
  // Computed may be empty, in which case the data goes out without computed rows.
  if (Computed) Data.ComputedRows = Computed->ComputedRows;
  QString Error;
  if (!WriteApaFile(Input, Data, Path, Error)) {
    mvk::ShowError(Error);
    return false;
  }
  FieldBookSaved = true;
  return true;
}

// Reads a field book into the input, so it does nothing while results are on screen.
void TServeyListDlg::ReadFieldBook() {
  if (ShowingResults()) return;
  TFileDialogRequest Request;
  Request.Filter = ApaFilter;
  Request.Folder = Folder;
  const QStringList Files = RunFileDialog(Request);
  if (Files.isEmpty()) return;
  ApplyTraverseOptions();
  // The callback lets the reader have the user choose a station from those in the file, in a
  // dialog owned by this one.
  const TApaReadResult Result = ReadApaFile(Input, Files.first(), StationName, BackSightName,
                                            [this](const std::vector<TApaStation>& Stations) {
                                              return ChooseApaStation(Stations, this);
                                            });
  if (Result.Cancelled) return;
  // Both success and failure are passed on here, while a cancelled choice has already returned
  // silently. The panel takes values only from a successful read.
  AfterRead(Result);
  if (!Result.Ok) return;
  InstrumentEdit->setText(QString::fromStdString(Result.InstrumentHeight));
  // A file without a first number leaves the one in the panel.
  if (Result.FirstNumber) FirstNumberEdit->setText(QString::fromStdString(*Result.FirstNumber));
}

}  // namespace survey
