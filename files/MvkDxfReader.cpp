#include "files/MvkDxfReader.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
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
const char* const DxfSkippedKindsText = "読み込めなかった図形: %1";
const char* const DxfWidePolylinesText = "幅のあるポリライン %1 本は幅なしの線で読み込みました";
const char* const DxfMissingCharactersText = "Shift-JISにない文字は「?」で読み込みました: %1";
const char* const DxfPaperSpaceText = "ペーパー空間（レイアウト）の図形 %1 個は読み込みませんでした";
const char* const DxfTrueColoursText = "RGBで色を指定した図形 %1 個は近い色番号の色で読み込みました";
const char* const DxfLineWeightsText = "線の太さを指定した図形 %1 個は線の太さなしで読み込みました";
const char* const DxfObliqueTextsText = "傾けた文字 %1 個は斜体で読み込みました";
const char* const DxfMirroredTextsText = "裏返しの文字 %1 個は同じ位置に読める向きで読み込みました";
const char* const DxfLostTextLooksText = "上線・取り消し線・一部だけの下線のある文字 %1 個はそれらなしで読み込みました";
const char* const DxfUnknownCodesText = "文字コード（%%nnn）に文字のない文字 %1 個はコードをそのまま読み込みました";
const char* const DxfLostTextLayoutsText =
    "文字の間隔・行内の位置揃え・段落の字下げや配置を指定したMTEXT %1 個はそれらなしで読み込みました";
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

// Entities made and inserts visited by block expansion: a floor that the
// blocks of a small real drawing fit in, and one more for every byte of the
// file (a real drawing's inserts and blocks take far more bytes than the
// entities they make). Whatever calls the reader, a few kilobytes of blocks
// inserting each other make tens of thousands of entities at most, read in
// moments even under the sanitizers, never millions.
constexpr int64_t ExpansionFloor = 20'000;
constexpr int64_t ExpansionPerByte = 1;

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

// What the read could not keep, one line each; empty when it kept all.
QStringList ReadNotes(const TDxfReadState& State, const TDxfReadContext& Ctx) {
  QStringList Notes;
  if (Ctx.ExpansionLimited) Notes << Text(DxfExpansionLimitText).arg(State.ExpandedEntities);
  if (!State.SkippedKinds.empty()) Notes << Text(DxfSkippedKindsText).arg(SkippedKindsList(State));
  if (State.PaperSpaceEntities > 0) Notes << Text(DxfPaperSpaceText).arg(State.PaperSpaceEntities);
  if (State.WidePolylines > 0) Notes << Text(DxfWidePolylinesText).arg(State.WidePolylines);
  if (State.TrueColourEntities > 0) Notes << Text(DxfTrueColoursText).arg(State.TrueColourEntities);
  if (State.WeightedEntities > 0) Notes << Text(DxfLineWeightsText).arg(State.WeightedEntities);
  if (State.ObliqueTexts > 0) Notes << Text(DxfObliqueTextsText).arg(State.ObliqueTexts);
  if (State.MirroredTexts > 0) Notes << Text(DxfMirroredTextsText).arg(State.MirroredTexts);
  if (State.LostTextLooks > 0) Notes << Text(DxfLostTextLooksText).arg(State.LostTextLooks);
  if (State.UnknownCharacterCodes > 0) Notes << Text(DxfUnknownCodesText).arg(State.UnknownCharacterCodes);
  if (State.LostTextLayouts > 0) Notes << Text(DxfLostTextLayoutsText).arg(State.LostTextLayouts);
  if (State.UnitsCode != 0 && !State.UnitsTaken) Notes << Text(DxfUnitsText).arg(UnitName(State.UnitsCode));
  if (const auto& Missing = State.Decoder.MissingCharacters(); !Missing.empty()) {
    QStringList Chars;
    for (const char32_t C : Missing) Chars << QString::fromUcs4(&C, 1);
    Notes << Text(DxfMissingCharactersText).arg(Chars.join(QLatin1Char(' ')));
  }
  return Notes;
}

}  // namespace

int64_t DxfExpansionBudget(int64_t FileBytes, const TDxfReadContext& Ctx) {
  const int64_t Relative = ExpansionFloor + ExpansionPerByte * std::max<int64_t>(FileBytes, 0);
  return std::min(Ctx.MaxExpandedEntities, Relative);
}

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

// Reads the sections in file order; false when a section ended the file.
// Sets SawSection and SawEntities as the sections come.
void ReadSections(TDxfTokenizer& In, TDxfReadState& State, bool& SawSection, bool& SawEntities) {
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
      End = ReadDxfTables(In, State);
    } else if (Name.Code == 2 && Name.Value == "BLOCKS") {
      End = ReadDxfBlocks(In, State);
    } else if (Name.Code == 2 && Name.Value == "ENTITIES") {
      SawEntities = true;
      End = ReadDxfEntities(In, State);
    } else {
      End = SkipDxfSection(In, State);
    }
    if (End == TDxfSectionEnd::EndOfFile) return;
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
  State.ExpansionBudget = DxfExpansionBudget(static_cast<int64_t>(Bytes.size()), State.Ctx);
  TDxfTokenizer In(Bytes);
  ReadSections(In, State, SawSection, SawEntities);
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
  // The sheet's width that the drawing needs to fit both ways.
  const long double Scale = DxfScaleForWidth(std::max(Width, Height * Long / Short), Long);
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
    const std::size_t End = std::min(Bytes.find('\n'), Bytes.size());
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
