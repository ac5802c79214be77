/*
 * Reads a hand-written text file of line symbol blocks and draws one block as a preview.
 * LoadLineSymbolFile decodes the file and ParseLineSymbolText splits it into blocks, whose
 * commands FinishBlock puts in the order the drawing needs: scale, selects, the rest.
 * PreviewSymbolBlock then has ConvertSymbolBlock turn the commands into numeric rows, and
 * TSymbolPreviewer reads these one after another into shapes on the canvas. The scale must come
 * first, since the positions and sizes after it are computed from it.
 */
#include "browsers/LineSymbolFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <numbers>

#include "browsers/SymbolRow.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "platform/BoundedRead.h"
#include "platform/RegularFile.h"
#include "platform/StoredLines.h"

namespace {

// Ties a command word to the code that ConvertSymbolBlock writes at the head of its row. Words are
// compared without regard to case.
struct TKeyword {
  const char* Name;
  TSymbolCode Code;
};
const TKeyword kKeywords[] = {
    {"scale", scScale}, {"select", scSelect}, {"line", scLine},   {"arc", scArc},
    {"dot", scDot},     {"text", scText},     {"gettxt", scGetText}, {"corner", scCorner},
    {"call", scCall},   {"lncut", scLineCut},
};

// Blanks and control characters off both ends.
QString TrimLine(const QString& S) {
  // Also takes off a carriage return left by a split at '\n'. An ideographic space (U+3000) lies
  // above 0x20 and stays.
  qsizetype B = 0, E = S.size();
  while (B < E && S[B].unicode() <= 0x20) ++B;
  while (E > B && S[E - 1].unicode() <= 0x20) --E;
  return S.mid(B, E - B);
}

bool StartsWithWord(const QString& Line, const char* Word) {
  return Line.startsWith(QLatin1String(Word), Qt::CaseInsensitive);
}

// The command line as kept: cut after its first ')', empty without one.
QString CutCommand(const QString& Line) {
  // The first ')' counts even inside quotes: text(0,1,"a)b") is kept as text(0,1,"a) and
  // ParseSymbolCommand copes with the open quote. Anything behind the bracket is dropped, so
  // remarks may follow a command.
  const qsizetype Close = Line.indexOf(QLatin1Char(')'));
  return Close < 0 ? QString() : Line.left(Close + 1);
}

// The name is what stands between the first two quotes of the begin line; with fewer than two it
// is empty, and the block is still kept.
QString BlockName(const QString& Line) {
  const qsizetype First = Line.indexOf(QLatin1Char('"'));
  const qsizetype Second = First < 0 ? -1 : Line.indexOf(QLatin1Char('"'), First + 1);
  return Second < 0 ? QString() : Line.mid(First + 1, Second - First - 1);
}

// Orders the collected command lines of one block and checks its scale.
TSymbolBlock FinishBlock(const QString& Name, const QStringList& Commands) {
  TSymbolBlock Block;
  Block.Name = Name;
  QString Scale;
  QStringList Selects, Others;
  // The first scale wins and later ones are dropped, as are selects beyond the second. Other
  // commands keep their file order, including unknown ones.
  for (const QString& C : Commands) {
    QString Args, Text;
    const int Code = ParseSymbolCommand(C, Args, Text);
    if (Code == scScale) {
      if (Scale.isEmpty()) Scale = C;
    } else if (Code == scSelect) {
      if (Selects.size() < 2) Selects << C;
    } else {
      Others << C;
    }
  }
  if (Scale.isEmpty()) Scale = kDefaultSymbolScale;
  QString Args, Text;
  ParseSymbolCommand(Scale, Args, Text);
  TSymbolScale Checked;
  // Only the verdict matters here; the previewer computes the scale again from the line. A missing
  // scale takes the default silently, while an unusable one also sets ScaleRefused, which the
  // caption shows.
  if (!SymbolScaleOf(SymbolNumbers(Args), Checked)) {
    Scale = kDefaultSymbolScale;
    Block.ScaleRefused = true;
  }
  // Lines[0] is the scale and the next SelectCount entries are the selects; the previewer depends
  // on the scale being first.
  Block.Lines << Scale << Selects << Others;
  Block.SelectCount = static_cast<int>(Selects.size());
  return Block;
}

}  // namespace

TLineSymbolFile ParseLineSymbolText(const QString& Text) {
  TLineSymbolFile File;
  bool InBlock = false;
  QString Name;
  QStringList Commands;
  for (const QString& Raw : Text.split(QLatin1Char('\n'))) {
    if (static_cast<int>(File.Blocks.size()) >= MaxSymbolBlocks) break;
    const QString Line = TrimLine(Raw);
    if (Line.isEmpty() || Line.startsWith(QLatin1Char('#'))) continue;
    // Lines are passed over until one starts with mvh; a text without it yields no blocks.
    if (!File.HasHeader) {
      File.HasHeader = StartsWithWord(Line, "mvh");
      continue;
    }
    if (!InBlock) {
      if (StartsWithWord(Line, "begin")) {
        InBlock = true;
        Name = BlockName(Line);
        Commands.clear();
      }
      continue;
    }
    // This is a prefix test, so any line in a block that begins with "end" closes it.
    if (StartsWithWord(Line, "end")) {
      File.Blocks.push_back(FinishBlock(Name, Commands));
      InBlock = false;
      continue;
    }
    Commands << CutCommand(Line);
  }
  // A last block without its end line is finished too, as long as the limit leaves room.
  if (InBlock && static_cast<int>(File.Blocks.size()) < MaxSymbolBlocks) {
    File.Blocks.push_back(FinishBlock(Name, Commands));
  }
  return File;
}

TLineSymbolFile LoadLineSymbolFile(const QString& Path) {
  // Nothing under the name is no file chosen yet.
  const QFileInfo Named(Path);
  // A dangling link fails exists() but passes isSymLink(), so it goes on to the read instead of
  // counting as no file.
  if (!Named.exists() && !Named.isSymLink()) return {};
  // Read whole or not at all: a block cut off at a limit would place part
  // of its lines as if it were whole.
  // Written by hand, in the editor's encoding: Shift-JIS, or UTF-8 where
  // the editor runs on Linux.
  QByteArray Bytes;
  mvk::TStoredLines Read;
  QString Reason;
  if (!mvk::ReadBoundedFile(Path, kMaxSymbolFileBytes, Bytes, Reason) || !mvk::DecodeStoredLines(Bytes, Read, Reason)) {
    TLineSymbolFile Refused;
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the path is not
    // replaced by the reason.
    Refused.Error = QStringLiteral("線記号ファイル\n%1\nを読み込めません。\n%2").arg(QDir::toNativeSeparators(Path), Reason);
    return Refused;
  }
  return ParseLineSymbolText(Read.Lines.join(QLatin1Char('\n')));
}

// Expects a line as CutCommand leaves it, ending in ')', because the last character is chopped
// unseen. An unknown word returns scUnknown with Args still filled; without '(' both outputs are
// empty.
int ParseSymbolCommand(const QString& Line, QString& Args, QString& Text) {
  Args.clear();
  Text.clear();
  const qsizetype Open = Line.indexOf(QLatin1Char('('));
  if (Open < 0) return scUnknown;
  QString Keyword = Line.left(Open);
  while (Keyword.endsWith(QLatin1Char(' '))) Keyword.chop(1);
  Args = Line.mid(Open + 1);
  Args.chop(1);
  int Code = scUnknown;
  for (const TKeyword& K : kKeywords) {
    if (Keyword.compare(QLatin1String(K.Name), Qt::CaseInsensitive) == 0) Code = K.Code;
  }
  if (Code == scText || Code == scGetText) {
    const qsizetype Quote = Args.indexOf(QLatin1Char('"'));
    if (Quote >= 0) {
      const qsizetype End = Args.indexOf(QLatin1Char('"'), Quote + 1);
      // With the closing quote lost to CutCommand, the rest of Args is the text: 0,1,"a gives the
      // text a.
      Text = End < 0 ? Args.mid(Quote + 1) : Args.mid(Quote + 1, End - Quote - 1);
      // Quote - 1 also drops the comma before the quote, so 0,1,"a" leaves 0,1. The max covers a
      // quote at the very start.
      Args = Args.left(std::max<qsizetype>(Quote - 1, 0));
    }
  }
  return Code;
}

QStringList ConvertSymbolBlock(const TSymbolBlock& Block) {
  QStringList Out;
  for (const QString& Line : Block.Lines) {
    QString Args, Text;
    const int Code = ParseSymbolCommand(Line, Args, Text);
    Out << QString::number(Code) + QLatin1Char(',') + Args;
    // The string row follows even when Text is empty, because the previewer takes the row after a
    // text command as its string.
    if (Code == scText || Code == scGetText) Out << Text;
  }
  return Out;
}

// The "0," fills the place of the command code, so the row reader can be used on bare arguments:
// "20,10" is read as three numbers and the last two are returned. A number out of range gives an
// empty result.
std::vector<double> SymbolNumbers(const QString& Args) {
  double Values[kSymbolRowValues] = {};
  const TSymbolRow Row = ReadSymbolRow(QStringLiteral("0,") + Args, Values);
  if (Row.OutOfRange || Row.Count == 0) return {};
  return std::vector<double>(Values + 1, Values + Row.Count);
}

// Fits the larger extent into 47.5 units on either side of the centre: for 20 and 10, R is 95 / 40
// = 2.375. The offsets count only when there are exactly five numbers, so a fourth of 4 then
// shifts by 9.5. On false Scale is left untouched.
bool SymbolScaleOf(const std::vector<double>& N, TSymbolScale& Scale) {
  const double X = N.size() > 0 ? N[0] : 0.0;
  const double Y = N.size() > 1 ? N[1] : 0.0;
  const double Larger = std::max(X, Y);
  if (X < 0 || Y < 0 || !(Larger > 0)) return false;
  Scale.R = 95.0 / (2.0 * Larger);
  Scale.TextFactor = N.size() > 2 && N[2] != 0 ? 3.8 : Scale.R;
  Scale.Px = N.size() == 5 ? N[3] * Scale.R : 0.0;
  Scale.Py = N.size() == 5 ? N[4] * Scale.R : 0.0;
  return true;
}

QString SymbolPreviewCaption(const TSymbolBlock& Block) {
  return Block.ScaleRefused ? Block.Name + QStringLiteral("（scale不正：既定値）") : Block.Name;
}

namespace {

// Draws one block into the canvas's own lists.
class TSymbolPreviewer {
 public:
  explicit TSymbolPreviewer(TMvkCanvasModel& C) : Canvas(C) {}

  // The block's instruction rows, read as the placement reads them: a
  // field that cannot be read keeps the previous row's value, a row with a
  // number out of range is skipped.
  void Run(const TSymbolBlock& Block) {
    const QStringList Rows = ConvertSymbolBlock(Block);
    int Selects = 0;
    for (qsizetype I = 0; I < Rows.size(); ++I) {
      const TSymbolRow Row = ReadSymbolRow(Rows[I], V);
      const bool HasString = Row.Code == scText || Row.Code == scGetText;
      const QString Text = HasString && I + 1 < Rows.size() ? Rows[I + 1] : QString();
      // The string row is consumed before the skip test below; otherwise the text of a skipped
      // command would be read as a command.
      if (HasString) ++I;
      if (Row.OutOfRange || Row.Count == 0) continue;
      Count = Row.Count;
      switch (Row.Code) {
        case scScale: SymbolScaleOf(std::vector<double>(V + 1, V + Count), S); break;
        // Selects are numbered in the order they come, which decides whether the horizontal or the
        // vertical line is drawn.
        case scSelect: Select(Selects++, Arg(0)); break;
        case scLine: Line2(); break;
        case scArc: Arc(); break;
        case scDot: Add(lkDots, std::make_unique<TMvkDot>(At(Arg(1), Arg(2)), 0, 1, stNormal, 1, 0)); break;
        case scCorner: Corner(); break;
        case scText:
        case scGetText: AddText(Text, Row.Code == scGetText); break;
        default: break;
      }
    }
  }

 private:
  // Argument K of the command: value K + 1 of its row.
  double Arg(int K) const { return V[K + 1]; }
  // The fraction is cut off, and whatever falls outside 1 to 9 becomes 1, so 0 and 12 both give 1.
  static uint8_t ColourOf(double Value) {
    const int C = static_cast<int>(Value);
    return static_cast<uint8_t>(C <= 0 || C > 9 ? 1 : C);
  }
  TFPoint Mm(double X, double Y) const { return {static_cast<float>(X), static_cast<float>(Y)}; }
  // The symbol's origin lies at (50, 30) plus the offset. With R = 2.375 and no offset, the point
  // (20, 0) lands at (97.5, 30).
  TFPoint At(double X, double Y) const { return Mm(50 + S.Px + X * S.R, 30 + S.Py + Y * S.R); }
  // What makes no shape the drawing can keep (core/MvkShapeCheck.h) the
  // placement skips, and so does the preview.
  void Add(int Kind, std::unique_ptr<TMvkData> D) {
    if (!MakesShape(*D)) return;
    // Read out before the call, since D may already be moved from when the other arguments are
    // evaluated.
    const int Group = D->LayerGroup, Layer = D->Layer;
    Canvas.DocLists[static_cast<std::size_t>(Kind)]->InsertInLayer(Group, Layer, std::move(D));
  }
  void AddLine(TFPoint A, TFPoint B, uint8_t Type, uint8_t Colour, uint8_t State, uint8_t Layer) {
    Add(lkLines, std::make_unique<TMvkLine>(A, 0, B, Type, Colour, State, Layer, 0));
  }

  // Draws the lines the symbol is applied to, selected and on layer 0, while the block's own
  // shapes go to layer 1. They follow the offset but not R. The first runs horizontally from x = 2
  // to the centre or on to 97, the second vertically from the centre to y = 80 or 0, depending on
  // How.
  void Select(int Index, double How) {
    if (Index == 0) {
      AddLine(Mm(2 + S.Px, 30 + S.Py), Mm((How != 0 ? 50 : 97) + S.Px, 30 + S.Py), 9, 9, stSelected, 0);
    } else if (Index == 1) {
      AddLine(Mm(50 + S.Px, 30 + S.Py), Mm(50 + S.Px, How != 0 ? 80 + S.Py : S.Py), 9, 9, stSelected, 0);
    }
  }
  void Line2() { AddLine(At(Arg(1), Arg(2)), At(Arg(3), Arg(4)), 1, ColourOf(Arg(5)), stNormal, 1); }
  // Angles come in degrees and are stored in radians, with the end passed ahead of the start. A
  // Flat of zero or less becomes 1.
  void AddArc(TFPoint Centre, double Radius, double Start, double End, double Flat, uint8_t Colour) {
    const auto Rad = [](double Deg) { return static_cast<float>(Deg * std::numbers::pi / 180.0); };
    Add(lkArcs, std::make_unique<TMvkArc>(Centre, 0, 0.0f, Rad(End), Rad(Start),
                                          static_cast<float>(Flat > 0 ? Flat : 1.0),
                                          static_cast<float>(Radius), 1, Colour, stNormal, 1, 0));
  }
  void Arc() { AddArc(At(Arg(1), Arg(2)), Arg(3) * S.R, Arg(4), Arg(5), Arg(6), ColourOf(Arg(7))); }
  // The second length of a chamfer counts, as in the placement, only in a
  // row of exactly six numbers.
  void Corner() {
    const double Size = Arg(1) * S.R;
    if (Arg(0) != 0) {
      // The arc touches both lines at distance Size from the corner: for Size 9.5 without offset
      // the centre is (40.5, 39.5), and it runs from (40.5, 30) to (50, 39.5).
      AddArc(Mm(50 + S.Px - Size, 30 + S.Py + Size), Size, 270, 360, 1, ColourOf(Arg(2)));
    } else {
      const double L = (Count == 6 ? Arg(4) : Arg(1)) * S.R;
      AddLine(Mm(50 + S.Px - Size, 30 + S.Py), Mm(50 + S.Px, 30 + S.Py + L), 1, ColourOf(Arg(2)), stNormal, 1);
    }
  }
  void AddText(const QString& Text, bool Selected) {
    // Rounds to whole units before going to tenths: 3 at a factor of 3.8 is 11.4, so 11, stored as
    // 110. A height that rounds to 0 is refused below.
    const auto Tenths = [this](double Value) { return std::round(Value * S.TextFactor) * 10; };
    const double Height = Tenths(Arg(7)), Spacing = Tenths(Arg(8));
    // Written as a negated range so that a NaN height or spacing is refused too, before the casts
    // to int16_t.
    if (!(Height >= 1 && Height <= TMvkText::MaxCharTenths && std::fabs(Spacing) <= TMvkText::MaxCharTenths)) return;
    // Character set 0 is shared and rewritten by each text command, so size, spacing and font are
    // also copied into the text itself below.
    TCharSet& Kind0 = Canvas.CharSets[0];
    Kind0.Color = ColourOf(Arg(6));
    Kind0.Height = static_cast<int16_t>(Height);
    Kind0.Width = Kind0.Height;
    Kind0.Spacing = static_cast<int16_t>(Spacing);
    Kind0.FontName = mvk::QStringToCp932(QStringLiteral("ＭＳ ゴシック"));
    const float Angle = static_cast<float>(Arg(3) * std::numbers::pi / 180.0);
    const TFPoint P = At(Arg(1), Arg(2));
    auto T = std::make_unique<TMvkText>(P, 0, 0, mvk::QStringToCp932(Text), Angle, P,
                                        Selected ? stSelected : stNormal, 1, 0);
    T->CharHeight = Kind0.Height;
    T->CharWidth = Kind0.Width;
    T->CharSpacing = Kind0.Spacing;
    T->FontName = Kind0.FontName;
    T->SetAttr(1, Kind0.Color);
    T->SetVertical(Arg(5) == 1);
    T->FitToString(Kind0.Width, Kind0.Spacing);
    // Only the last decimal digit counts: 13 gives 3, while 10 and negative values fall back to 1.
    const int Anchor = static_cast<int>(Arg(4)) % 10;
    T->SetAnchor(static_cast<uint8_t>(Anchor < 1 ? 1 : Anchor), Kind0.Width, Kind0.Spacing, Kind0.Height);
    Add(lkTexts, std::move(T));
  }

  TMvkCanvasModel& Canvas;
  // Set by the block's scale row, which FinishBlock puts first; later rows only read it.
  TSymbolScale S;
  // Lives across the rows of a run, which is how an unreadable field keeps its earlier value.
  // Clearing it per row would change the drawing.
  double V[kSymbolRowValues] = {};
  int Count = 0;  // the numbers of the current row
};

}  // namespace

// Replaces whatever the canvas held. The previewer is made anew for each call, so neither scale
// nor row values carry over from the block shown before.
void PreviewSymbolBlock(const TSymbolBlock& Block, TMvkCanvasModel& Canvas) {
  Canvas.ClearDocLists(0);
  Canvas.SetPaperSize(Zukei);
  TSymbolPreviewer(Canvas).Run(Block);
}
