/*
 * Turns a document into the bytes of a native drawing file and reports what those bytes cannot
 * keep. Check first finds contents that refuse the write; Write then emits the fixed part, the
 * counts, the record blocks and the layer states in one fixed order. Counting and writing pick
 * entities by the same class test, so the counts agree with the records that follow. Sizing runs
 * the same Write into a writer without a target, so the size comes from the writing code itself.
 * NativeLossLines writes nothing and only counts what would change or go missing.
 */
#include "files/MvkNativeWriter.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkBinaryStream.h"
#include "files/MvkLayerTable.h"
#include "files/MvkNativeFormat.h"
#include "files/MvkFieldLosses.h"
#include "files/MvkFieldText.h"
#include "files/MvkJwcLosses.h"
#include "files/MvkNativeRecordWriter.h"
#include "platform/Cp932.h"

namespace {

// The entity as class T, or null. Nearly every entity is exactly of the
// class its list holds, which a type comparison settles without the cost of
// a dynamic_cast; subclasses (arrows, elevation labels, building lines)
// take the full test.
template <class T>
const T* As(const TMvkData* E) {
  // A null entity has to leave here, since typeid of a dereferenced null pointer throws
  // std::bad_typeid.
  if (!E) return nullptr;
  if (typeid(*E) == typeid(T)) return static_cast<const T*>(E);
  return dynamic_cast<const T*>(E);
}

// Uses the same class test as ForEach: a list of five items with one of another class gives 4 here
// and four records later.
template <class T>
int32_t CountOf(const TMvkList& List) {
  int32_t N = 0;
  for (int i = 0; i < List.Count(); ++i) {
    if (As<T>(List.Item(i))) ++N;
  }
  return N;
}

// Refers to the document, the options and the byte writer without owning them, so they must
// outlive it. Write relies on a Check passed with the same document and DrawingFolder, because it
// casts path lengths to one byte without testing them again.
class TNativeWriter {
 public:
  TNativeWriter(TMvkBinaryWriter& Out, const TMvkWorkData& Doc, const TNativeWriteOptions& Options)
      : Out(Out), Records(Out), Doc(Doc), Options(Options) {}

  // Whether Doc fits the format; Error says why not.
  bool Check();
  void Write();
  QString Error;

 private:
  TMvkBinaryWriter& Out;
  TNativeRecordWriter Records;
  const TMvkWorkData& Doc;
  const TNativeWriteOptions& Options;

  void Progress(int32_t Step) const {
    if (Options.OnGaugeProgress) Options.OnGaugeProgress(Step);
  }
  const TMvkList& List(int Kind) const { return *Doc.Lists[static_cast<std::size_t>(Kind)]; }
  // Calls Write for the entities of class T or derived from it, in list order, and passes over the
  // rest. There is no early exit, so a callback that wants to stop keeps a flag of its own, as
  // Check does.
  template <class T, class F>
  void ForEach(int Kind, F Write) const {
    const TMvkList& L = List(Kind);
    for (int i = 0; i < L.Count(); ++i) {
      if (const auto* E = As<T>(L.Item(i))) Write(*E);
    }
  }
  // Path becomes the picture's own file name if that fits, otherwise the name relative to
  // DrawingFolder. False means nothing fitted, and Path then holds the last name tried.
  bool StoredPath(const TMvkImage& Image, std::string& Path) const;

  void WriteHeader();
  void WriteTail();
  void WriteCounts();
  void WritePicture(const TMvkImage& I);
  void WriteSurveyPoint(const TMvkServey& S, std::size_t Number);
  void WriteParcel(const TMvkKakuti& K);
  void WriteOleObject(const TMvkObj& O);
  void WriteLayerStates();
};

// ---------------------------------------------------------------- checks

bool TNativeWriter::StoredPath(const TMvkImage& Image, std::string& Path) const {
  Path = Image.FileName;
  if (Path.size() <= MaxStoredTextBytes) return true;
  if (!Options.DrawingFolder.isEmpty()) {
    const QString Relative =
        QDir(Options.DrawingFolder).relativeFilePath(mvk::Cp932ToQString(Image.FileName));
    // Measured again in CP932 because the limit counts bytes: a name of 130 two-byte characters
    // takes 260.
    Path = mvk::QStringToCp932(Relative);
    if (Path.size() <= MaxStoredTextBytes) return true;
  }
  return false;
}

bool TNativeWriter::Check() {
  bool Ok = true;
  ForEach<TMvkPaint>(lkPaints, [&](const TMvkPaint& P) {
    // Ok is tested first so that Error keeps the first refusal; a paint's message therefore wins
    // over a picture's.
    if (Ok && TNativeRecordWriter::BoundaryItems(P) > MaxStoredItems) {
      Error = NativePaintTooLargeMessage() + QString::number(TNativeRecordWriter::BoundaryItems(P));
      Ok = false;
    }
  });
  ForEach<TMvkImage>(lkImages, [&](const TMvkImage& I) {
    std::string Path;
    if (Ok && !StoredPath(I, Path)) {
      Error = NativePathTooLongMessage() + mvk::Cp932ToQString(I.FileName);
      Ok = false;
    }
  });
  return Ok;
}

// ---------------------------------------------------------------- fixed part

void TNativeWriter::WriteHeader() {
  Out.Raw(NativeMagic);
  Out.Raw(NativeVersionText);
  Out.Fill(43);
  Out.U8(Doc.PaperSizeIndex);
  Out.U8(Doc.CurColorNo);
  Out.U8(Doc.CurLineType);
  Out.U8(Doc.CharTypeIndex);
  Out.U8(ZeroByte);
  Out.NameField(Doc.DrawingMemo, 64, 64);
  Out.F32(Doc.PrintFrameOrigin.X);
  Out.F32(Doc.PrintFrameOrigin.Y);
  Out.U8(Doc.PrintFrameSize);
  // In reserved bytes, which other readers pass over: a drawing read from
  // a DXF file goes back to its place when it is written as DXF again.
  Out.F64(Doc.DxfOriginX);
  Out.F64(Doc.DxfOriginY);
  // The two doubles above take 16 of the 54 reserved bytes, which leaves 38; the sum must stay 54
  // or everything after it moves.
  Out.Fill(54 - 16);
}

void TNativeWriter::WriteTail() {
  Out.F64(Doc.ShadowLatitude);
  Out.F64(Doc.ShadowDeclination);
  Out.F64(Doc.ShadowPlaneHeight);
  Out.F32(Doc.SurveyAxisAngle);
  Out.Fill(57);
}

void TNativeWriter::WriteCounts() {
  int32_t Curves = 0;
  ForEach<TMvkCurve>(lkCurves, [&](const TMvkCurve& C) {
    // Counts records, not curves: a curve split into three pieces adds 3.
    Curves += static_cast<int32_t>(TNativeRecordWriter::PolylineRecords(C));
  });
  int32_t Survey = 0;
  // Slot 0 is passed over here and in Write alike. With slots 1 and 3 filled and slot 2 empty the
  // count is 2, while the points keep the numbers 1 and 3.
  for (std::size_t i = 1; i < Doc.SurveyPoints.size(); ++i) Survey += Doc.SurveyPoints[i] ? 1 : 0;
  int32_t Parcels = 0;
  for (const auto& K : Doc.Parcels) Parcels += K ? 1 : 0;
  // The slots stand in the order in which Write emits the blocks, so the two must change together.
  // An entry left out would still compile: the later counts would move up and the last slot would
  // be zero.
  const std::array<int32_t, NativeCountSlots> Counts = {
      CountOf<TMvkDot>(List(lkAuxPoints)),
      CountOf<TMvkDot>(List(lkDots)),
      CountOf<TMvkLine>(List(lkLines)),
      Curves,
      CountOf<TMvkArc>(List(lkArcs)),
      CountOf<TMvkPaint>(List(lkPaints)),
      CountOf<TMvkImage>(List(lkImages)),
      CountOf<TMvkText>(List(lkTexts)),
      CountOf<TMvkSize>(List(lkSizes)),
      Survey,
      Parcels,
      CountOf<TMvkObj>(List(lkObjects)),
  };
  for (int32_t N : Counts) Out.I32(N);
}

// ---------------------------------------------------------------- records

void TNativeWriter::WritePicture(const TMvkImage& I) {
  std::string Path;
  StoredPath(I, Path);  // checked before writing began
  Out.F32(I.GetCoord(1));
  Out.F32(I.GetCoord(2));
  Out.F32(I.GetEndCoord(1));
  Out.F32(I.GetEndCoord(2));
  Out.U8(I.PictureFlag ? '1' : '0');
  Out.U8(ZeroByte);
  Out.U8(ZeroByte);  // the old rotation code: the angle below is the rotation
  Out.U8(I.LayerGroup);
  Out.U8(I.Layer);
  // Fits one byte because Check refused longer paths; otherwise the cast would drop the high bits
  // and the length would no longer match the raw bytes below.
  Out.U8(static_cast<uint8_t>(Path.size()));
  Out.Fill(2);
  Out.F32(I.Rotation);
  Out.Fill(4);
  Out.Raw(Path);
  Out.U8(ZeroByte);
}


void TNativeWriter::WriteSurveyPoint(const TMvkServey& S, std::size_t Number) {
  // Prepared before the head, because the head holds its length: the size and the bytes must come
  // from this one string, not from S.Name.
  const std::string Name = FieldValue(TTextField::NativeField, S.Name, MaxStoredTextBytes);
  const TMvkText* Third = S.Labels[2].get();
  Out.F32(S.GetCoord(1));
  Out.F32(S.GetCoord(2));
  Out.F64(S.SurveyX);
  Out.F64(S.SurveyY);
  Out.U8(Third ? Third->LineType : ZeroByte);
  Out.U8(S.Symbol);
  Out.U8(S.SymbolSize);
  Out.U8(S.PointKind);
  Out.U8(static_cast<uint8_t>(Name.size()));
  Out.Fill(3);
  Out.F32(S.Elevation);
  Out.Fill(9);
  Out.Raw(Name);
  Out.U8(ZeroByte);
  // The first label carries the number the point is read back under.
  for (std::size_t i = 0; i < TMvkServey::LabelCount; ++i) {
    // A null label still gets a record, so a point is followed by LabelCount texts in any case.
    // For point 7 a missing first label becomes the text "7" at the point's position, and the
    // others become empty.
    Records.Label(S.Labels[i].get(), S.GetPos(), i == 0 ? std::to_string(Number) : std::string());
  }
}

void TNativeWriter::WriteParcel(const TMvkKakuti& K) {
  Out.Fill(8);
  Out.F64(K.Area);
  Out.I32(static_cast<int32_t>(K.Points.size()));
  Out.Fill(12);
  for (int32_t N : K.Points) Out.I32(N);
  for (const TMvkText* L :
       {K.NameLabel.get(), K.CategoryLabel.get(), K.OwnerLabel.get(), K.AreaLabel.get()}) {
    // A parcel takes four label records whatever it has, so their order alone tells name,
    // category, owner and area apart.
    Records.Label(L, TFPoint{}, std::string());
  }
}

void TNativeWriter::WriteOleObject(const TMvkObj& O) {
  Out.F32(O.GetCoord(1));
  Out.F32(O.GetCoord(2));
  Out.F32(O.GetEndCoord(1));
  Out.F32(O.GetEndCoord(2));
  Out.Fill(2);
  Out.U8(O.LayerGroup);
  Out.U8(O.Layer);
  Out.Fill(12);
  Out.Raw(O.SaveToBytes());
}

// Patterns without a caption are left out of both the count and the blocks, so the two loops must
// use the same test. Captions "A", "" and "B" give a count of 2 and two blocks, and B moves up to
// second place.
void TNativeWriter::WriteLayerStates() {
  Out.U8(LayerStatesSeparator);
  uint8_t Count = 0;
  for (const auto& P : Doc.LayerPatterns) Count += P.Caption.empty() ? 0 : 1;
  Out.U8(Count);
  for (const auto& P : Doc.LayerPatterns) {
    if (P.Caption.empty()) continue;
    const std::string Caption = FieldValue(TTextField::NativeField, P.Caption, MaxStoredTextBytes);
    Out.U8(static_cast<uint8_t>(Caption.size()));
    Out.Raw(Caption);
    for (uint8_t S : P.GroupStates) Out.U8(S);
    for (const auto& Row : P.LayerStates) {
      for (uint8_t S : Row) Out.U8(S);
    }
  }
}

void TNativeWriter::Write() {
  if (Options.OnGaugeMaxValKnow) Options.OnGaugeMaxValKnow(12);
  WriteHeader();
  WriteLayerTable(Out, true, Doc);
  WriteTail();
  WriteCounts();
  Progress(1);
  ForEach<TMvkDot>(lkAuxPoints, [this](const TMvkDot& D) { Records.Point(D, true); });
  Progress(2);
  ForEach<TMvkDot>(lkDots, [this](const TMvkDot& D) { Records.Point(D, false); });
  Progress(3);
  ForEach<TMvkLine>(lkLines, [this](const TMvkLine& L) { Records.Line(L); });
  Progress(4);
  ForEach<TMvkCurve>(lkCurves, [this](const TMvkCurve& C) { Records.Polyline(C); });
  Progress(5);
  ForEach<TMvkArc>(lkArcs, [this](const TMvkArc& A) { Records.Arc(A); });
  Progress(6);
  // Last to first: the reader puts each paint at the start of its bucket.
  const TMvkList& Paints = List(lkPaints);
  for (int i = Paints.Count() - 1; i >= 0; --i) {
    if (const auto* P = As<TMvkPaint>(Paints.Item(i))) Records.Paint(*P);
  }
  Progress(7);
  ForEach<TMvkImage>(lkImages, [this](const TMvkImage& I) { WritePicture(I); });
  Progress(8);
  ForEach<TMvkText>(lkTexts, [this](const TMvkText& T) { Records.Text(T); });
  Progress(9);
  ForEach<TMvkSize>(lkSizes, [this](const TMvkSize& S) { Records.Dimension(S); });
  Progress(10);
  for (std::size_t i = 1; i < Doc.SurveyPoints.size(); ++i) {
    if (Doc.SurveyPoints[i]) WriteSurveyPoint(*Doc.SurveyPoints[i], i);
  }
  Progress(11);
  for (const auto& K : Doc.Parcels) {
    if (K) WriteParcel(*K);
  }
  ForEach<TMvkObj>(lkObjects, [this](const TMvkObj& O) { WriteOleObject(O); });
  WriteLayerStates();
  Progress(12);
}

// The check runs before any byte goes to Target, so a refused document leaves it untouched. A
// device's refusal shows only at Flush, when part of the bytes may already be out.
template <class Sink>
bool WriteTo(Sink& Target, const TMvkWorkData& Doc, const TNativeWriteOptions& Options,
             QString* Error) {
  TMvkBinaryWriter Counter;
  TNativeWriter Checker(Counter, Doc, Options);
  if (!Checker.Check()) {
    if (Error) *Error = Checker.Error;
    return false;
  }
  TMvkBinaryWriter Out(Target);
  TNativeWriter Writer(Out, Doc, Options);
  Writer.Write();
  // Only a device can refuse bytes; its own message says why.
  if (!Out.Flush()) {
    // A byte vector has no errorString, so the branch has to be discarded at compile time for that
    // sink; a plain if would not compile.
    if constexpr (std::is_base_of_v<QIODevice, Sink>) {
      if (Error) *Error = Target.errorString();
    }
    return false;
  }
  return true;
}

}  // namespace

QString NativePaintTooLargeMessage() {
  return QString::fromUtf8("境界の要素が65535を超える塗りつぶしは保存できません：");
}

QString NativePathTooLongMessage() {
  return QString::fromUtf8("画像ファイルのパスが長すぎるため保存できません：");
}

int64_t NativeDrawingSize(const TMvkWorkData& Doc, const TNativeWriteOptions& Options,
                          QString* Error) {
  TMvkBinaryWriter Counter;
  TNativeWriter Writer(Counter, Doc, Options);
  if (!Writer.Check()) {
    if (Error) *Error = Writer.Error;
    return -1;
  }
  // Leaving out the callbacks keeps the sizing pass from moving the caller's gauge. The folder
  // must be carried over, since it decides whether a long picture path is stored relative, and
  // with it the byte count.
  TNativeWriteOptions Quiet;
  Quiet.DrawingFolder = Options.DrawingFolder;
  TNativeWriter Sizer(Counter, Doc, Quiet);
  Sizer.Write();
  // Check writes nothing, so Counter holds the bytes of the sizing pass alone.
  return static_cast<int64_t>(Counter.Written());
}

bool WriteNativeDrawing(QIODevice& Out, const TMvkWorkData& Doc, const TNativeWriteOptions& Options,
                        QString* Error) {
  return WriteTo(Out, Doc, Options, Error);
}

bool WriteNativeDrawing(std::vector<uint8_t>& Out, const TMvkWorkData& Doc,
                        const TNativeWriteOptions& Options, QString* Error) {
  return WriteTo(Out, Doc, Options, Error);
}

namespace {

bool NativeChanges(const std::string& Text, std::size_t MaxBytes) {
  return FieldChanges(TTextField::NativeField, Text, MaxBytes);
}

// A missing label loses nothing and gives false. Text and font name have separate limits, but a
// change in both is still one true, so callers that add the result count the text once.
bool TextChanges(const TMvkText* T) {
  return T && (NativeChanges(T->Text, MaxStoredTextBytes) || NativeChanges(T->FontName, StoredFontNameBytes));
}

}  // namespace

QStringList NativeLossLines(const TMvkWorkData& Doc) {
  TFieldChanges N = NameChanges(Doc, TTextField::NativeField);
  const TMvkList& Texts = *Doc.Lists[lkTexts];
  for (int i = 0; i < Texts.Count(); ++i) N.Entities += TextChanges(dynamic_cast<const TMvkText*>(Texts.Item(i)));
  const TMvkList& Sizes = *Doc.Lists[lkSizes];
  for (int i = 0; i < Sizes.Count(); ++i) {
    if (const auto* S = dynamic_cast<const TMvkSize*>(Sizes.Item(i))) N.Entities += TextChanges(S->Label.get());
  }
  for (const auto& P : Doc.SurveyPoints) {
    if (!P) continue;
    bool Changed = NativeChanges(P->Name, MaxStoredTextBytes);
    // A point whose name and two labels change adds 1 to Entities, not 3.
    for (const auto& L : P->Labels) Changed = Changed || TextChanges(L.get());
    N.Entities += Changed;
  }
  for (const auto& K : Doc.Parcels) {
    N.Entities += TextChanges(K->NameLabel.get()) || TextChanges(K->CategoryLabel.get()) ||
                  TextChanges(K->OwnerLabel.get()) || TextChanges(K->AreaLabel.get());
  }
  N.Memo = NativeChanges(Doc.DrawingMemo, MemoFieldBytes);
  for (const TLayerPattern& P : Doc.LayerPatterns) N.Captions += NativeChanges(P.Caption, MaxStoredTextBytes);
  QStringList Lines = FieldChangeLines(N);
  // Kept apart from N because these entities and parts are not shortened but absent when the file
  // is opened again.
  int Unkept = 0;
  for (const auto& List : Doc.Lists) Unkept += CountUnkept(*List);
  if (Unkept > 0) Lines << NativeUnkeptLine(Unkept);
  return Lines;
}

QString NativeUnkeptLine(int Count) {
  return LossLine("図形にならないデータ・長さ0.001mm以下の線（開くときに読み込まれません）", Count);
}
