#pragma once
// The survey point table dialog ("測点一覧表"), and in its second mode the
// input sheet of the radial traverse ("放射トラバース計算"). It edits a
// TSurveyTable through TSurveyGridView; every menu item is a public slot so
// that it can be driven without the menus.

#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "survey/RadialTraverse.h"
#include "survey/SimaFile.h"
#include "survey/SurveyGridView.h"

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;
class TMvkServey;

namespace survey {

class TServeyListDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TServeyListDlg(TTableMode Mode, QWidget* Parent = nullptr);
  ~TServeyListDlg() override;

  TTableMode Mode() const { return Input.Mode(); }
  // The path of the current drawing (SIMA and field book headers).
  QString DrawingFileName;
  // Where the file dialogs start.
  QString Folder;
  // The short date written into field books; empty: today's.
  std::string FieldBookDate;

  // List mode: the kind names and the drawing's points.
  void SetKindNames(const std::array<std::string, 10>& Names);
  void LoadPoints(const TSurveyPointList& Points);
  // Traverse mode: the station, its back sight (may be absent) and the
  // first free point number.
  void SetupTraverse(const TMvkServey& Station, const TMvkServey* BackSight, int NextFreeNumber);

  // The table being edited (the traverse input in traverse mode).
  TSurveyTable& Table() { return Input; }
  // What the grid shows: the input, or the traverse results once computed.
  const TSurveyTable& ShownTable() const;
  TSurveyGridView* Grid() const { return Grid1; }
  TSurveyGridView* ResultsGrid() const { return Grid2; }
  bool ShowingResults() const { return Computed.has_value() && ResultsShown; }
  const std::optional<TTraverseResult>& TraverseResult() const { return Computed; }
  QString FirstNumberText() const;
  bool NstSaved() const { return FieldBookSaved; }

  // Traverse panel values, as typed.
  void SetTraverseValues(const QString& Direction, const QString& InstrumentHeight, const QString& FirstNumber);

 public slots:
  void ReadSima(TSimaReadMode ReadMode);
  void WriteSima();
  void WriteCsv();
  void ReadCsv();
  void Copy();
  void Paste();
  bool WriteFieldBook();
  void ReadFieldBook();
  // "計算開始" / "入力画面": computes and shows the results, or goes back.
  void ToggleResults();
  void ClearMarked();
  void DeleteMarked();
  void ClearAllRows();
  void InvertMarks();
  void SetAllDigits(int Digits);
  void SetHideBlankRows(bool Hide);
  // "保存終了" and "取消終了". The close box closes as "取消終了" does;
  // leaving the table so throws away what was typed or read into it, which
  // the user is asked about first.
  void SaveAndClose();
  void reject() override;
  // "印刷" (through the print dialog) and "印刷プレビュー" of the point list.
  void PrintReport(bool Preview);

 protected:
  // Esc leaves a cell's editor (the grid's own key) and does nothing else:
  // the table closes by its two menu items or its close box only, so that
  // "Esc, Esc" out of a cell keeps the rows typed.
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // Whether the rows the drawing would take differ from those the table
  // opened with, or a value is being typed.
  bool TableChanged() const;
  void BuildMenus(QWidget* MenuHost);
  QWidget* BuildTraversePanel();
  void ShowPopup(const QPoint& GlobalPos, int TableRow);
  void ShowStatus();
  // "並べ替え" and the popup's "点名選択ｸｴﾘ" over the table's rows.
  void SortRows(int Col);
  void NameQuery();
  // The popup's "属性選択ｸｴﾘ" and "属性編集" (seeded from Row).
  void AttributeQuery();
  void EditMarkedRows(int Row);
  void AfterRead(const TReadResult& Result);
  // The rows a write or copy takes; empty when the user cancelled.
  std::optional<std::vector<int>> ChooseRows(const char* Utf8Question, bool* MarkedOnly = nullptr);
  // The save dialog of one format: its filter and its own default extension.
  QString AskSavePath(const QString& Caption, const QString& Filter, const QString& Suffix);
  QString AskOpenPath(const QString& Filter);
  void ApplyTraverseOptions();
  void UpdateTraverseEnables();
  void UpdateTraverseColumns();
  void FirstNumberLeft();
  void InstrumentHeightEntered();

  TSurveyTable Input;
  TSurveyTable Opened;  // the table as the drawing filled it
  std::unique_ptr<TSurveyGridModel> Model;
  std::unique_ptr<TSurveyGridModel> ResultsModel;
  TSurveyGridView* Grid1 = nullptr;
  TSurveyGridView* Grid2 = nullptr;  // the traverse results, read-only
  QLabel* Status = nullptr;
  std::optional<TTraverseResult> Computed;
  bool ResultsShown = false;
  bool FieldBookSaved = true;
  TTraverseStation Station;
  std::string StationName, BackSightName;
  double BackSightDistance = 0;
  // Traverse panel.
  QWidget* TraversePanel = nullptr;
  QLabel* StationLabel = nullptr;
  QLabel* BackSightLabel = nullptr;
  QLineEdit* DirectionEdit = nullptr;
  QLineEdit* InstrumentEdit = nullptr;
  QComboBox* VerticalCombo = nullptr;
  QComboBox* DistanceCombo = nullptr;
  QCheckBox* HeightsCheck = nullptr;
  QCheckBox* AttributesCheck = nullptr;
  QLineEdit* FirstNumberEdit = nullptr;
  QPushButton* ComputeButton = nullptr;
  QAction* SaveEndAction = nullptr;
  QAction* FieldBookSaveAction = nullptr;
};

}  // namespace survey
