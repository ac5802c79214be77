#pragma once
// The result-table window ("測定結果一覧表"): one string grid that shows a
// table to read, copy to the clipboard or write into the drawing. Tag says
// which table it holds; -1 is the user's own simple table, which the user
// types into and shapes through the "書式" menu and the grid's popup.
// Writing into the drawing is the caller's: "図面に書込み" only closes the
// window with Accepted, and the caller then pastes the grid.

#include <QDialog>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/MvkTypes.h"
#include "survey/ParcelAreaTable.h"
#include "survey/SurveyReport.h"
#include "survey/SurveyResultTables.h"

class QMenu;
class QKeyEvent;
class QMenuBar;
class QShowEvent;
class TMvkStringGrid;

namespace survey {

class TSurveyGridDlg : public QDialog {
  Q_OBJECT

 public:
  // The largest simple table "行・列数" accepts: a table wider or longer
  // than this is a typing slip, not a table to paste into a drawing.
  static constexpr int MaxSimpleTableCols = 100;
  static constexpr int MaxSimpleTableRows = 1000;

  explicit TSurveyGridDlg(QWidget* Parent = nullptr);
  ~TSurveyGridDlg() override;

  // -1 the simple table; 0..7 the result tables (set before showing).
  int Tag = 0;
  TMvkStringGrid* SurveyGrid = nullptr;
  // The origin the coordinate tables add to their values.
  Extended OffsetX = 0;
  Extended OffsetY = 0;
  // A cell was edited by the user since the last time it was taken.
  uint8_t Edited = 0;
  // Whether the grid lets a cell be chosen.
  uint8_t CellsSelectable = 1;

  // Turns the window into an empty simple table of Size.x() columns and
  // Size.y() rows (the fixed heading row and column come on top).
  void SetupSimpleTable(QPoint Size);

  // Turns the window into the parcel area table (Tag 7): no fixed cells,
  // the cells of Table, its labels and header centred, the cursor held.
  void FillParcelAreaTable(const TParcelAreaTable& Table);

  // Shows a measurement result table (Tags 0 to 4, Tag set by the caller):
  // its heading row and number column fixed, the cells read-only.
  void FillResultTable(const TResultTable& Table);
  // Shows a sun-shadow table: Tag 5 the calculation conditions, Tag 6 the
  // shadow times at points. Rows as given (row 0 the heading row), the
  // caption, widths and window size those of the tag.
  void FillShadowTable(int ShadowTag, const std::vector<std::vector<QString>>& Rows);
  // Rebuilds the table for a new origin (tables 1 and 2, whose origin row
  // the user may type into); unset for the other tables.
  std::function<TResultTable(Extended OffsetX, Extended OffsetY)> Refill;
  // Reads the typed origin row into the offsets and fills the table again;
  // false, with a message and the table as it was, for a text that is no
  // number.
  bool TakeOrigin();
  // The inverse traverse table (Tag 3) as the report prints it.
  TSurveyReportData ReportData() const;
  // "印刷" (Preview false) and "印刷プレビュー" of the inverse traverse table.
  void PrintTable(bool Preview);

  // "行・列数": asks for the simple table's column and row counts.
  void AskTableSize();
  // "左詰め", "中央揃え", "右詰め": the marked cells, or else the current
  // cell, take Alignment (caLeft, caCenter, caRight of the grid).
  void AlignCells(uint8_t Alignment);
  // "図面に書込み": closes the window with OK for the caller to paste it.
  void WriteIntoDrawing();
  // "ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ".
  void CopyToClipboard();
  // What the copy puts on the clipboard: one CR LF line per grid row.
  QString ClipboardText() const;

  QMenuBar* MainMenu() const { return MainMenu1; }
  QMenu* PopupMenu() const { return PopupMenu1; }

  // Closing without "図面に書込み" (the close box): a simple table with
  // typed cells asks first, as the point table does, since its cells are
  // gone with the window.
  void reject() override;

 protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // In the simple table Esc leaves a cell's editor and nothing more; the
  // result tables, which hold nothing typed, close on it.
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  QMenuBar* MainMenu1 = nullptr;
  QMenu* PrintMenu = nullptr;
  QMenu* FormatMenu = nullptr;
  QMenu* PopupMenu1 = nullptr;

  // Applies the counts typed into the size dialog; false, with the grid
  // unchanged, when they are no usable counts.
  bool ApplyTableSize(const QString& ColsText, const QString& RowsText);
  void BuildMainMenu();
  void BuildPopupMenu();
  // The size-and-alignment items both menus share.
  void AddFormatItems(QMenu& Menu);
  // Shows the menus the current Tag has.
  void ShowMenusForTag();
  // The window at a client area of Width x Height below the menu bar.
  void SetFixedClientSize(int Width, int Height);
  // Gives every cell without an item its empty cell (headings in the fixed
  // ones), so that new rows and columns look and behave as the old ones.
  void FillMissingCells();
  // Tables 1 and 2: the origin cells are typed into, and leaving them
  // (or Enter) takes the typed origin.
  void OriginCellChanged(int Row, int Col, int PreviousRow, int PreviousCol);
  bool OriginCell(int Row, int Col) const { return (Tag == 1 || Tag == 2) && Row == 1 && (Col == 1 || Col == 2); }
  // The simple table holds a typed cell, or a cell is being typed into.
  bool HoldsTypedCells() const;
  bool Refilling = false;
};

}  // namespace survey
