#include "files/MvkDxfReader.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/MvkWorkData.h"
#include "files/MvkDxfEntities.h"
#include "files/MvkDxfReadState.h"
#include "files/MvkDxfSections.h"
#include "files/MvkDxfTokenizer.h"
#include "platform/BoundedRead.h"
#include "platform/MappedFile.h"
#include "platform/MappedPages.h"
#include "platform/UiServices.h"
#include "platform/RegularFile.h"

const char* const DxfFormatErrorText = "DXF Format Error";
const char* const DxfNoEntitiesText = "ENTITIESセクションがありません";
const char* const DxfBinaryText =
    "バイナリ形式のDXFファイルは読み込めません。アスキー形式(ASCII)"
    "のDXFファイルで保存し直してください。";
const char* const DxfNotDxfText = "アスキー形式(ASCII)のDXFファイルではないため読み込めません。";
const char* const DxfBadNumberText = "DXFファイルの %1 行目の数値が正しくありません。";
const char* const DxfCannotOpenText = "DXFファイルを開けませんでした。";
const char* const DxfExpansionLimitText =
    "ブロックの挿入が多すぎるため、ブロックの展開を途中で打ち切りました"
    "（ブロックから作った図形 %1 個）。";
const char* const DxfMissingBlocksText = "定義のないブロックの挿入 %1 個は読み込みませんでした";
const char* const DxfSelfInsertsText = "自分自身を挿入するブロックの挿入 %1 個は展開しませんでした";
const char* const DxfDeepInsertsText = "32段より深く入れ子になったブロックの挿入 %1 個は展開しませんでした";
const char* const DxfWidePolylinesText = "幅のあるポリライン %1 本は幅なしの線で読み込みました";
const char* const DxfPaperSpaceText = "ペーパー空間（レイアウト）の図形 %1 個は読み込みませんでした";
const char* const DxfTrueColoursText = "RGBで色を指定した図形 %1 個は近い色番号の色で読み込みました";
const char* const DxfLineWeightsText = "線の太さを指定した図形 %1 個は線の太さなしで読み込みました";
const char* const DxfObliqueTextsText = "傾けた文字 %1 個は斜体で読み込みました";
const char* const DxfMirroredTextsText = "裏返しの文字 %1 個は同じ位置に読める向きで読み込みました";
const char* const DxfLostTextLooksText = "上線・取り消し線・一部だけの下線のある文字 %1 個はそれらなしで読み込みました";
const char* const DxfUnknownCodesText = "文字コード（%%nnn）に文字のない文字 %1 個はコードをそのまま読み込みました";
const char* const DxfLostTextLayoutsText =
    "文字の間隔・行内の位置揃え・段落の字下げや配置を指定したMTEXT %1 個はそれらなしで読み込みました";
const char* const DxfSalvagedLineText = "グループコードではない行を直前のグループコードの値として読みました: %1";
const char* const DxfMergedLayersText = "16番目以降のレイヤ %1 をレイヤ F にまとめました";
const char* const DxfCutLayerNamesText = "8バイトを超えるレイヤ名 %1 を8バイトまでに切り詰めました";
const char* const DxfMergedColoursText = "6番目以降の色 %1 を色 6 にまとめました";
const char* const DxfMergedHeightsText = "10番目以降の文字高さ %1 を文字種 10 にまとめました";
const char* const DxfUnitsText = "図面の単位（%1）は用紙に表せないため、1単位を1mmとして読み込みました";

namespace {

constexpr std::string_view BinarySentinel = "AutoCAD Binary DXF";

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

void ShowError(const TDxfReadContext& Ctx) {
  if (!Ctx.Quiet) mvk::ShowError(Ctx.Message);
}

void ShowMessage(const TDxfReadContext& Ctx) {
  if (!Ctx.Quiet) mvk::ShowMessage(Ctx.Message);
}

int Refuse(TDxfReadContext& Ctx, int Result, const QString& Message) {
  Ctx.Message = Message;
  ShowError(Ctx);
  return Result;
}

// A refusal of what was read from a file that changed meanwhile names the
// change: the bytes it saw were no drawing of the file.
int RefuseRead(TDxfReadContext& Ctx, const mvk::TMappedFile* Mapped, int Result, const QString& Message) {
  if (Mapped && !Mapped->Unchanged()) return Refuse(Ctx, drChanged, QString::fromUtf8(mvk::FileChangedWhileReadText));
  return Refuse(Ctx, Result, Message);
}

// An ASCII DXF file is text: a NUL byte anywhere means another kind of file.
bool LooksBinary(std::string_view Data) {
  return std::memchr(Data.data(), 0, Data.size()) != nullptr;
}

// The one message for the fault that stopped the read.
QString FaultMessage(const TDxfSyntaxError& Fault, TDxfReadState& State) {
  switch (Fault.Fault) {
    case TDxfSyntaxFault::EmptyCode:
      return Text(DxfFormatErrorText);
    case TDxfSyntaxFault::BadCode:
      return State.Decoder.ToUnicode(Fault.Text);
    default:
      return Text(DxfBadNumberText).arg(Fault.Line);
  }
}

// Entities made and inserts visited by block expansion, one bound however
// the blocks are inserted (one INSERT each, or the rows and columns of
// one): far beyond the arrays of real drawings (100 x 100 copies of a
// block of ten lines read whole), while a few bytes of blocks inserting
// each other or of huge arrays end in moments with bounded memory.
constexpr int64_t ExpansionBound = 200'000;

// "SPLINE 6, ELLIPSE 3, HATCH 2": the kinds passed over, most frequent first.
QString SkippedKindsList(const TDxfReadState& State) {
  std::vector<std::pair<std::string_view, int32_t>> Kinds(State.SkippedKinds.begin(),
                                                          State.SkippedKinds.end());
  std::stable_sort(Kinds.begin(), Kinds.end(),
                   [](const auto& A, const auto& B) { return A.second > B.second; });
  QStringList Parts;
  for (const auto& [Name, Count] : Kinds) {
    Parts << QString::fromLatin1(Name.data(), static_cast<qsizetype>(Name.size())) +
                 QLatin1Char(' ') + QString::number(Count);
  }
  return Parts.join(QStringLiteral(", "));
}

// The name of a unit the read does not take ($INSUNITS).
QString UnitName(int32_t Code) {
  switch (Code) {
    case 17: return QStringLiteral("ギガメートル");
    case 18: return QStringLiteral("天文単位");
    case 19: return QStringLiteral("光年");
    case 20: return QStringLiteral("パーセク");
    default: return QStringLiteral("コード %1").arg(Code);
  }
}

QString Count(int64_t N) { return N > 0 ? QString::number(N) : QString(); }

QString UnitsArgument(const TDxfReadState& State) {
  if (State.UnitsUnread) {
    return QStringLiteral("コード「%1」")
        .arg(QString::fromLatin1(State.UnitsText.data(), static_cast<qsizetype>(State.UnitsText.size())));
  }
  return State.UnitsCode != 0 && !State.UnitsTaken ? UnitName(State.UnitsCode) : QString();
}

QString MissingCharacters(const TDxfReadState& State) {
  QStringList Chars;
  for (const char32_t C : State.Decoder.MissingCharacters()) Chars << QString::fromUcs4(&C, 1);
  return Chars.join(QLatin1Char(' '));
}

// Every kind of thing a read does not keep as drawn, in the order the
// message names them: its line, and what fills it in (empty when the read
// kept all of that kind).
struct TReadLoss {
  const char* const& Template;
  QString (*Argument)(const TDxfReadState&, const TDxfReadContext&);
};
const TReadLoss ReadLosses[] = {
    {DxfSalvagedLineText, [](const TDxfReadState& S, const TDxfReadContext&) { return S.Salvaged ? S.SalvagedText : QString(); }},
    {DxfExpansionLimitText,
     [](const TDxfReadState& S, const TDxfReadContext& C) { return C.ExpansionLimited ? QString::number(S.ExpandedEntities) : QString(); }},
    {DxfMissingBlocksText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.MissingBlockInserts); }},
    {DxfSelfInsertsText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.SelfInserts); }},
    {DxfDeepInsertsText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.DeepInserts); }},
    {SkippedKindsReadText, [](const TDxfReadState& S, const TDxfReadContext&) { return SkippedKindsList(S); }},
    {DxfPaperSpaceText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.PaperSpaceEntities); }},
    {DxfWidePolylinesText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.WidePolylines); }},
    {DxfTrueColoursText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.TrueColourEntities); }},
    {DxfLineWeightsText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.WeightedEntities); }},
    {DxfObliqueTextsText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.ObliqueTexts); }},
    {DxfMirroredTextsText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.MirroredTexts); }},
    {DxfLostTextLooksText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.LostTextLooks); }},
    {DxfUnknownCodesText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.UnknownCharacterCodes); }},
    {LongTextsReadText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.LongTexts); }},
    {DxfLostTextLayoutsText, [](const TDxfReadState& S, const TDxfReadContext&) { return Count(S.LostTextLayouts); }},
    {DxfUnitsText, [](const TDxfReadState& S, const TDxfReadContext&) { return UnitsArgument(S); }},
    {MissingCharactersReadText, [](const TDxfReadState& S, const TDxfReadContext&) { return MissingCharacters(S); }},
};

// What the read could not keep, one line each; empty when it kept all.
QStringList ReadNotes(const TDxfReadState& State, const TDxfReadContext& Ctx) {
  QStringList Notes;
  for (const TReadLoss& Loss : ReadLosses) {
    const QString Argument = Loss.Argument(State, Ctx);
    // A line that was blank is named as such: its text is empty.
    if (!Argument.isEmpty() || (&Loss.Template == &DxfSalvagedLineText && State.Salvaged)) {
      Notes << Text(Loss.Template).arg(Argument);
    }
  }
  return Notes;
}

}  // namespace

std::vector<const char*> DxfReadLossTexts() {
  std::vector<const char*> Out;
  for (const TReadLoss& Loss : ReadLosses) Out.push_back(Loss.Template);
  for (const char* Merge : {DxfMergedLayersText, DxfCutLayerNamesText, DxfMergedColoursText, DxfMergedHeightsText}) {
    Out.push_back(Merge);
  }
  return Out;
}

int64_t DxfExpansionBudget(const TDxfReadContext& Ctx) { return std::min(Ctx.MaxExpandedEntities, ExpansionBound); }

TDxfSectionEnd ReadDxfEntities(TDxfTokenizer& In, TDxfReadState& State) {
  TDxfEntityBuilder Builder(State, State.TopLevelMap(), -1, false, 0);
  std::vector<TDxfPair> Pairs;
  std::string_view Type;
  int32_t TypeLine = 0;
  bool InRecord = false;
  auto Flush = [&] {
    if (!InRecord) return;
    TDxfRecord R{Type, TypeLine, Pairs.data(), Pairs.data() + Pairs.size()};
    Builder.Add(R);
    Pairs.clear();
    InRecord = false;
  };
  TDxfPair P;
  bool AtEof = false;
  TDxfSectionEnd End = TDxfSectionEnd::EndOfFile;
  while (!State.Failed() && DxfNextPair(In, State, P)) {
    if (P.Code != 0) {
      if (InRecord) Pairs.push_back(P);
      continue;
    }
    Flush();
    if (DxfEndsSection(P, AtEof)) {
      End = AtEof ? TDxfSectionEnd::EndOfFile : TDxfSectionEnd::EndSec;
      break;
    }
    Type = P.Value;
    TypeLine = P.Line;
    InRecord = true;
  }
  if (!State.Failed()) Flush();  // a section cut off by the end of the data
  Builder.Finish();
  return State.Failed() ? TDxfSectionEnd::EndOfFile : End;
}

namespace {

// Whether Rest holds a line that is only Word (blanks around it allowed).
bool HasLine(std::string_view Rest, std::string_view Word) {
  for (std::size_t At = Rest.find(Word); At != std::string_view::npos; At = Rest.find(Word, At + 1)) {
    std::size_t Before = At, After = At + Word.size();
    while (Before > 0 && (Rest[Before - 1] == ' ' || Rest[Before - 1] == '\t')) --Before;
    while (After < Rest.size() && (Rest[After] == ' ' || Rest[After] == '\t')) ++After;
    const bool StartsLine = Before == 0 || Rest[Before - 1] == '\n' || Rest[Before - 1] == '\r';
    const bool EndsLine = After == Rest.size() || Rest[After] == '\n' || Rest[After] == '\r';
    if (StartsLine && EndsLine) return true;
  }
  return false;
}

// Reads the sections in file order. An ENTITIES section before the
// TABLES section is passed over and left in Deferred (with every ENTITIES
// section after it), to be read once the tables are known: its layers
// take the table's spelling and look.
void ReadSectionsInOrder(TDxfTokenizer& In, TDxfReadState& State, bool& SawSection, bool& SawEntities,
                         std::vector<TDxfTokenizer>& Deferred) {
  bool SawTables = false;
  TDxfPair P;
  while (!State.Failed() && DxfNextPair(In, State, P)) {
    if (P.Code != 0) continue;  // stray pairs between sections
    if (P.Value == "EOF") return;
    if (P.Value != "SECTION") continue;
    SawSection = true;
    TDxfPair Name;
    if (!DxfNextPair(In, State, Name)) return;
    TDxfSectionEnd End;
    if (Name.Code == 2 && Name.Value == "HEADER") {
      End = ReadDxfHeader(In, State);
    } else if (Name.Code == 2 && Name.Value == "TABLES") {
      SawTables = true;
      End = ReadDxfTables(In, State);
    } else if (Name.Code == 2 && Name.Value == "BLOCKS") {
      End = ReadDxfBlocks(In, State);
    } else if (Name.Code == 2 && Name.Value == "ENTITIES") {
      SawEntities = true;
      // Once one is deferred, the later ones follow it, in file order.
      if (!Deferred.empty() || (!SawTables && HasLine(In.Rest(), "TABLES"))) {
        Deferred.push_back(In);
        End = SkipDxfSection(In, State);
      } else {
        End = ReadDxfEntities(In, State);
      }
    } else {
      End = SkipDxfSection(In, State);
    }
    if (End == TDxfSectionEnd::EndOfFile) return;
  }
}

void ReadSections(TDxfTokenizer& In, TDxfReadState& State, bool& SawSection, bool& SawEntities) {
  std::vector<TDxfTokenizer> Deferred;
  ReadSectionsInOrder(In, State, SawSection, SawEntities, Deferred);
  for (TDxfTokenizer& Entities : Deferred) {
    if (!State.Failed()) ReadDxfEntities(Entities, State);
  }
}

}  // namespace

namespace {

void ResetResults(TDxfReadContext& Ctx) {
  Ctx.Message.clear();
  Ctx.SyntaxLine = 0;
  Ctx.EntityCount = 0;
  Ctx.SkippedInserts = 0;
  Ctx.ScaleFromExtents = false;
  Ctx.ExpansionLimited = false;
  Ctx.SkippedEntities = 0;
  Ctx.PaperSpaceEntities = 0;
  Ctx.UnheldBySingles = 0;
}

// One pass over the file's sections into State; the fault that stopped it.
TDxfSyntaxError ReadPass(std::string_view Bytes, TDxfReadState& State, bool& SawSection,
                         bool& SawEntities) {
  State.ExpansionBudget = DxfExpansionBudget(State.Ctx);
  TDxfTokenizer In(Bytes);
  ReadSections(In, State, SawSection, SawEntities);
  State.Salvaged = In.Salvaged();
  if (State.Salvaged) State.SalvagedText = State.Decoder.ToUnicode(In.SalvagedText());
  return In.Failed() ? In.Error() : State.Fault;
}

// A file whose header gives no usable extents: its scale and origin come
// from the extents of what the first pass made (at the factor in force), so
// that the drawing lands on the sheet rather than as a speck in its corner
// or far beyond it. False when that pass made nothing to measure.
bool ScaleFromEntities(const TDxfReadState& First, TDxfReadState& Next) {
  bool Any = false;
  TFRect Box;
  for (const TMvkItems& Items : First.Items) {
    for (const auto& D : Items) {
      TFRect R;
      D->GetExtent(R);
      if (!Any) Box = {R.x1, R.y1, R.x1, R.y1};
      WidenRect(Box, TFPoint{R.x1, R.y1});
      WidenRect(Box, TFPoint{R.x2, R.y2});
      Any = true;
    }
  }
  if (!Any || !(First.Factor > 0)) return false;
  // Millimetres of the real size: drawing units in the file's units.
  const double Width = (static_cast<double>(Box.x2) - Box.x1) / First.Factor * First.Units;
  const double Height = (static_cast<double>(Box.y2) - Box.y1) / First.Factor * First.Units;
  const int Long = DxfPaperLongSide(First.Doc.PaperSizeIndex);
  const double Short = std::round(Long / std::sqrt(2.0));
  // The sheet's width that the drawing needs to fit both ways. A drawing of
  // no size (a lone point, or a text too small to measure at the first
  // pass's scale) is narrower than any sheet: 1:1 by the same rule, its
  // corner at the sheet's origin like any other drawing's.
  const double Needed = std::max(Width, Height * Long / Short);
  const long double Scale = Needed == 0 ? 1 : DxfScaleForWidth(Needed, Long);
  if (Scale <= 0) return false;
  Next.Preset = true;
  Next.OriginX = Box.x1 / First.Factor + First.OriginX;
  Next.OriginY = Box.y1 / First.Factor + First.OriginY;
  Next.NewScale = Scale;
  Next.Units = First.Units;
  Next.Factor = static_cast<double>(First.Units / Scale);
  return true;
}

// Whether the file opens with the comment this program's writer puts first.
bool WrittenHere(std::string_view Bytes) {
  auto Line = [&Bytes] {
    // Lines end in LF (after a CR or not), or in CR alone.
    std::size_t End = Bytes.find('\n');
    if (End == std::string_view::npos) End = std::min(Bytes.find('\r'), Bytes.size());
    const std::string_view L = Bytes.substr(0, End);
    Bytes.remove_prefix(std::min(End + 1, Bytes.size()));
    return DxfTrim(L);
  };
  return Line() == "999" && Line() == DxfOwnComment;
}

int ReadDxfBytes(const QByteArray& Data, TMvkWorkData& Doc, TDxfReadContext& Ctx, mvk::TMappedFile* Mapped);

}  // namespace

int ReadDxfDrawing(const QByteArray& Data, TMvkWorkData& Doc, TDxfReadContext& Ctx) {
  return ReadDxfBytes(Data, Doc, Ctx, nullptr);
}

namespace {

int ReadDxfBytes(const QByteArray& Data, TMvkWorkData& Doc, TDxfReadContext& Ctx, mvk::TMappedFile* Mapped) {
  mvk::TMappedPages* Pages = Mapped ? &Mapped->Pages() : nullptr;
  ResetResults(Ctx);
  const std::string_view Bytes(Data.constData(), static_cast<std::size_t>(Data.size()));
  if (Bytes.substr(0, BinarySentinel.size()) == BinarySentinel) {
    return RefuseRead(Ctx, Mapped, drNotAsciiDxf, Text(DxfBinaryText));
  }
  if (LooksBinary(Bytes)) return RefuseRead(Ctx, Mapped, drNotAsciiDxf, Text(DxfNotDxfText));

  // The gauge counts bytes: a count of lines would take a pass of its own.
  const auto Size = static_cast<int32_t>(std::min<qsizetype>(Data.size(), INT32_MAX));
  if (Ctx.OnGaugeMaxValKnow) Ctx.OnGaugeMaxValKnow(Size);
  auto State = std::make_unique<TDxfReadState>(Doc, Ctx);
  const bool Own = WrittenHere(Bytes);
  State->Own = Own;
  State->Pages = Pages;
  bool SawSection = false, SawEntities = false;
  TDxfSyntaxError Fault = ReadPass(Bytes, *State, SawSection, SawEntities);
  if (Fault.Fault == TDxfSyntaxFault::None && State->NoExtents && Ctx.FitToSheet) {
    auto Next = std::make_unique<TDxfReadState>(Doc, Ctx);
    Next->Own = Own;
    Next->Pages = Pages;
    if (ScaleFromEntities(*State, *Next)) {
      Next->GaugeDone = true;
      if (Pages) Pages->Restart();
      State = std::move(Next);
      ResetResults(Ctx);
      Fault = ReadPass(Bytes, *State, SawSection, SawEntities);
    }
  }

  // What was read from a file that changed meanwhile is no drawing of it,
  // whatever it made of the bytes.
  if (Mapped && !Mapped->Unchanged()) return RefuseRead(Ctx, Mapped, drChanged, {});

  if (Fault.Fault != TDxfSyntaxFault::None) {
    Ctx.SyntaxLine = Fault.Line;
    // A file that breaks the pair syntax before its first section is no DXF
    // file at all: say so rather than quote a line of it.
    if (!SawSection) return Refuse(Ctx, drNotAsciiDxf, Text(DxfNotDxfText));
    Ctx.Message = FaultMessage(Fault, *State);
    if (Fault.Fault == TDxfSyntaxFault::BadNumber) {
      ShowError(Ctx);
    } else {
      ShowMessage(Ctx);
    }
    return drSyntaxError;
  }

  // Lines taken as values with no section read are no damaged DXF file but
  // text of another kind.
  if (!SawSection && State->Salvaged) return Refuse(Ctx, drNotAsciiDxf, Text(DxfNotDxfText));

  State->Commit();
  if (Ctx.OnGaugeProgress) Ctx.OnGaugeProgress(Size);
  for (const auto& Kind : State->SkippedKinds) Ctx.SkippedEntities += Kind.second;
  Ctx.PaperSpaceEntities = State->PaperSpaceEntities;
  Ctx.UnheldBySingles = State->UnheldBySingles;
  QStringList Notes = ReadNotes(*State, Ctx);
  Notes << State->MergeNotes();
  if (!SawEntities) Notes.prepend(Text(DxfNoEntitiesText));
  if (!Notes.isEmpty()) {
    Ctx.Message = Notes.join(QLatin1Char('\n'));
    ShowMessage(Ctx);
  }
  return SawEntities ? drOk : drNoEntities;
}

}  // namespace

int ReadDxfDrawing(QIODevice& Device, TMvkWorkData& Doc, TDxfReadContext& Ctx) {
  // A mapped file costs no copy of its bytes: the reader's values are views
  // into them, which live until the read has given its entities away.
  const mvk::TFileBytes File(Device, DxfMaxFileBytes);
  if (!File.Ok()) {
    const auto* Named = qobject_cast<const QFileDevice*>(&Device);
    const QString Name = Named ? Named->fileName() : QString();
    return Refuse(Ctx, drCannotOpen,
                  Text(DxfCannotOpenText) + QLatin1Char('\n') + (Name.isEmpty() ? QString() : Name + QLatin1Char('\n')) +
                      File.Refusal());
  }
  return ReadDxfBytes(File.View(), Doc, Ctx, File.Mapped());
}

int ReadDxfFile(const QString& FileName, TMvkWorkData& Doc, TDxfReadContext& Ctx) {
  mvk::TRegularFile File;
  QString Reason;
  if (!File.Open(FileName, Reason)) {
    return Refuse(Ctx, drCannotOpen, Text(DxfCannotOpenText) + QLatin1Char('\n') + Reason);
  }
  return ReadDxfDrawing(File, Doc, Ctx);
}
