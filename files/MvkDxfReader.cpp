#include "files/MvkDxfReader.h"

#include <QFile>
#include <cstring>
#include <string_view>

#include "core/MvkWorkData.h"
#include "files/MvkDxfEntities.h"
#include "files/MvkDxfReadState.h"
#include "files/MvkDxfSections.h"
#include "files/MvkDxfTokenizer.h"
#include "platform/UiServices.h"

const char* const DxfFormatErrorText = "DXF Format Error";
const char* const DxfNoEntitiesText = "ENTITIEセクションがありません";
const char* const DxfBinaryText =
    "バイナリ形式のDXFファイルは読み込めません。アスキー形式(ASCII)"
    "のDXFファイルで保存し直してください。";
const char* const DxfNotDxfText = "アスキー形式(ASCII)のDXFファイルではないため読み込めません。";
const char* const DxfBadNumberText = "DXFファイルの %1 行目の数値が正しくありません。";
const char* const DxfCannotOpenText = "DXFファイルを開けませんでした。";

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

}  // namespace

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

int ReadDxfDrawing(const QByteArray& Data, TMvkWorkData& Doc, TDxfReadContext& Ctx) {
  Ctx.Message.clear();
  Ctx.SyntaxLine = 0;
  Ctx.EntityCount = 0;
  Ctx.SkippedInserts = 0;
  Ctx.ScaleFromExtents = false;
  Ctx.ExpansionLimited = false;
  const std::string_view Bytes(Data.constData(), static_cast<std::size_t>(Data.size()));
  if (Bytes.substr(0, BinarySentinel.size()) == BinarySentinel) {
    return Refuse(Ctx, drNotAsciiDxf, Text(DxfBinaryText));
  }
  if (LooksBinary(Bytes)) return Refuse(Ctx, drNotAsciiDxf, Text(DxfNotDxfText));

  TDxfTokenizer In(Bytes);
  TDxfReadState State(Doc, Ctx);
  if (Ctx.OnGaugeMaxValKnow) Ctx.OnGaugeMaxValKnow(In.LineCount());
  bool SawSection = false, SawEntities = false;
  ReadSections(In, State, SawSection, SawEntities);

  const TDxfSyntaxError& Fault = In.Failed() ? In.Error() : State.Fault;
  if (Fault.Fault != TDxfSyntaxFault::None) {
    Ctx.SyntaxLine = Fault.Line;
    // A file that breaks the pair syntax before its first section is no DXF
    // file at all: say so rather than quote a line of it.
    if (!SawSection) return Refuse(Ctx, drNotAsciiDxf, Text(DxfNotDxfText));
    Ctx.Message = FaultMessage(Fault, State);
    if (Fault.Fault == TDxfSyntaxFault::BadNumber) {
      ShowError(Ctx);
    } else {
      ShowMessage(Ctx);
    }
    return drSyntaxError;
  }

  State.Commit();
  if (Ctx.OnGaugeProgress) Ctx.OnGaugeProgress(In.LineCount());
  if (!SawEntities) {
    Ctx.Message = Text(DxfNoEntitiesText);
    ShowMessage(Ctx);
    return drNoEntities;
  }
  return drOk;
}

int ReadDxfDrawing(QIODevice& Device, TMvkWorkData& Doc, TDxfReadContext& Ctx) {
  return ReadDxfDrawing(Device.readAll(), Doc, Ctx);
}

int ReadDxfFile(const QString& FileName, TMvkWorkData& Doc, TDxfReadContext& Ctx) {
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly)) {
    return Refuse(Ctx, drCannotOpen, Text(DxfCannotOpenText));
  }
  return ReadDxfDrawing(File, Doc, Ctx);
}
