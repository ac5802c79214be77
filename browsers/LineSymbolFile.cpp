#include "browsers/LineSymbolFile.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <numbers>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "platform/RegularFile.h"

namespace {

// A line-symbol file is a handful of lines; anything far larger is not one.
constexpr qint64 kMaxFileBytes = 4 << 20;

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
  const qsizetype Close = Line.indexOf(QLatin1Char(')'));
  return Close < 0 ? QString() : Line.left(Close + 1);
}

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
  if (!SymbolScaleOf(SymbolNumbers(Args), Checked)) {
    Scale = kDefaultSymbolScale;
    Block.ScaleRefused = true;
  }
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
    if (StartsWithWord(Line, "end")) {
      File.Blocks.push_back(FinishBlock(Name, Commands));
      InBlock = false;
      continue;
    }
    Commands << CutCommand(Line);
  }
  if (InBlock && static_cast<int>(File.Blocks.size()) < MaxSymbolBlocks) {
    File.Blocks.push_back(FinishBlock(Name, Commands));
  }
  return File;
}

TLineSymbolFile LoadLineSymbolFile(const QString& Path) {
  QFile File;
  if (!mvk::OpenRegularFile(Path, File)) return {};
  const QByteArray Bytes = File.read(kMaxFileBytes);
  return ParseLineSymbolText(mvk::Cp932ToQString(Bytes.toStdString()));
}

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
      Text = End < 0 ? Args.mid(Quote + 1) : Args.mid(Quote + 1, End - Quote - 1);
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
    if (Code == scText || Code == scGetText) Out << Text;
  }
  return Out;
}

std::vector<double> SymbolNumbers(const QString& Args) {
  std::vector<double> Numbers;
  QStringList Fields = Args.split(QLatin1Char(','));
  if (!Fields.isEmpty() && Fields.last().trimmed().isEmpty()) Fields.removeLast();
  for (const QString& F : Fields) {
    bool Ok = false;
    const double V = F.trimmed().toDouble(&Ok);
    Numbers.push_back(Ok && std::isfinite(V) ? V : 0.0);
  }
  return Numbers;
}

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

  void Run(const TSymbolBlock& Block) {
    int Selects = 0;
    for (const QString& Line : Block.Lines) {
      QString Args, Text;
      const int Code = ParseSymbolCommand(Line, Args, Text);
      const std::vector<double> N = SymbolNumbers(Args);
      switch (Code) {
        case scScale: SymbolScaleOf(N, S); break;
        case scSelect: Select(Selects++, Arg(N, 0)); break;
        case scLine: Line2(N); break;
        case scArc: Arc(N); break;
        case scDot: Add(lkDots, std::make_unique<TMvkDot>(At(Arg(N, 1), Arg(N, 2)), 0, 1, stNormal, 1, 0)); break;
        case scCorner: Corner(N); break;
        case scText:
        case scGetText: AddText(N, Text, Code == scGetText); break;
        default: break;
      }
    }
  }

 private:
  static double Arg(const std::vector<double>& N, std::size_t I) { return I < N.size() ? N[I] : 0.0; }
  static uint8_t ColourOf(double V) {
    const int C = static_cast<int>(V);
    return static_cast<uint8_t>(C <= 0 || C > 9 ? 1 : C);
  }
  TFPoint Mm(double X, double Y) const { return {static_cast<float>(X), static_cast<float>(Y)}; }
  TFPoint At(double X, double Y) const { return Mm(50 + S.Px + X * S.R, 30 + S.Py + Y * S.R); }
  void Add(int Kind, std::unique_ptr<TMvkData> D) {
    const int Group = D->LayerGroup, Layer = D->Layer;
    Canvas.DocLists[static_cast<std::size_t>(Kind)]->InsertInLayer(Group, Layer, std::move(D));
  }
  void AddLine(TFPoint A, TFPoint B, uint8_t Type, uint8_t Colour, uint8_t State, uint8_t Layer) {
    Add(lkLines, std::make_unique<TMvkLine>(A, 0, B, Type, Colour, State, Layer, 0));
  }

  void Select(int Index, double How) {
    if (Index == 0) {
      AddLine(Mm(2 + S.Px, 30 + S.Py), Mm((How != 0 ? 50 : 97) + S.Px, 30 + S.Py), 9, 9, stSelected, 0);
    } else if (Index == 1) {
      AddLine(Mm(50 + S.Px, 30 + S.Py), Mm(50 + S.Px, How != 0 ? 80 + S.Py : S.Py), 9, 9, stSelected, 0);
    }
  }
  // A line of no length, an arc of no radius or a text size the files
  // cannot keep is no sound entity: the placement skips it, and so does the
  // preview.
  void Line2(const std::vector<double>& N) {
    const TFPoint A = At(Arg(N, 1), Arg(N, 2)), B = At(Arg(N, 3), Arg(N, 4));
    if (A == B) return;
    AddLine(A, B, 1, ColourOf(Arg(N, 5)), stNormal, 1);
  }
  void AddArc(TFPoint Centre, double Radius, double Start, double End, double Flat, uint8_t Colour) {
    if (!(Radius > 0)) return;
    const auto Rad = [](double Deg) { return static_cast<float>(Deg * std::numbers::pi / 180.0); };
    Add(lkArcs, std::make_unique<TMvkArc>(Centre, 0, 0.0f, Rad(End), Rad(Start),
                                          static_cast<float>(Flat > 0 ? Flat : 1.0),
                                          static_cast<float>(Radius), 1, Colour, stNormal, 1, 0));
  }
  void Arc(const std::vector<double>& N) {
    AddArc(At(Arg(N, 1), Arg(N, 2)), Arg(N, 3) * S.R, Arg(N, 4), Arg(N, 5), Arg(N, 6), ColourOf(Arg(N, 7)));
  }
  void Corner(const std::vector<double>& N) {
    const double Size = Arg(N, 1) * S.R;
    if (Arg(N, 0) != 0) {
      AddArc(Mm(50 + S.Px - Size, 30 + S.Py + Size), Size, 270, 360, 1, ColourOf(Arg(N, 2)));
    } else {
      const double L = (N.size() > 4 ? Arg(N, 4) : Arg(N, 1)) * S.R;
      AddLine(Mm(50 + S.Px - Size, 30 + S.Py), Mm(50 + S.Px, 30 + S.Py + L), 1, ColourOf(Arg(N, 2)), stNormal, 1);
    }
  }
  void AddText(const std::vector<double>& N, const QString& Text, bool Selected) {
    const auto Tenths = [this](double V) { return std::round(V * S.TextFactor) * 10; };
    const double Height = Tenths(Arg(N, 7)), Spacing = Tenths(Arg(N, 8));
    if (!(Height >= 1 && Height <= TMvkText::MaxCharTenths && std::fabs(Spacing) <= TMvkText::MaxCharTenths)) return;
    TCharSet& Kind0 = Canvas.CharSets[0];
    Kind0.Color = ColourOf(Arg(N, 6));
    Kind0.Height = static_cast<int16_t>(Height);
    Kind0.Width = Kind0.Height;
    Kind0.Spacing = static_cast<int16_t>(Spacing);
    Kind0.FontName = mvk::QStringToCp932(QStringLiteral("ＭＳ ゴシック"));
    const float Angle = static_cast<float>(Arg(N, 3) * std::numbers::pi / 180.0);
    const TFPoint P = At(Arg(N, 1), Arg(N, 2));
    auto T = std::make_unique<TMvkText>(P, 0, 0, mvk::QStringToCp932(Text), Angle, P,
                                        Selected ? stSelected : stNormal, 1, 0);
    T->CharHeight = Kind0.Height;
    T->CharWidth = Kind0.Width;
    T->CharSpacing = Kind0.Spacing;
    T->FontName = Kind0.FontName;
    T->SetAttr(1, Kind0.Color);
    T->SetVertical(Arg(N, 5) == 1);
    T->FitToString(Kind0.Width, Kind0.Spacing);
    const int Anchor = static_cast<int>(Arg(N, 4)) % 10;
    T->SetAnchor(static_cast<uint8_t>(Anchor < 1 ? 1 : Anchor), Kind0.Width, Kind0.Spacing, Kind0.Height);
    Add(lkTexts, std::move(T));
  }

  TMvkCanvasModel& Canvas;
  TSymbolScale S;
};

}  // namespace

void PreviewSymbolBlock(const TSymbolBlock& Block, TMvkCanvasModel& Canvas) {
  Canvas.ClearDocLists(0);
  Canvas.SetPaperSize(Zukei);
  TSymbolPreviewer(Canvas).Run(Block);
}
