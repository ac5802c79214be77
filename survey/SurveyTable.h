#pragma once
// The survey point table as data: rows of twelve CP932 texts, row n holding
// survey point n (row 0 is the title row), with the rules by which the table
// checks, completes and numbers what the user types, marks rows, and
// deletes or empties them. The dialog (SurveyTableDlg) is a thin view over
// it; the file formats read into and write from it. Messages and beeps go
// through mvk::Ui().

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/MvkCanvasBase.h"

namespace survey {

enum TSurveyColumn : int {
  ColNumber = 0,
  ColName,
  ColX,       // traverse input: horizontal angle (D.MMSS)
  ColY,       // traverse input: distance
  ColHeight,  // traverse input: vertical angle (D.MMSS)
  ColMark,
  ColSize,
  ColKind,
  ColSign,
  ColMemo,    // traverse input: pole (target) height
  ColDigits,
  ColRowMark,  // "_" when the row is marked
  ColumnCount
};

enum class TTableMode { List, Traverse };

// The traverse panel's options that decide how input cells are checked and
// where Enter moves.
struct TTraverseInputOptions {
  bool ZenithZero = true;     // vertical angles from the zenith ("天頂＝０")
  bool SlopeDistance = true;  // "斜距離"; else horizontal distances
  bool HeightsChecked = true; // "標高計算"
  bool Attributes = true;     // "測点属性入力"
  // The elevation check box is enabled only for slope distances.
  bool HeightsOn() const { return SlopeDistance && HeightsChecked; }
};

using TRow = std::array<std::string, ColumnCount>;

struct TCellPos {
  int Col = 0;
  int Row = 0;
};

// How a data row shows while blank rows are hidden.
enum class TRowShow { Normal, Thin, Hidden };

// The values of a named row, as the survey point entities keep them.
struct TSurveyRowValues {
  int32_t Number = 0;
  std::string Name, Sign, Memo;  // CP932
  double X = 0, Y = 0;
  float Height = 0;
  uint8_t Mark = 3, SizeTenths = 12, Kind = 0, Digits = 2;
};

class TSurveyTable {
 public:
  static constexpr int InitialRows = 11;

  explicit TSurveyTable(TTableMode Mode = TTableMode::List);

  TTableMode Mode() const { return TableMode; }
  TTraverseInputOptions Traverse;
  int KindCount = 10;  // items of the kind list
  int SortCol = 0;     // 0: point-number order
  bool HasSelection = false;

  int RowCount() const { return static_cast<int>(Rows.size()); }
  // Between the title row alone and the highest point number.
  void SetRowCount(int Count);
  // Grows the table so that ROW exists.
  void EnsureRow(int Row);
  const std::string& Cell(int Col, int Row) const;
  void SetCell(int Col, int Row, std::string Text);
  const TRow& RowAt(int Row) const { return Rows.at(static_cast<std::size_t>(Row)); }
  void SetRowAt(int Row, const TRow& Cells) { Rows.at(static_cast<std::size_t>(Row)) = Cells; }
  // Rows 1.. rearranged: row i + 1 takes what row Order[i] held, its
  // drawing point along.
  void ReorderRows(const std::vector<int>& Order);
  // Where the drawing's points went: entry n is the row (so the number)
  // that now holds the values point n was loaded with, 0 when "削除" took
  // them out; a point whose values stayed, or that the table did not
  // load, keeps its number. OldCount entries.
  std::vector<int32_t> Renumbering(int OldCount) const;
  bool HasName(int Row) const { return !Cell(ColName, Row).empty(); }
  bool HasX(int Row) const { return Row == 0 || !Cell(ColX, Row).empty(); }
  bool IsMarked(int Row) const { return !Cell(ColRowMark, Row).empty(); }
  // The CP932 column titles of the table's mode.
  static std::array<std::string, ColumnCount> Titles(TTableMode Mode);

  // Filling from the drawing: row ROW from POINT (or only its number when
  // there is none), and every row from a survey point list.
  void SetRow(int Row, const TMvkServey* Point);
  void LoadPoints(const TSurveyPointList& Points);
  // The values of a named, complete row; empty when the row lacks a name,
  // X or Y or holds a text that is not a number of its column.
  std::optional<TSurveyRowValues> RowValues(int Row) const;

  // Typing. A changed editor text VALUE in (COL, ROW); OLDTEXT is the text
  // the cell had when its editor opened.
  enum class TEdit { Accepted, NeedName, Refused };
  TEdit EditChanged(int Col, int Row, const std::string& Value, const std::string& OldText);
  // The name proposed for an empty row below a named one: the last
  // character of the row above read as a number, plus one (P9 gives P10).
  std::string ProposedName(int Row) const;
  // Checks and completes (COL, ROW) before the cursor leaves it; the rows
  // BLOCKTOP..BLOCKBOTTOM are the selected block (one row: both ROW).
  // False keeps the cursor in the cell.
  bool CheckCell(int Col, int Row, bool Required, int BlockTop, int BlockBottom);
  bool CheckCell(int Col, int Row, bool Required) { return CheckCell(Col, Row, Required, Row, Row); }
  // Where Enter moves from (COL, ROW); adds a row below the last one when
  // the move needs it.
  TCellPos NextCellOnEnter(TCellPos From, bool MoveDown);

  // Row marks.
  int SelCount() const { return Selected; }
  void ToggleMark(int Row);
  // Shift-click: marks the rows after FROM up to TO that have an X.
  void MarkRange(int From, int To);
  void InvertMarks();
  void ClearMarks();
  // "現在の選択測点データ数：" and the count.
  std::string SelectionStatus() const;

  // Row operations of the menus.
  void ClearMarkedRows();   // "消去": columns 1 to 11 emptied, numbers stay
  void DeleteMarkedRows();  // "削除": later rows move up over marked ones
  void ClearAll();          // "全てを消去"
  void ClearForNewRead();   // empties every row before a new file is read
  void SetAllDigits(int Digits);
  // Every row from 1 to the last gets its number.
  void NumberAllRows();
  // Drops the incomplete rows (no name, X or Y) at the end.
  void TrimIncompleteTail();
  // The first cell of a named row that keeps the row from becoming a
  // point (an X or Y empty, or a coordinate or elevation that cannot be
  // read), with the message that names its row and column; none when every
  // named row makes a point.
  struct TIncompleteCell {
    TCellPos Cell;
    QString Message;
  };
  std::optional<TIncompleteCell> IncompleteCell() const;
  // The named rows in table order, the marked ones only when MARKEDONLY.
  std::vector<int> NamedRows(bool MarkedOnly) const;
  // How each row shows with blank rows hidden; empty while the table has
  // fewer than 12 rows (nothing is hidden then).
  std::vector<TRowShow> BlankRowShows() const;

 private:
  bool CheckNumberCell(int Col, int Row, bool Required);
  bool CheckAngleCell(int Col, int Row, Extended Value);
  bool CheckSizeCell(int Row, int BlockTop, int BlockBottom);
  bool CheckPoleCell(int Row, int BlockTop, int BlockBottom);
  void FillFromAbove(int Col, int Row, const char* FirstRowDefault);
  void FillBlock(int Col, int BlockTop, int BlockBottom, const char* EmptyDefault);
  void RecountSelection();

  void ResizeRows(std::size_t Count);

  TTableMode TableMode;
  std::vector<TRow> Rows;
  // Per row, the number of the drawing's point its values were loaded
  // from (0: none); they move with the values.
  std::vector<int32_t> Origins;
  // The drawing's points whose values "削除" took out.
  std::vector<int32_t> Deleted;
  int Selected = 0;
};

// The drag-select timer's interval in milliseconds while the pointer is Y
// pixels into the title row or into the status bar; never below 8 ms, so
// the timer neither stops nor runs without pause.
int TitleRowDragInterval(int Y);
int StatusBarDragInterval(int Y);

}  // namespace survey
