/*
 * Runs the point table as a dialog around one table, Input, which the grid edits and the menu and
 * popup commands change directly, followed by a Reload of the grid. In traverse mode a second,
 * hidden grid is made for the computed results, and ShownTable() picks the table that status,
 * copying and writing work on. Opened keeps the table as it was filled, and reject() compares
 * against it before anything is thrown away. SaveAndClose() sorts, checks and trims the rows
 * before it accepts, so the caller can read the table after the dialog closes.
 */
#include "survey/ServeyListDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "core/MvkServey.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/ServeyEditDlg.h"
#include "survey/ServeyQuery1Dlg.h"
#include "survey/ServeyQueryDlg.h"
#include "survey/SurveyReportPrint.h"
#include "survey/SurveyTableSort.h"

namespace survey {

TServeyListDlg::TServeyListDlg(TTableMode TableMode, QWidget* Parent) : QDialog(Parent), Input(TableMode) {
  setWindowTitle(TableMode == TTableMode::List ? QStringLiteral("測点一覧表") : QStringLiteral("放射トラバース計算"));
  QFont DialogFont(QStringLiteral("ＭＳ Ｐゴシック"));
  setFont(DialogFont);
  resize(696, 305);
  setMaximumWidth(696);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  // The model works on the address of Input, so a change made to Input itself needs only a Reload
  // of the grid to show.
  Model = std::make_unique<TSurveyGridModel>(&Input, true);
  // A name's position is its kind number, 0 to 9; SetKindNames replaces the whole list in the same
  // order.
  Model->KindNames = {QStringLiteral("なし"), QStringLiteral("非表示"), QStringLiteral("現況点"), QStringLiteral("筆界点"),
                      QStringLiteral("引照点"), QStringLiteral("図上点"), QStringLiteral("三角点"), QStringLiteral("図根点"),
                      QStringLiteral("中心杭"), QStringLiteral("幅杭")};
  // Needs the layout installed above and the mode held by Input. The grid does not exist yet,
  // which is fine because the menu handlers look at Grid1 only when they run.
  BuildMenus(this);
  if (TableMode == TTableMode::Traverse) Layout->addWidget(BuildTraversePanel());
  Grid1 = new TSurveyGridView(this);
  Grid1->SetSurveyModel(Model.get());
  Layout->addWidget(Grid1, 1);
  if (TableMode == TTableMode::Traverse) {
    // No table is attached yet, as there are no results; the grid on this model stays hidden until
    // then.
    ResultsModel = std::make_unique<TSurveyGridModel>(nullptr, false);
    ResultsModel->KindNames = Model->KindNames;
    Grid2 = new TSurveyGridView(this);
    Grid2->SetSurveyModel(ResultsModel.get());
    Grid2->setColumnWidth(ColNumber, 24);
    Grid2->setSelectionMode(QAbstractItemView::NoSelection);
    Grid2->HideBlank = false;
    Grid2->hide();
    Layout->addWidget(Grid2, 1);
  }
  Status = new QLabel(this);
  Layout->addWidget(Status);
  connect(Grid1, &TSurveyGridView::MarksChanged, this, &TServeyListDlg::ShowStatus);
  connect(Grid1, &TSurveyGridView::PopupRequested, this, &TServeyListDlg::ShowPopup);
  if (TableMode == TTableMode::List) {
    // A left click on a column's title sorts the list by that column, as
    // the sort menu does.
    Grid1->horizontalHeader()->setSectionsClickable(true);
    connect(Grid1->horizontalHeader(), &QHeaderView::sectionPressed, this, &TServeyListDlg::SortRows);
  }
  if (TableMode == TTableMode::Traverse) {
    UpdateTraverseColumns();
    UpdateTraverseEnables();
  }
  ShowStatus();
  // A baseline for TableChanged even if LoadPoints is never called.
  Opened = Input;
}

TServeyListDlg::~TServeyListDlg() = default;

const TSurveyTable& TServeyListDlg::ShownTable() const {
  // ShowingResults() is true only when Computed holds a value, so the dereference needs no check
  // of its own.
  return ShowingResults() ? Computed->Results : Input;
}

void TServeyListDlg::SetKindNames(const std::array<std::string, 10>& Names) {
  QStringList List;
  for (const std::string& Name : Names) List << mvk::Cp932ToQString(Name);
  Model->KindNames = List;
  Grid1->Reload();
}

void TServeyListDlg::LoadPoints(const TSurveyPointList& Points) {
  Input.LoadPoints(Points);
  // Taken after the load, so the drawing's own points do not count as a change.
  Opened = Input;
  Grid1->Reload();
}

void TServeyListDlg::BuildMenus(QWidget* MenuHost) {
  auto* Bar = new QMenuBar(MenuHost);
  // The cast relies on the constructor having given the dialog a QVBoxLayout before this call.
  static_cast<QVBoxLayout*>(layout())->setMenuBar(Bar);
  const bool List = Mode() == TTableMode::List;
  if (List) {
    QMenu* File = Bar->addMenu(QStringLiteral("ファイル"));
    File->addAction(QStringLiteral("SIMA新規読込"), this, [this] { ReadSima(TSimaReadMode::New); });
    File->addAction(QStringLiteral("SIMA追加読込"), this, [this] { ReadSima(TSimaReadMode::Add); });
    File->addAction(QStringLiteral("SIMA上書読込"), this, [this] { ReadSima(TSimaReadMode::Overwrite); });
    File->addAction(QStringLiteral("SIMA保存"), this, &TServeyListDlg::WriteSima);
    File->addSeparator();
    File->addAction(QStringLiteral("ファイル保存"), this, &TServeyListDlg::WriteCsv);
    File->addAction(QStringLiteral("ファイル読込"), this, &TServeyListDlg::ReadCsv);
    File->addSeparator();
    File->addAction(QStringLiteral("印刷"), this, [this] { PrintReport(false); });
    File->addAction(QStringLiteral("印刷プレビュー"), this, [this] { PrintReport(true); });
  } else {
    QMenu* Book = Bar->addMenu(QStringLiteral("野帳データ"));
    Book->addAction(QStringLiteral("ファイル読込"), this, &TServeyListDlg::ReadFieldBook);
    FieldBookSaveAction = Book->addAction(QStringLiteral("ファイル保存"), this, [this] { WriteFieldBook(); });
  }
  QMenu* Edit = Bar->addMenu(QStringLiteral("編集"));
  // The traverse input keeps its rows in the order they were observed.
  QMenu* Sort = Edit->addMenu(QStringLiteral("並べ替え"));
  Sort->addAction(QStringLiteral("測点番号順"), this, [this] { SortRows(ColNumber); });
  Sort->addAction(QStringLiteral("測点名順"), this, [this] { SortRows(ColName); });
  Sort->addAction(QStringLiteral("測点種別順"), this, [this] { SortRows(ColKind); });
  Sort->setEnabled(List);
  Edit->addAction(QStringLiteral("コピー"), this, &TServeyListDlg::Copy);
  Edit->addAction(QStringLiteral("削除"), this, &TServeyListDlg::DeleteMarked);
  Edit->addAction(QStringLiteral("消去"), this, &TServeyListDlg::ClearMarked);
  Edit->addAction(QStringLiteral("全てを消去"), this, &TServeyListDlg::ClearAllRows);

  QMenu* View = Bar->addMenu(QStringLiteral("表示"));
  // An action group is exclusive by default: checking one item clears the other.
  auto* ViewGroup = new QActionGroup(View);
  QAction* Hide = View->addAction(QStringLiteral("空白行非表示"), this, [this] { SetHideBlankRows(true); });
  QAction* All = View->addAction(QStringLiteral("全行表示"), this, [this] { SetHideBlankRows(false); });
  for (QAction* A : {Hide, All}) {
    A->setCheckable(true);
    ViewGroup->addAction(A);
  }
  // Checking from code does not trigger the action, so its handler, which would use the grid not
  // yet made, does not run. The tick only shows a state and has to agree with the one the grid
  // starts in.
  Hide->setChecked(true);

  QMenu* Cursor = Bar->addMenu(QStringLiteral("ｶｰｿﾙ移動"));
  auto* CursorGroup = new QActionGroup(Cursor);
  QAction* Right = Cursor->addAction(QStringLiteral("右移動"), this, [this] { Grid1->MoveDown = false; });
  QAction* Down = Cursor->addAction(QStringLiteral("下移動"), this, [this] { Grid1->MoveDown = true; });
  for (QAction* A : {Right, Down}) {
    A->setCheckable(true);
    CursorGroup->addAction(A);
  }
  Right->setChecked(true);

  QMenu* Digits = Bar->addMenu(QStringLiteral("標高桁数"));
  const char* DigitItems[] = {"全て非表示", "全て１桁", "全て２桁", "全て３桁"};
  // Tag is the number of digits itself: 0 hides the heights and 3 gives three decimals.
  for (int Tag = 0; Tag < 4; ++Tag) {
    Digits->addAction(QString::fromUtf8(DigitItems[Tag]), this, [this, Tag] { SetAllDigits(Tag); });
  }
  SaveEndAction = Bar->addAction(QStringLiteral("保存終了"), this, &TServeyListDlg::SaveAndClose);
  Bar->addAction(QStringLiteral("取消終了"), this, &TServeyListDlg::reject);
}

void TServeyListDlg::ShowPopup(const QPoint& GlobalPos, int TableRow) {
  QMenu Popup(this);
  TSurveyTable& T = Input;
  // The row test comes before IsMarked, so a popup opened on the title row or outside the rows
  // never asks for a mark there. Clearing, deleting and attribute editing are offered only from a
  // marked row.
  const bool Marked = !ShowingResults() && TableRow >= 1 && T.IsMarked(TableRow);
  Popup.addAction(QStringLiteral("コピー"), this, &TServeyListDlg::Copy);
  QAction* PasteItem = Popup.addAction(QStringLiteral("貼り付け"), this, &TServeyListDlg::Paste);
  PasteItem->setEnabled(!QApplication::clipboard()->text().trimmed().isEmpty());
  Popup.addAction(QStringLiteral("消去"), this, &TServeyListDlg::ClearMarked)->setEnabled(Marked);
  Popup.addAction(QStringLiteral("削除"), this, &TServeyListDlg::DeleteMarked)->setEnabled(Marked);
  Popup.addAction(QStringLiteral("選択状態反転"), this, &TServeyListDlg::InvertMarks);
  if (!ShowingResults()) {
    Popup.addAction(QStringLiteral("点名選択ｸｴﾘ"), this, &TServeyListDlg::NameQuery);
    Popup.addAction(QStringLiteral("属性選択ｸｴﾘ"), this, &TServeyListDlg::AttributeQuery);
    Popup.addAction(QStringLiteral("属性編集"), this, [this, TableRow] { EditMarkedRows(TableRow); })->setEnabled(Marked);
  }
  // Blocks until the menu closes, so the local menu outlives the choice made in it.
  Popup.exec(GlobalPos);
}

// A title click of another column does nothing; the cursor stays in its
// cell, so no block rule runs and only what was typed is taken.
void TServeyListDlg::SortRows(int Col) {
  // The order counts: a sort that would change nothing leaves the editor alone, and otherwise the
  // typed text is taken into its cell before the rows move.
  if (!SortChangesRows(Input, Col) || !Grid1->FinishTyping()) return;
  SortSurveyRows(Input, Col);
  Grid1->Reload();
}

void TServeyListDlg::NameQuery() {
  TServeyQueryDlg Dlg(this);
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return;
  MarkRowsByName(Input, Dlg.Query());
  Grid1->Reload();
  // The marks were set in the table and not by the user in the grid, so the status line is
  // refreshed here.
  ShowStatus();
}

void TServeyListDlg::AttributeQuery() {
  // The query looks at cell values, so an open editor is finished first; if its value cannot be
  // taken, no query starts.
  if (!Grid1->FinishEditing()) return;
  TServeyQuery1Dlg Dlg(Model->KindNames.join(QLatin1Char(',')), this);
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return;
  MarkRowsByAttribute(Input, Dlg.Query());
  Grid1->Reload();
  ShowStatus();
}

// The dialog starts from the row the popup was opened on; a row whose
// attributes are no numbers cannot seed it.
void TServeyListDlg::EditMarkedRows(int Row) {
  if (!Grid1->FinishEditing()) return;
  // Read after the editor is finished, so a value just typed into this row is part of the seed.
  const std::optional<TRowAttributes> Seed = RowAttributes(Input, Row);
  if (!Seed) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("不正な数値です"));
    return;
  }
  // The edit dialog wants exactly ten names in CP932, while the model holds a list of any length:
  // names past the tenth are dropped and missing ones stay empty.
  std::array<std::string, 10> Kinds{};
  for (int i = 0; i < static_cast<int>(Kinds.size()) && i < Model->KindNames.size(); ++i) {
    Kinds[static_cast<std::size_t>(i)] = mvk::QStringToCp932(Model->KindNames[i]);
  }
  TServeyEditDlg Dlg(Kinds, this);
  // The seed's numbers are used as list indexes, the reverse of what Edit() does: mark 3 selects
  // the item "4".
  Dlg.PMarkCB->setCurrentIndex(Seed->Mark);
  Dlg.PSizeED->setText(mvk::Cp932ToQString(Seed->Size).trimmed());
  Dlg.SvTypeDB->setCurrentIndex(Seed->Kind);
  Dlg.KuiCB->setEditText(mvk::Cp932ToQString(Seed->Sign));
  Dlg.KetaCB->setCurrentIndex(Seed->Digits);
  // Seeding is no choice of the user's: nothing is ticked by it.
  for (QCheckBox* Box : {Dlg.PMarkCheck, Dlg.PSizeCheck, Dlg.SvTypeCheck, Dlg.KuiCheck, Dlg.KetaCheck}) {
    Box->setChecked(false);
  }
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return;
  // The qualifier is needed: the plain name would find this member function instead of the free
  // function that changes the table.
  survey::EditMarkedRows(Input, Dlg.Edit());
  Grid1->Reload();
}

void TServeyListDlg::PrintReport(bool Preview) {
  if (!Grid1->FinishEditing()) return;
  // Built after the editor is finished, so the report includes the value typed last.
  const TSurveyReportData Data = SurveyReportOf(Input, false);
  if (Preview) {
    PreviewSurveyReport(Data, Input.HasSelection, this);
  } else {
    PrintSurveyReport(Data, Input.HasSelection, this);
  }
}

void TServeyListDlg::ShowStatus() { Status->setText(mvk::Cp932ToQString(ShownTable().SelectionStatus())); }

void TServeyListDlg::ClearMarked() {
  Input.ClearMarkedRows();
  Grid1->Reload();
}

void TServeyListDlg::DeleteMarked() {
  Input.DeleteMarkedRows();
  Grid1->Reload();
}

void TServeyListDlg::ClearAllRows() {
  Input.ClearAll();
  Grid1->Reload();
}

void TServeyListDlg::InvertMarks() {
  Input.InvertMarks();
  Grid1->Reload();
}

void TServeyListDlg::SetAllDigits(int Digits) {
  Input.SetAllDigits(Digits);
  Grid1->Reload();
}

void TServeyListDlg::SetHideBlankRows(bool Hide) {
  Grid1->HideBlank = Hide;
  Grid1->Reload();
}

// Saves by accepting the dialog. In traverse mode only computed results can be saved, so from the
// input screen nothing happens, and the later steps for the input table serve the list. Each early
// return leaves the dialog open with its rows.
void TServeyListDlg::SaveAndClose() {
  if (Mode() == TTableMode::Traverse && !ShowingResults()) return;
  // The menu takes no focus from the grid: a value still in its editor
  // would otherwise be left out.
  if (!ShowingResults() && !Grid1->FinishEditing()) return;
  // The rows go back to their numbers before they become points.
  if (!ShowingResults()) SortSurveyRows(Input, ColNumber);
  // A named row that could make no point is the user's to finish, never
  // left out: its cell is named and the table stays open on it.
  if (!ShowingResults()) {
    // Looked for after the sort, as the cell it names must be a place in the new order; the Reload
    // shows that order before the cursor goes there.
    if (const auto Missing = Input.IncompleteCell()) {
      Grid1->Reload();
      mvk::Beep();
      mvk::ShowMessage(Missing->Message);
      Grid1->GoTo(Missing->Cell);
      Grid1->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  // The flag starts true, so the question comes only once something has cleared it. "No" goes on
  // without saving the field book, "Cancel" returns to the table.
  if (!FieldBookSaved) {
    const mvk::TModalResult Answer =
        mvk::Ui().MessageBox(QStringLiteral("トラバース入力データが保存されていません\r保存しますか"), QString(),
                             mvk::TMsgButtons::YesNoCancel, mvk::TMsgIcon::Warning);
    if (Answer == mvk::mrCancel) return;
    // A save that reports false, though the user said yes, keeps the table open so that the input
    // is not lost.
    if (Answer == mvk::mrYes && !WriteFieldBook()) return;
  }
  // Trims the table that ShownTable() returns, the one being saved.
  if (ShowingResults()) {
    Computed->Results.TrimIncompleteTail();
  } else {
    Input.TrimIncompleteTail();
  }
  accept();
}

// The traverse asks always, as its input is never the drawing's; the list
// asks only when closing would throw something away.
void TServeyListDlg::reject() {
  const bool Ask = Mode() == TTableMode::Traverse || TableChanged();
  // Only "Ignore" discards the data; any other answer keeps the table open.
  if (Ask && mvk::Ui().MessageBox(QStringLiteral("データは破棄されます　よろしいですか"), QString(),
                                  mvk::TMsgButtons::NoIgnore, mvk::TMsgIcon::Question) != mvk::mrIgnore) {
    return;
  }
  QDialog::reject();
}

void TServeyListDlg::keyPressEvent(QKeyEvent* Event) {
  // QDialog answers Esc with reject(), so the plain key is taken here and not passed on.
  if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
    Event->accept();
    return;
  }
  QDialog::keyPressEvent(Event);
}

// Compares what would be saved, not what is seen: the order on screen and rows without a name do
// not count.
bool TServeyListDlg::TableChanged() const {
  // An open editor counts at once, as its text is not in the table yet.
  if (Grid1->Typing()) return true;
  // Sorting a copy keeps the user's order on screen in case the closing is called off.
  TSurveyTable Now = Input;
  // Rows are compared by position, so a table sorted by name must go back to number order, or the
  // sort alone would look like a change.
  if (Now.SortCol != 0) SortSurveyRows(Now, ColNumber);
  const std::vector<int> Rows = Now.NamedRows(false);
  // Catches rows added, removed or moved: named rows 1, 2, 3 against 1, 3 differ before any cell
  // is read. Equal lists also make it right to compare the same row number in both tables below.
  if (Rows != Opened.NamedRows(false)) return true;
  for (const int Row : Rows) {
    for (int Col = ColName; Col <= ColDigits; ++Col) {
      if (Now.Cell(Col, Row) != Opened.Cell(Col, Row)) return true;
    }
  }
  return false;
}

}  // namespace survey
