/*
 * Keeps the survey point table as rows of texts and applies the rules for typing, leaving a cell,
 * marking and deleting. EditChanged judges each changed text, CheckCell completes and formats the
 * cell when the cursor leaves it, and NextCellOnEnter picks the next cell. RowValues and
 * IncompleteCell later turn the texts into numbers or name the cell that prevents it. Two states
 * run beside the texts: Selected counts the marked rows, and Origins remembers which drawing point
 * each row was loaded from. Code that moves or resizes rows directly has to keep both in step,
 * since Renumbering is built from Origins and the list of deleted points.
 */
#include "survey/SurveyTable.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "core/MvkServey.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

// Cell returns a reference, so a position outside the table needs an object that outlives the
// call.
const std::string Empty;

void Say(const char* Utf8) { mvk::ShowMessage(QString::fromUtf8(Utf8)); }
void BeepAndSay(const char* Utf8) {
  mvk::Beep();
  Say(Utf8);
}

// Cutting at single bytes is possible because neither the comma nor the blank can be a CP932 trail
// byte, which starts at 0x40. The loop runs one step past the text so that the last title is
// stored too. The lists name eleven columns, so the twelfth, the row mark, keeps an empty title.
std::array<std::string, ColumnCount> SplitTitles(const char* Utf8CommaText) {
  std::array<std::string, ColumnCount> Titles;
  const std::string Text = mvk::Utf8ToCp932(Utf8CommaText);
  std::size_t Col = 0, Start = 0;
  for (std::size_t I = 0; I <= Text.size() && Col < Titles.size(); ++I) {
    if (I < Text.size() && Text[I] != ',') continue;
    std::string Title;
    // The titles keep their full-width blanks and lose the ASCII ones.
    for (std::size_t K = Start; K < I; ++K) {
      if (Text[K] != ' ') Title += Text[K];
    }
    Titles[Col++] = Title;
    Start = I + 1;
  }
  return Titles;
}

// True also means that the text parses, so callers may dereference ParseInt of the same text
// afterwards.
bool IntInRange(const std::string& Text, int Low, int High) {
  const auto V = ParseInt(Text);
  return V && *V >= Low && *V <= High;
}

// Names, signs and memos go unquoted into comma- and tab-separated files.
bool HasSeparator(const std::string& Text) { return Text.find_first_of(",\t") != std::string::npos; }

std::string LabelText(const TMvkServey& Point, std::size_t Index) {
  const TMvkText* Label = Point.Labels[Index].get();
  return Label ? Label->Text : std::string();
}

}  // namespace

TSurveyTable::TSurveyTable(TTableMode Mode) : TableMode(Mode), Rows(InitialRows), Origins(InitialRows, 0) {
  Rows[0] = Titles(Mode);
}

std::array<std::string, ColumnCount> TSurveyTable::Titles(TTableMode Mode) {
  return SplitTitles(Mode == TTableMode::List
                         ? "  No.,測点名,　Ｘ座標,　Ｙ座標,　標高,マーク,ｻｲｽﾞ,測点種別,　標　識,　備　考,標高桁"
                         : " No.,測点名,測定水平角,測定距離,測定鉛直角,マーク,ｻｲｽﾞ,測点種別,　標　識,ﾎﾟｰﾙ高,標高桁");
}

// The lower limit of 1 keeps the title row. Rows cut off may have been marked, hence the recount.
void TSurveyTable::SetRowCount(int Count) {
  ResizeRows(static_cast<std::size_t>(std::clamp(Count, 1, MaxPointNumber + 1)));
  RecountSelection();
}

// Rows and Origins must have the same length, since both are indexed by the row number.
void TSurveyTable::ResizeRows(std::size_t Count) {
  Rows.resize(Count);
  Origins.resize(Count, 0);
}

// The new order is built in copies, so a source row is still intact when its turn comes. With
// Order {3, 1}, row 1 takes old row 3 and row 2 takes old row 1. Rows that Order leaves out are
// dropped, and blank rows fill the table up to its former length. An entry outside the table makes
// at() throw.
void TSurveyTable::ReorderRows(const std::vector<int>& Order) {
  std::vector<TRow> NewRows{Rows[0]};
  std::vector<int32_t> NewOrigins{0};
  for (const int From : Order) {
    NewRows.push_back(Rows.at(static_cast<std::size_t>(From)));
    NewOrigins.push_back(Origins.at(static_cast<std::size_t>(From)));
  }
  NewRows.resize(Rows.size());
  NewOrigins.resize(Rows.size(), 0);
  Rows = std::move(NewRows);
  Origins = std::move(NewOrigins);
}

// Each number first maps to itself, then deleted points go to 0, and finally the rows enter their
// present places. The rows come last so that a point deleted and then loaded again counts as
// present. With points 1 to 4 loaded, point 2 deleted and OldCount 5, the result is 0, 1, 0, 2, 3.
// Origin 0 stands for no point and is skipped.
std::vector<int32_t> TSurveyTable::Renumbering(int OldCount) const {
  std::vector<int32_t> Result(static_cast<std::size_t>(std::max(OldCount, 0)));
  for (std::size_t N = 0; N < Result.size(); ++N) Result[N] = static_cast<int32_t>(N);
  const auto Set = [&Result](int32_t Old, int32_t New) {
    if (Old > 0 && static_cast<std::size_t>(Old) < Result.size()) Result[static_cast<std::size_t>(Old)] = New;
  };
  for (const int32_t Old : Deleted) Set(Old, 0);
  for (int Row = 1; Row < RowCount(); ++Row) Set(Origins[static_cast<std::size_t>(Row)], Row);
  return Result;
}

void TSurveyTable::EnsureRow(int Row) {
  if (Row >= RowCount()) SetRowCount(Row + 1);
}

const std::string& TSurveyTable::Cell(int Col, int Row) const {
  if (Row < 0 || Row >= RowCount() || Col < 0 || Col >= ColumnCount) return Empty;
  return Rows[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Col)];
}

void TSurveyTable::SetCell(int Col, int Row, std::string Text) {
  if (Row < 0 || Row >= RowCount() || Col < 0 || Col >= ColumnCount) return;
  std::string& Target = Rows[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Col)];
  // Only a change between empty and filled alters the count: setting a mark adds 1, clearing it
  // subtracts 1, and writing a mark over a mark adds 0. Code that writes to Rows directly must
  // call RecountSelection instead.
  if (Col == ColRowMark) Selected += (Text.empty() ? 0 : 1) - (Target.empty() ? 0 : 1);
  Target = std::move(Text);
}

void TSurveyTable::SetRow(int Row, const TMvkServey* Point) {
  // Row must not exceed MaxPointNumber, because the table grows no further and Origins is indexed
  // below without a check; LoadPoints caps its count for this.
  EnsureRow(Row);
  if (Point) {
    SetCell(ColName, Row, LabelText(*Point, 1));
    SetCell(ColX, Row, Format("%11.3f", Point->SurveyX));
    SetCell(ColY, Row, Format("%11.3f", Point->SurveyY));
    SetCell(ColHeight, Row, Format("%8.3f", Point->Elevation));
    SetCell(ColMark, Row, std::to_string(Point->Symbol));
    SetCell(ColSize, Row, Format("%3.1f", Point->SymbolSize / 10.0));
    SetCell(ColKind, Row, std::to_string(Point->PointKind));
    SetCell(ColSign, Row, LabelText(*Point, 3));
    SetCell(ColMemo, Row, Point->Name);
    const TMvkText* Third = Point->Labels[2].get();
    SetCell(ColDigits, Row, std::to_string(Third ? Third->LineType : 0));
  }
  // Without a point the other cells keep their texts, but the row no longer counts as loaded from
  // the drawing.
  Origins[static_cast<std::size_t>(Row)] = Point ? Row : 0;
  SetCell(ColNumber, Row, FormatInt("%4lld", Row));
}

void TSurveyTable::LoadPoints(const TSurveyPointList& Points) {
  // List entry n goes to row n, and entry 0 is passed over because row 0 holds the titles. A list
  // with no entry beyond 0 leaves the table as it is.
  const int Count = static_cast<int>(std::min<std::size_t>(Points.size(), MaxPointNumber + 1));
  if (Count > 1) SetRowCount(Count);
  for (int Row = 1; Row < Count; ++Row) SetRow(Row, Points[static_cast<std::size_t>(Row)].get());
}

std::optional<TSurveyRowValues> TSurveyTable::RowValues(int Row) const {
  if (Row < 1 || Row >= RowCount() || !HasName(Row)) return std::nullopt;
  TSurveyRowValues V;
  const auto X = ParseNumber(Cell(ColX, Row));
  const auto Y = ParseNumber(Cell(ColY, Row));
  // A height that cannot be read counts as 0 here, whereas X and Y must be readable.
  // IncompleteCell is the one that reports such a height.
  const double Height = ParseNumber(Cell(ColHeight, Row)).value_or(0);
  if (!X || !Y || !CoordinateInRange(*X) || !CoordinateInRange(*Y) || !ElevationInRange(Height)) return std::nullopt;
  V.Number = Row;
  V.Name = Cell(ColName, Row);
  V.X = *X;
  V.Y = *Y;
  V.Height = static_cast<float>(Height);
  // From here on a bad attribute does not reject the row: the field keeps its default, which is
  // mark 3, size 12 tenths, kind 0 and 2 digits.
  if (IntInRange(Cell(ColMark, Row), 0, 12)) V.Mark = static_cast<uint8_t>(*ParseInt(Cell(ColMark, Row)));
  if (const auto Size = ParseNumber(Cell(ColSize, Row))) {
    if (const auto Checked = CheckMarkSize(*Size)) V.SizeTenths = static_cast<uint8_t>(std::lround(*Checked * 10));
  }
  if (IntInRange(Cell(ColKind, Row), 0, 9)) V.Kind = static_cast<uint8_t>(*ParseInt(Cell(ColKind, Row)));
  if (IntInRange(Cell(ColDigits, Row), 0, 3)) V.Digits = static_cast<uint8_t>(*ParseInt(Cell(ColDigits, Row)));
  V.Sign = Cell(ColSign, Row);
  V.Memo = Cell(ColMemo, Row);
  return V;
}

// --- typing -----------------------------------------------------------------

TSurveyTable::TEdit TSurveyTable::EditChanged(int Col, int Row, const std::string& Value,
                                              const std::string& OldText) {
  // Every column after the name needs a named row. The cell is emptied rather than given back
  // OldText.
  if (Col > ColName && !HasName(Row) && !Value.empty()) {
    BeepAndSay("先に測点名を入れておいてください。");
    SetCell(Col, Row, std::string());
    return TEdit::NeedName;
  }
  if (!Value.empty()) {
    // The final 3 is the limit for the elevation digits; for the remaining columns High is not
    // used.
    const int High = Col == ColMark ? 12 : Col == ColKind ? KindCount - 1 : 3;
    if ((Col == ColMark || Col == ColKind || Col == ColDigits)) {
      if (!ParseInt(Value)) {
        BeepAndSay("入力値が不正です");
        SetCell(Col, Row, OldText);
        return TEdit::Refused;
      }
      if (!IntInRange(Value, 0, High)) {
        Say("範囲外の数値です");
        SetCell(Col, Row, OldText);
        return TEdit::Refused;
      }
    }
    // In traverse mode the memo column holds the pole height, which CheckPoleCell checks as a
    // number when the cursor leaves the cell.
    const bool FreeText = Col == ColName || Col == ColSign || (Col == ColMemo && TableMode == TTableMode::List);
    if (FreeText && HasSeparator(Value)) {
      BeepAndSay("測点名・標識・備考には「,」とタブを使えません");
      SetCell(Col, Row, OldText);
      return TEdit::Refused;
    }
    // Typing a name numbers its row while the table is in point-number order. If the row above has
    // no number yet, all rows from 1 down are numbered: a name typed in row 5 below an unnumbered
    // row 4 fills 1 to 5.
    if (Col == ColName && SortCol == 0) {
      if (Row == 1 || !Cell(ColNumber, Row - 1).empty()) {
        SetCell(ColNumber, Row, FormatInt("%4lld", Row));
      } else {
        for (int R = 1; R <= Row; ++R) SetCell(ColNumber, R, FormatInt("%4lld", R));
      }
    }
  }
  // An empty Value reaches this line without any check, so a cell can be cleared even in a row
  // without a name.
  SetCell(Col, Row, Value);
  return TEdit::Accepted;
}

std::string TSurveyTable::ProposedName(int Row) const {
  // The first row and rows already named get their own text back, so nothing is proposed over an
  // existing name.
  if (Row <= 1 || HasName(Row)) return Cell(ColName, Row);
  const std::string& Above = Cell(ColName, Row - 1);
  if (Above.empty()) return std::string();
  const char Last = Above.back();
  if (Last < '0' || Last > '9') return std::string();
  // A digit byte could be the second byte of nothing in CP932 (trail bytes
  // start at 0x40), so the last byte is a character of its own.
  return Above.substr(0, Above.size() - 1) + std::to_string(Last - '0' + 1);
}

bool TSurveyTable::CheckNumberCell(int Col, int Row, bool Required) {
  const std::string& Text = Cell(Col, Row);
  if (Text.empty()) {
    // An empty height becomes zero whether or not the cell is required; only X and Y can fail for
    // being empty.
    if (Col == ColHeight) {
      SetCell(Col, Row, "   0.000");
      return true;
    }
    if (Required) BeepAndSay("この値は必須です");
    return !Required;
  }
  const auto Value = ParseTypedNumber(Text);
  if (!Value) {
    BeepAndSay("入力値が不正です");
    return false;
  }
  // List mode holds coordinates and checks their range. In traverse mode Y is a distance and is
  // only formatted, while X and the height are angles and go to CheckAngleCell.
  if (TableMode == TTableMode::List) {
    if (!(Col == ColHeight ? ElevationInRange(*Value) : CoordinateInRange(*Value))) {
      BeepAndSay(OutOfRangeMessage);
      return false;
    }
    SetCell(Col, Row, Format(Col == ColHeight ? "%8.3f" : "%11.3f", *Value));
  } else if (Col == ColY) {
    SetCell(Col, Row, Format("%7.3f", *Value));
  } else if (!CheckAngleCell(Col, Row, *Value)) {
    return false;
  }
  // A valid X or Y in a named row also writes the row's number, and a valid X sets the elevation
  // digits to 2.
  if (Col != ColHeight && HasName(Row)) {
    SetCell(ColNumber, Row, FormatInt("%4lld", Row));
    if (Col == ColX) SetCell(ColDigits, Row, "2");
  }
  return true;
}

bool TSurveyTable::CheckAngleCell(int Col, int Row, Extended Value) {
  // Horizontal angles and angles from the zenith may not be negative. With ZenithZero off, the
  // vertical angle is measured from the horizontal and may run from -90 to 90.
  bool InRange = Value >= 0;
  if (Col == ColHeight && !Traverse.ZenithZero) InRange = std::fabs(Value) <= 90;
  if (!InRange || !DmsToDegrees(Value)) {
    BeepAndSay("不正な角度値です");
    return false;
  }
  // Four decimals hold the minutes and seconds of D.MMSS, so 45.3015 for 45°30'15" keeps all its
  // digits.
  SetCell(Col, Row, Format("%9.4f", static_cast<double>(Value)));
  return true;
}

void TSurveyTable::FillFromAbove(int Col, int Row, const char* FirstRowDefault) {
  if (!Cell(Col, Row).empty()) return;
  // Row 1 takes the default because the row above it holds the titles. A null default leaves the
  // cell empty.
  if (Row == 1) {
    if (FirstRowDefault) SetCell(Col, Row, FirstRowDefault);
  } else {
    SetCell(Col, Row, Cell(Col, Row - 1));
  }
}

void TSurveyTable::FillBlock(int Col, int BlockTop, int BlockBottom, const char* EmptyDefault) {
  // The top cell decides for the filled cells, while empty ones take the default. A block of marks
  // 5, empty, 7 with default 3 becomes 5, 3, 5.
  const std::string Current = Cell(Col, BlockTop);
  for (int R = BlockTop; R <= BlockBottom; ++R) {
    SetCell(Col, R, Cell(Col, R).empty() ? std::string(EmptyDefault) : Current);
  }
}

bool TSurveyTable::CheckSizeCell(int Row, int BlockTop, int BlockBottom) {
  const bool Block = BlockBottom > BlockTop;
  const std::string Current = Cell(ColSize, Row);
  // A single empty cell copies the size above, or 1.2 in row 1. In a block an empty cell is not an
  // error either: Text stays empty and the loop below writes 1.2 everywhere.
  if (!Block && Current.empty()) {
    FillFromAbove(ColSize, Row, "1.2");
    return true;
  }
  std::string Text;
  if (!Current.empty()) {
    const auto Value = ParseTypedNumber(Current);
    if (!Value) {
      BeepAndSay("入力値が不正です");
      return false;
    }
    const auto Size = CheckMarkSize(*Value);
    if (!Size) {
      BeepAndSay("範囲外の数値です");
      return false;
    }
    Text = Format("%3.1f", *Size);
  }
  if (!Block) {
    SetCell(ColSize, Row, Text);
    return true;
  }
  for (int R = BlockTop; R <= BlockBottom; ++R) {
    // With 2.0 under the cursor, a block of 2.0, empty, 0.8 becomes 2.0, 1.2, 2.0.
    SetCell(ColSize, R, Cell(ColSize, R).empty() || Text.empty() ? std::string("1.2") : Text);
  }
  return true;
}

bool TSurveyTable::CheckPoleCell(int Row, int BlockTop, int BlockBottom) {
  FillFromAbove(ColMemo, Row, "0.000");
  // An empty pole height above reads as no height, as in field books.
  const std::string Text = Cell(ColMemo, Row).empty() ? std::string("0") : Cell(ColMemo, Row);
  const auto Value = ParseTypedNumber(Text);
  if (!Value) {
    BeepAndSay("入力値が不正です");
    return false;
  }
  // The whole block gets the height of the cursor's row, filled cells included, so 1.5 is written
  // as 1.500 to each.
  const std::string Formatted = Format("%5.3f", *Value);
  for (int R = BlockTop; R <= BlockBottom; ++R) SetCell(ColMemo, R, Formatted);
  // The cursor's row may lie outside the block, so it is written separately.
  SetCell(ColMemo, Row, Formatted);
  return true;
}

bool TSurveyTable::CheckCell(int Col, int Row, bool Required, int BlockTop, int BlockBottom) {
  // This return must come before the clamps: it guarantees at least one data row, and std::clamp
  // is undefined when its upper limit is below the lower one.
  if (Row < 1 || Row >= RowCount()) return true;
  BlockTop = std::clamp(BlockTop, 1, RowCount() - 1);
  // A block whose bottom lies above its top shrinks to one row, and the cell is then treated as a
  // single one.
  BlockBottom = std::clamp(BlockBottom, BlockTop, RowCount() - 1);
  const bool Block = BlockBottom > BlockTop;
  switch (Col) {
    case ColX:
    case ColY:
    case ColHeight:
      return CheckNumberCell(Col, Row, Required);
    case ColMark:
    case ColKind:
    case ColDigits: {
      const char* Default = Col == ColMark ? "3" : Col == ColKind ? "0" : "2";
      if (Block) {
        FillBlock(Col, BlockTop, BlockBottom, Default);
      } else {
        FillFromAbove(Col, Row, Default);
      }
      return true;
    }
    case ColSize:
      return CheckSizeCell(Row, BlockTop, BlockBottom);
    case ColSign:
      if (Block) {
        // The sign under the cursor goes to the whole block even when it is empty, which clears
        // the block's signs.
        const std::string Current = Cell(ColSign, Row);
        for (int R = BlockTop; R <= BlockBottom; ++R) SetCell(ColSign, R, Current);
      } else if (Row > 1) {
        FillFromAbove(ColSign, Row, nullptr);
      }
      return true;
    case ColMemo:
      if (TableMode == TTableMode::Traverse) return CheckPoleCell(Row, Block ? BlockTop : Row, Block ? BlockBottom : Row);
      // Unlike a sign, an empty memo is not spread, so the block's other memos survive.
      if (Block && !Cell(ColMemo, Row).empty()) {
        const std::string Current = Cell(ColMemo, Row);
        for (int R = BlockTop; R <= BlockBottom; ++R) SetCell(ColMemo, R, Current);
      }
      return true;
    default:
      return true;
  }
}

TCellPos TSurveyTable::NextCellOnEnter(TCellPos From, bool MoveDown) {
  auto NextRow = [this](TCellPos P, int Col) {
    // Entering the row below the last one adds it, so the returned cell can be typed into at once.
    EnsureRow(P.Row + 1);
    return TCellPos{Col, P.Row + 1};
  };
  if (MoveDown) return NextRow(From, From.Col);
  if (TableMode == TTableMode::List) {
    if (From.Col >= ColName && From.Col < ColDigits) return {From.Col + 1, From.Row};
    if (From.Col == ColDigits) return NextRow(From, ColName);
    return From;
  }
  // In traverse mode Enter runs through name, angle and distance, then the vertical angle for
  // slope distances, the attributes if asked for, and the pole height if elevations are computed.
  // Each step skips the parts switched off: with horizontal distances and no attributes, Enter on
  // the distance goes straight to the name in the next row.
  const bool Heights = Traverse.HeightsOn();
  auto AfterAttributes = [&](TCellPos P) { return Heights ? TCellPos{ColMemo, P.Row} : NextRow(P, ColName); };
  auto AfterHeight = [&](TCellPos P) { return Traverse.Attributes ? TCellPos{ColMark, P.Row} : AfterAttributes(P); };
  switch (From.Col) {
    case ColName:
    case ColX:
    case ColMark:
    case ColSize:
    case ColKind:
      return {From.Col + 1, From.Row};
    case ColY:
      return Traverse.SlopeDistance ? TCellPos{ColHeight, From.Row} : AfterHeight(From);
    case ColHeight:
      return AfterHeight(From);
    case ColSign:
      return AfterAttributes(From);
    case ColMemo:
      return NextRow(From, ColName);
    // The number, digits and mark columns are not part of the traverse path, so the cursor stays.
    default:
      return From;
  }
}

// --- marks ------------------------------------------------------------------

void TSurveyTable::ToggleMark(int Row) {
  if (Row < 1 || Row >= RowCount()) return;
  SetCell(ColRowMark, Row, IsMarked(Row) ? std::string() : std::string("_"));
  // The flag is set even when this call removes the last mark, so it does not tell whether a row
  // is marked; SelCount does.
  HasSelection = true;
}

void TSurveyTable::MarkRange(int From, int To) {
  // The row From itself is left as it is: From 3 and To 6 mark those of rows 4 to 6 that have an
  // X. A To that is not below From marks nothing.
  for (int Row = std::max(From + 1, 1); Row <= To && Row < RowCount(); ++Row) {
    if (!Cell(ColX, Row).empty()) SetCell(ColRowMark, Row, "_");
  }
  HasSelection = true;
}

void TSurveyTable::InvertMarks() {
  for (int Row = 1; Row < RowCount(); ++Row) SetCell(ColRowMark, Row, IsMarked(Row) ? std::string() : std::string("_"));
}

void TSurveyTable::ClearMarks() {
  for (int Row = 1; Row < RowCount(); ++Row) SetCell(ColRowMark, Row, std::string());
  HasSelection = false;
}

std::string TSurveyTable::SelectionStatus() const {
  return mvk::Utf8ToCp932("現在の選択測点データ数：") + std::to_string(Selected);
}

void TSurveyTable::RecountSelection() {
  Selected = 0;
  for (int Row = 1; Row < RowCount(); ++Row) Selected += IsMarked(Row) ? 1 : 0;
}

// --- row operations ---------------------------------------------------------

void TSurveyTable::ClearMarkedRows() {
  for (int Row = 1; Row < RowCount(); ++Row) {
    if (!IsMarked(Row)) continue;
    // The loop includes the mark column, so the row is unmarked too, and SetCell lowers the count.
    for (int Col = ColName; Col < ColumnCount; ++Col) SetCell(Col, Row, std::string());
    // The point is not added to Deleted, so Renumbering lets it keep its old number, unlike a
    // point removed by DeleteMarkedRows.
    Origins[static_cast<std::size_t>(Row)] = 0;
  }
}

void TSurveyTable::DeleteMarkedRows() {
  // The number column stays, so the later points take the numbers one
  // lower. The last row is emptied after every shift: otherwise its point
  // would be doubled, and a marked last row would be examined for ever.
  int Last = RowCount() - 1;
  // Row advances only past an unmarked row, because after a shift it holds the next candidate.
  // With rows 2 and 3 of 4 marked, row 2 is deleted twice and old row 4 ends up in row 2. Last
  // shrinks with each deletion, which ends the loop.
  for (int Row = 1; Row <= Last;) {
    if (!IsMarked(Row)) {
      ++Row;
      continue;
    }
    // The origin must be saved before the shift below overwrites it.
    if (Origins[static_cast<std::size_t>(Row)] > 0) Deleted.push_back(Origins[static_cast<std::size_t>(Row)]);
    for (int R = Row; R < Last; ++R) {
      for (int Col = ColName; Col < ColumnCount; ++Col) {
        Rows[static_cast<std::size_t>(R)][static_cast<std::size_t>(Col)] =
            Rows[static_cast<std::size_t>(R + 1)][static_cast<std::size_t>(Col)];
      }
      Origins[static_cast<std::size_t>(R)] = Origins[static_cast<std::size_t>(R + 1)];
    }
    for (int Col = ColName; Col < ColumnCount; ++Col) Rows[static_cast<std::size_t>(Last)][static_cast<std::size_t>(Col)].clear();
    Origins[static_cast<std::size_t>(Last)] = 0;
    --Last;
  }
  // The shifts wrote to Rows directly, mark column included, so SetCell did not keep the count.
  RecountSelection();
}

void TSurveyTable::ClearAll() {
  // The table returns to its starting size of the title row and ten blank rows. Deleted keeps its
  // entries, so points deleted earlier still map to 0 in Renumbering.
  Rows.assign(InitialRows, TRow{});
  Origins.assign(InitialRows, 0);
  Rows[0] = Titles(TableMode);
  Selected = 0;
  HasSelection = false;
}

void TSurveyTable::ClearForNewRead() {
  // Just the title row and one blank row remain, so no old blank rows trail behind a short file.
  Rows.assign(2, TRow{});
  Origins.assign(2, 0);
  Rows[0] = Titles(TableMode);
  Selected = 0;
  HasSelection = false;
}

void TSurveyTable::SetAllDigits(int Digits) {
  for (int Row = 1; Row < RowCount(); ++Row) {
    // Rows without a digits entry stay empty, so blank rows do not gain a value.
    if (!Cell(ColDigits, Row).empty()) SetCell(ColDigits, Row, std::to_string(Digits));
  }
}

void TSurveyTable::NumberAllRows() {
  for (int Row = 1; Row < RowCount(); ++Row) SetCell(ColNumber, Row, FormatInt("%4lld", Row));
}

void TSurveyTable::TrimIncompleteTail() {
  // Counting goes up from the end and stops at the first row with name, X and Y, so incomplete
  // rows above it stay. The title row is never dropped.
  int Count = RowCount();
  while (Count > 1 && (!HasName(Count - 1) || Cell(ColX, Count - 1).empty() || Cell(ColY, Count - 1).empty())) --Count;
  SetRowCount(Count);
}

std::optional<TSurveyTable::TIncompleteCell> TSurveyTable::IncompleteCell() const {
  const std::array<std::string, ColumnCount> Heads = Titles(TableMode);
  const auto Named = [&Heads](int Col, int Row, const char* Utf8What) {
    QString Head = mvk::Cp932ToQString(Heads[static_cast<std::size_t>(Col)]).trimmed();
    // The titles contain full-width blanks for the column heads, which would leave gaps inside the
    // message.
    Head.remove(QChar(0x3000));
    return TIncompleteCell{{Col, Row}, QStringLiteral("%1行目の%2").arg(Row).arg(Head) + QString::fromUtf8(Utf8What)};
  };
  for (int Row = 1; Row < RowCount(); ++Row) {
    if (!HasName(Row)) continue;
    for (const int Col : {ColX, ColY}) {
      if (Trim(Cell(Col, Row)).empty()) return Named(Col, Row, "が空白です");
      const auto V = ParseNumber(Cell(Col, Row));
      if (!V || !CoordinateInRange(*V)) return Named(Col, Row, "が不正です");
    }
    const std::string Height = Trim(Cell(ColHeight, Row));
    // An empty height does not hold a row back, since RowValues takes it as 0.
    if (Height.empty()) continue;
    const auto H = ParseNumber(Height);
    if (!H || !ElevationInRange(*H)) return Named(ColHeight, Row, "が不正です");
  }
  return std::nullopt;
}

std::vector<int> TSurveyTable::NamedRows(bool MarkedOnly) const {
  std::vector<int> Result;
  for (int Row = 1; Row < RowCount(); ++Row) {
    if (HasName(Row) && (!MarkedOnly || IsMarked(Row))) Result.push_back(Row);
  }
  return Result;
}

std::vector<TRowShow> TSurveyTable::BlankRowShows() const {
  // A table of the starting size, 11 rows, always shows whole.
  if (RowCount() < 12) return {};
  std::vector<TRowShow> Shows(static_cast<std::size_t>(RowCount()), TRowShow::Normal);
  for (int Row = 1; Row < RowCount(); ++Row) {
    if (!Cell(ColX, Row).empty()) continue;
    // A row is blank here when its X is empty. The first blank row after a filled one stays as a
    // thin line and the rest of the gap is hidden: filled, blank, blank, filled gives Normal,
    // Thin, Hidden, Normal. HasX is true for the title row, so a blank row 1 shows thin.
    Shows[static_cast<std::size_t>(Row)] = HasX(Row - 1) ? TRowShow::Thin : TRowShow::Hidden;
  }
  return Shows;
}

// The interval shrinks as Y gets smaller: 40 ms at Y = 5, and the minimum of 8 ms from Y = 1 on.
int TitleRowDragInterval(int Y) { return std::max(8, 8 * Y); }
// Here a larger Y is faster: 73 ms at Y = 10 and 9 ms at Y = 18, while Y = 19 would give 1 and is
// held at 8.
int StatusBarDragInterval(int Y) { return std::max(8, 153 - 8 * Y); }

}  // namespace survey
