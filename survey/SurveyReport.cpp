/*
 * Turns table rows into a paged A4 report and paints it through one routine for both printer and
 * PDF. A report is gathered first, its printable rows are then picked by mode, and these are split
 * into pages of fixed capacity, each painted as head, lines and foot. Positions are kept in
 * millimetres inside the margins and converted only when drawn. The page count is also the success
 * signal: 0 means that painting could not start.
 */
#include "survey/SurveyReport.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "platform/Cp932.h"
#include "platform/RegularFile.h"
#include "platform/SafeSaveFile.h"
#include "survey/SurveyTable.h"

namespace survey {

namespace {

// The page and its bands, in millimetres.
constexpr double kPageLength = 297;
// The device is set up with zero margins, so these are added by the conversion below; device
// margins on top would shift the page twice.
constexpr double kTop = 20, kBottom = 15, kLeft = 20;
// The detail band shares the page with the other three, so changing any of these heights changes
// the number of lines per page.
constexpr double kHeaderHeight = 9.79, kTitlesHeight = 6.35, kDetailHeight = 5.56, kFooterHeight = 8.47;
constexpr double kRuleLeft = 2.12, kRuleLength = 134.94;

// X is measured in millimetres from the left margin, not from the paper's edge.
struct TColumn {
  double X;
  bool Right;  // X is the right end
};
constexpr std::array<TColumn, 6> kTitleColumns{{{4.23, false}, {25.40, false}, {52.92, false}, {80.43, false},
                                                {112.44, true}, {122.77, false}}};
// Only the first cell starts at its X; the others end there, which lines up the last digits of the
// numbers.
constexpr std::array<TColumn, 6> kDetailColumns{{{6.35, false}, {34.66, true}, {62.18, true}, {89.69, true},
                                                 {112.98, true}, {134.67, true}}};

// Millimetres to device pixels, each axis with its own resolution.
class TMm {
 public:
  explicit TMm(const QPagedPaintDevice& D) : PerX(D.logicalDpiX() / 25.4), PerY(D.logicalDpiY() / 25.4) {}
  // X and Y give positions and include the margin, while H gives a bare length. Each position is
  // rounded from its full millimetre value, so errors do not add up down the page. At 300 dpi X(0)
  // is 20 * 300 / 25.4 = 236.2, thus 236.
  int X(double Mm) const { return static_cast<int>(std::lround((Mm + kLeft) * PerX)); }
  int Y(double Mm) const { return static_cast<int>(std::lround((Mm + kTop) * PerY)); }
  int H(double Mm) const { return static_cast<int>(std::lround(Mm * PerY)); }

 private:
  double PerX, PerY;
};

QFont ReportFont(int Points) {
  QFont F(QStringLiteral("ＭＳ Ｐ明朝"));
  // A size in points keeps the same height on paper at any device resolution.
  F.setPointSize(Points);
  return F;
}

// Anchors the text at one end only. The rectangle is about a million pixels wide, running left
// from X or right from it, so a long text is neither wrapped nor cut but may run into the next
// column.
void Text(QPainter& P, const TMm& M, double X, double Top, double Height, bool Right, const QString& S) {
  const int Y = M.Y(Top);
  const int H = M.H(Height);
  const int Far = 1 << 20;
  if (Right) {
    P.drawText(QRect(M.X(X) - Far, Y, Far, H), Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, S);
  } else {
    P.drawText(QRect(M.X(X), Y, Far, H), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, S);
  }
}

void Rule(QPainter& P, const TMm& M, double Top) {
  P.drawLine(M.X(kRuleLeft), M.Y(Top), M.X(kRuleLeft + kRuleLength), M.Y(Top));
}

void PageHead(QPainter& P, const TMm& M, int Mode) {
  P.setFont(ReportFont(12));
  Text(P, M, 59.27, 2.12, 6, false, Mode == 3 ? QStringLiteral("逆トラバース計算書") : QStringLiteral("測点座標一覧表"));
  P.setFont(ReportFont(9));
  const QString Titles[6] = {QStringLiteral("測点番号"), QStringLiteral("測点名"),  QStringLiteral("Ｘ座標"),
                             QStringLiteral("Ｙ座標"),   Mode == 3 ? QStringLiteral("水平角") : QStringLiteral("標高"),
                             QStringLiteral("水平距離")};
  // Outside mode 3 the sixth cell holds the row mark, which selects rows but is not printed;
  // DetailLine leaves it out in the same way.
  const int Shown = Mode == 3 ? 6 : 5;
  for (int i = 0; i < Shown; ++i) {
    Text(P, M, kTitleColumns[i].X, kHeaderHeight + 2.12, 4, kTitleColumns[i].Right, Titles[i]);
  }
  Rule(P, M, kHeaderHeight + 5.29);
}

void DetailLine(QPainter& P, const TMm& M, double Top, const std::array<QString, 6>& Row, int Mode) {
  const int Shown = Mode == 3 ? 6 : 5;
  for (int i = 0; i < Shown; ++i) Text(P, M, kDetailColumns[i].X, Top + 1.59, 4, kDetailColumns[i].Right, Row[i]);
  Rule(P, M, Top + 4.76);
}

void PageFoot(QPainter& P, const TMm& M, int Page) {
  // The foot hangs from the paper's length, 297 - 20 - 15 - 8.47 = 253.53 mm below the top margin,
  // so a short last page has its number at the same height.
  const double Top = kPageLength - kTop - kBottom - kFooterHeight;
  Text(P, M, 61.38, Top + 4.23, 4, false, QStringLiteral("- %1 -").arg(Page));
}

QString CellText(const TSurveyTable& Table, int Col, int Row) { return mvk::Cp932ToQString(Table.Cell(Col, Row)); }

}  // namespace

// Copies the heading and all rows, marks included, whatever the mode. The choice is made when
// printing, so a mode 0 report can still be switched to marked rows later.
TSurveyReportData SurveyReportOf(const TSurveyTable& Table, bool MarkedOnly) {
  TSurveyReportData Data;
  Data.Mode = MarkedOnly ? 1 : 0;
  for (int Row = 0; Row < Table.RowCount(); ++Row) {
    Data.Rows.push_back({CellText(Table, ColNumber, Row), CellText(Table, ColName, Row), CellText(Table, ColX, Row),
                         CellText(Table, ColY, Row), CellText(Table, ColHeight, Row), CellText(Table, ColRowMark, Row)});
  }
  return Data;
}

// A row prints from its first column; in mode 1 only with its mark.
std::vector<int> PrintedReportRows(const TSurveyReportData& Data) {
  std::vector<int> Rows;
  for (int Row = 1; Row < static_cast<int>(Data.Rows.size()); ++Row) {
    const auto& R = Data.Rows[static_cast<std::size_t>(Row)];
    // A first cell of blanks counts as empty, whereas the mark below counts as soon as it has any
    // character.
    if (R[0].trimmed().isEmpty()) continue;
    if (Data.Mode == 1 && R[5].isEmpty()) continue;
    Rows.push_back(Row);
  }
  return Rows;
}

// Room is 297 - 20 - 15 - 9.79 - 6.35 - 8.47 = 237.39 mm; divided by 5.56 that is 42.7, cut to 42
// so that the last line stays clear of the foot.
int ReportLinesPerPage() {
  const double Room = kPageLength - kTop - kBottom - kHeaderHeight - kTitlesHeight - kFooterHeight;
  return static_cast<int>(std::floor(Room / kDetailHeight));
}

int PaintSurveyReport(QPagedPaintDevice& Device, const TSurveyReportData& Data) {
  const std::vector<int> Rows = PrintedReportRows(Data);
  const int PerPage = ReportLinesPerPage();
  // Rounds up: 42 rows take one page and 43 take two. A report without rows still gets one page
  // with its head and foot.
  const int Pages = std::max(1, static_cast<int>((Rows.size() + PerPage - 1) / PerPage));
  QPainter P;
  if (!P.begin(&Device)) return 0;
  const TMm M(Device);
  for (int Page = 0; Page < Pages; ++Page) {
    // The painter starts on the first page by itself, so a new page is asked for only from the
    // second on.
    if (Page > 0) Device.newPage();
    PageHead(P, M, Data.Mode);
    double Top = kHeaderHeight + kTitlesHeight;
    const std::size_t First = static_cast<std::size_t>(Page) * PerPage;
    for (std::size_t i = First; i < std::min(Rows.size(), First + PerPage); ++i) {
      DetailLine(P, M, Top, Data.Rows[static_cast<std::size_t>(Rows[i])], Data.Mode);
      Top += kDetailHeight;
    }
    PageFoot(P, M, Page + 1);
  }
  // Ending the painter completes the document; a PDF must be finished before its file is
  // committed.
  P.end();
  return Pages;
}

// Qt's writer would open a named pipe under the name itself and wait on it
// for ever: the name goes through the write check, and the PDF is saved
// whole or not at all.
bool WriteSurveyReportPdf(const QString& Path, const TSurveyReportData& Data, QString& Error) {
  QString Reason;
  mvk::TSafeSaveFile File(Path);
  // The file is opened only after the path has passed the check. A failed check leaves its own
  // reason; otherwise the file's error text is shown.
  if (!mvk::CheckWriteTarget(Path, Reason) || !File.Open()) {
    Error = QStringLiteral("書き込めません：") + Path + QLatin1Char('\n') + (Reason.isEmpty() ? File.ErrorString() : Reason);
    return false;
  }
  QPdfWriter Writer(&File.Device());
  Writer.setTitle(QStringLiteral("MORVEK測点座標一覧"));
  Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  // Must be set before painting, because the millimetre conversion reads the resolution when
  // painting begins.
  Writer.setResolution(300);
  // The commit is reached only after successful painting, so a failed report does not replace the
  // target.
  if (PaintSurveyReport(Writer, Data) == 0 || !File.Commit()) {
    Error = QStringLiteral("書き込めません：") + Path + QLatin1Char('\n') + File.ErrorString();
    return false;
  }
  return true;
}

}  // namespace survey
