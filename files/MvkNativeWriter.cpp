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
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkBinaryStream.h"
#include "files/MvkLayerTable.h"
#include "files/MvkNativeFormat.h"
#include "platform/Cp932.h"

namespace {

constexpr uint8_t Zero = 0;

// The entity as class T, or null. Nearly every entity is exactly of the
// class its list holds, which a type comparison settles without the cost of
// a dynamic_cast; subclasses (arrows, elevation labels, building lines)
// take the full test.
template <class T>
const T* As(const TMvkData* E) {
  if (!E) return nullptr;
  if (typeid(*E) == typeid(T)) return static_cast<const T*>(E);
  return dynamic_cast<const T*>(E);
}

// What a part of a paint boundary or a dimension line is written as.
enum class TPart { Line, Polyline, Arc, Other };

TPart PartKind(const TMvkData* E) {
  if (!E) return TPart::Other;
  const std::type_info& Type = typeid(*E);
  if (Type == typeid(TMvkLine)) return TPart::Line;
  if (Type == typeid(TMvkCurve)) return TPart::Polyline;
  if (Type == typeid(TMvkArc)) return TPart::Arc;
  if (dynamic_cast<const TMvkCurve*>(E)) return TPart::Polyline;
  if (dynamic_cast<const TMvkLine*>(E)) return TPart::Line;
  if (dynamic_cast<const TMvkArc*>(E)) return TPart::Arc;
  return TPart::Other;
}

std::size_t Pieces(const TMvkCurve& C) {
  const std::size_t N = C.Segments.size();
  return N == 0 ? 1 : (N + MaxStoredItems - 1) / MaxStoredItems;
}

// Boundary items a paint's parts take in the file, long polylines split.
std::size_t BoundaryItems(const TMvkPaint& P) {
  std::size_t N = 0;
  for (const auto& Part : P.Boundary) {
    switch (PartKind(Part.get())) {
      case TPart::Polyline: N += Pieces(static_cast<const TMvkCurve&>(*Part)); break;
      case TPart::Line:
      case TPart::Arc: ++N; break;
      case TPart::Other: break;
    }
  }
  return N;
}

int16_t Clamp16(int32_t V) {
  return static_cast<int16_t>(std::clamp<int32_t>(V, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

std::string Cut(const std::string& S, std::size_t Max) {
  return S.size() > Max ? mvk::Cp932Truncate(S, Max) : S;
}

template <class T>
int32_t CountOf(const TMvkList& List) {
  int32_t N = 0;
  for (int i = 0; i < List.Count(); ++i) {
    if (As<T>(List.Item(i))) ++N;
  }
  return N;
}

class TNativeWriter {
 public:
  TNativeWriter(TMvkBinaryWriter& Out, const TMvkWorkData& Doc, const TNativeWriteOptions& Options)
      : Out(Out), Doc(Doc), Options(Options) {}

  // Whether Doc fits the format; Error says why not.
  bool Check();
  void Write();
  QString Error;

 private:
  TMvkBinaryWriter& Out;
  const TMvkWorkData& Doc;
  const TNativeWriteOptions& Options;

  void Progress(int32_t Step) const {
    if (Options.OnGaugeProgress) Options.OnGaugeProgress(Step);
  }
  const TMvkList& List(int Kind) const { return *Doc.Lists[static_cast<std::size_t>(Kind)]; }
  template <class T, class F>
  void ForEach(int Kind, F Write) const {
    const TMvkList& L = List(Kind);
    for (int i = 0; i < L.Count(); ++i) {
      if (const auto* E = As<T>(L.Item(i))) Write(*E);
    }
  }
  bool StoredPath(const TMvkImage& Image, std::string& Path) const;

  void WriteHeader();
  void WriteTail();
  void WriteCounts();
  void WritePoint(const TMvkDot& D, bool Aux);
  void WriteLine(const TMvkLine& L);
  void WritePolyline(const TMvkCurve& C);
  void WritePolylinePiece(const TMvkCurve& C, std::size_t From, std::size_t To);
  void WriteArc(const TMvkArc& A);
  void WritePaint(const TMvkPaint& P);
  void WritePicture(const TMvkImage& I);
  void WriteText(const TMvkText& T);
  void WriteLabel(const TMvkText* T, TFPoint At, const std::string& Default);
  void WriteDimension(const TMvkSize& S);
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
    Path = mvk::QStringToCp932(Relative);
    if (Path.size() <= MaxStoredTextBytes) return true;
  }
  return false;
}

bool TNativeWriter::Check() {
  bool Ok = true;
  ForEach<TMvkPaint>(lkPaints, [&](const TMvkPaint& P) {
    if (Ok && BoundaryItems(P) > MaxStoredItems) {
      Error = NativePaintTooLargeMessage() + QString::number(BoundaryItems(P));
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
  Out.U8(Zero);
  Out.NameField(Doc.DrawingMemo, 64, 64);
  Out.F32(Doc.PrintFrameOrigin.X);
  Out.F32(Doc.PrintFrameOrigin.Y);
  Out.U8(Doc.PrintFrameSize);
  Out.Fill(54);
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
  ForEach<TMvkCurve>(lkCurves,
                     [&](const TMvkCurve& C) { Curves += static_cast<int32_t>(Pieces(C)); });
  int32_t Survey = 0;
  for (std::size_t i = 1; i < Doc.SurveyPoints.size(); ++i) Survey += Doc.SurveyPoints[i] ? 1 : 0;
  int32_t Parcels = 0;
  for (const auto& K : Doc.Parcels) Parcels += K ? 1 : 0;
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

void TNativeWriter::WritePoint(const TMvkDot& D, bool Aux) {
  const bool Plain = Aux || typeid(D) == typeid(TMvkDot);
  const auto* Arrow = Plain ? nullptr : dynamic_cast<const TMvkArrow*>(&D);
  Out.F32(D.GetCoord(1));
  Out.F32(D.GetCoord(2));
  Out.U8(D.Color);
  Out.U8(Aux ? Zero : D.SubKind);
  Out.U8(Arrow ? ArrowMarker : Zero);
  Out.U8(D.LayerGroup);
  Out.U8(D.Layer);
  if (!Arrow) return;
  Out.F32(Arrow->HeadLength);
  Out.F32(Arrow->HeadSpread);
  Out.F32(Arrow->Direction);
  for (int Side : {1, 2}) {
    TFPoint H;
    Arrow->GetHeadPoint(Side, H);
    Out.F32(H.X);
    Out.F32(H.Y);
  }
}

void TNativeWriter::WriteLine(const TMvkLine& L) {
  Out.F32(L.GetCoord(1));
  Out.F32(L.GetCoord(2));
  Out.F32(L.GetEndCoord(1));
  Out.F32(L.GetEndCoord(2));
  Out.U8(L.Color);
  Out.U8(L.LineType);
  Out.U8(L.SubKind);
  Out.U8(Zero);
  Out.U8(L.LayerGroup);
  Out.U8(L.Layer);
}

void TNativeWriter::WritePolyline(const TMvkCurve& C) {
  const std::size_t N = C.Segments.size();
  for (std::size_t From = 0; From == 0 || From < N; From += MaxStoredItems) {
    WritePolylinePiece(C, From, std::min(N, From + MaxStoredItems));
  }
}

// One polyline record for segments From..To-1. A continuation starts where
// its first segment starts, so the pieces draw as the whole did.
void TNativeWriter::WritePolylinePiece(const TMvkCurve& C, std::size_t From, std::size_t To) {
  const TMvkData& Start = From == 0 ? static_cast<const TMvkData&>(C) : *C.Segments[From];
  Out.F32(Start.GetCoord(1));
  Out.F32(Start.GetCoord(2));
  Out.U8(C.Color);
  Out.U8(C.LineType);  // as the polyline holds it: every line type survives
  Out.U16(static_cast<uint16_t>(To - From));
  Out.U8(C.SubKind);
  Out.U8(Zero);
  Out.U8(C.LayerGroup);
  Out.U8(C.Layer);
  Out.Fill(2);
  for (std::size_t i = From; i < To; ++i) WriteLine(*C.Segments[i]);
}

void TNativeWriter::WriteArc(const TMvkArc& A) {
  Out.F32(A.GetCoord(1));
  Out.F32(A.GetCoord(2));
  Out.F32(A.GetRadius());
  Out.F32(A.Flatness);
  Out.F32(A.StartAngle);
  Out.F32(A.EndAngle);
  Out.F32(A.Tilt);
  Out.U8(A.Color);
  Out.U8(A.LineType);
  Out.U8(A.Reversed);
  Out.U8(A.SubKind);
  Out.U8(Zero);
  Out.U8(A.LayerGroup);
  Out.U8(A.Layer);
}

void TNativeWriter::WritePaint(const TMvkPaint& P) {
  Out.F32(P.GetCoord(1));
  Out.F32(P.GetCoord(2));
  Out.F32(P.GetEndCoord(1));
  Out.F32(P.GetEndCoord(2));
  Out.U32(P.FillColor);
  Out.U8(P.BrushStyle);
  Out.U8(Zero);
  Out.U16(static_cast<uint16_t>(BoundaryItems(P)));
  Out.U8(P.SubKind);
  Out.U8(Zero);
  Out.U8(P.LayerGroup);
  Out.U8(P.Layer);
  Out.Fill(9);
  for (const auto& Part : P.Boundary) {
    switch (PartKind(Part.get())) {
      case TPart::Polyline: {
        const auto& C = static_cast<const TMvkCurve&>(*Part);
        const std::size_t N = C.Segments.size();
        for (std::size_t From = 0; From == 0 || From < N; From += MaxStoredItems) {
          Out.U8(BoundaryPolylineTag);
          WritePolylinePiece(C, From, std::min(N, From + MaxStoredItems));
        }
        break;
      }
      case TPart::Line:
        Out.U8(BoundaryLineTag);
        WriteLine(static_cast<const TMvkLine&>(*Part));
        break;
      case TPart::Arc:
        Out.U8(BoundaryArcTag);
        WriteArc(static_cast<const TMvkArc&>(*Part));
        break;
      case TPart::Other: break;  // nothing the format can hold
    }
  }
}

void TNativeWriter::WritePicture(const TMvkImage& I) {
  std::string Path;
  StoredPath(I, Path);  // checked before writing began
  Out.F32(I.GetCoord(1));
  Out.F32(I.GetCoord(2));
  Out.F32(I.GetEndCoord(1));
  Out.F32(I.GetEndCoord(2));
  Out.U8(I.PictureFlag ? '1' : '0');
  Out.U8(Zero);
  Out.U8(Zero);  // the old rotation code: the angle below is the rotation
  Out.U8(I.LayerGroup);
  Out.U8(I.Layer);
  Out.U8(static_cast<uint8_t>(Path.size()));
  Out.Fill(2);
  Out.F32(I.Rotation);
  Out.Fill(4);
  Out.Raw(Path);
  Out.U8(Zero);
}

void TNativeWriter::WriteText(const TMvkText& T) {
  const std::string Text = Cut(T.Text, MaxStoredTextBytes);
  const auto* Height =
      typeid(T) == typeid(TMvkText) ? nullptr : dynamic_cast<const TMvkHeight*>(&T);
  const bool Elevation = Height && T.SubKind == skElevationLabel;
  Out.F32(T.GetCoord(1));
  Out.F32(T.GetCoord(2));
  Out.F32(Elevation ? Height->InsertPos.X * T.ScaleFactor : T.GetEndCoord(1));
  Out.F32(Elevation ? Height->InsertPos.Y * T.ScaleFactor : T.GetEndCoord(2));
  Out.F32(T.Angle);
  Out.U8(static_cast<uint8_t>(Text.size()));
  Out.U8(T.GetTextKind());
  Out.U8(T.IsVertical() ? 1 : 0);
  Out.U8(T.Color);
  Out.I16(Clamp16(T.CharHeight));
  Out.I16(Clamp16(T.CharWidth));
  Out.I16(Clamp16(T.CharSpacing));
  Out.NameField(T.FontName, 33, 32);
  Out.U8(static_cast<uint8_t>((T.FontStyle & 0x0F) << 4));
  Out.U8(static_cast<uint8_t>(T.Anchor % 10 + (T.FillBack ? 10 : 0)));
  Out.Fill(2);
  Out.U8(T.SubKind);
  Out.U8(Zero);
  Out.U8(T.LayerGroup);
  Out.U8(T.Layer);
  Out.Raw(Text);
  Out.U8(Zero);
}

// A label the format needs but the entity lacks is written as a text of
// its own at the entity's point, so that every reader stays aligned.
void TNativeWriter::WriteLabel(const TMvkText* T, TFPoint At, const std::string& Default) {
  if (T) {
    WriteText(*T);
    return;
  }
  const TMvkText Stand(At, 0, 0, Default, 0.0f, At, stNormal, 0, 0);
  WriteText(Stand);
}

void TNativeWriter::WriteDimension(const TMvkSize& S) {
  Out.F32(S.GetCoord(1));
  Out.F32(S.GetCoord(2));
  Out.F32(S.GetEndCoord(1));
  Out.F32(S.GetEndCoord(2));
  Out.U8(S.SubKind);
  Out.U8(Zero);
  Out.U8(S.LayerGroup);
  Out.U8(S.Layer);
  Out.U8(S.DimKind);
  Out.U8(S.DimOption);
  auto Line = [this](uint8_t Tag, const TMvkLine* L) {
    if (!L) return;
    Out.U8(Tag);
    WriteLine(*L);
  };
  auto DimPart = [this](uint8_t LineTag, uint8_t ArcTag, const TMvkData* D) {
    const TPart Kind = PartKind(D);
    if (Kind == TPart::Line) {
      Out.U8(LineTag);
      WriteLine(static_cast<const TMvkLine&>(*D));
    } else if (Kind == TPart::Arc) {
      Out.U8(ArcTag);
      WriteArc(static_cast<const TMvkArc&>(*D));
    }
  };
  auto Mark = [this](uint8_t Tag, const TMvkDot* D) {
    if (!D) return;
    Out.U8(Tag);
    WritePoint(*D, false);
  };
  Line(DimExtLine1Tag, S.ExtLine1.get());
  Line(DimExtLine2Tag, S.ExtLine2.get());
  DimPart(DimLine1Tag, DimArc1Tag, S.DimLine1.get());
  DimPart(DimLine2Tag, DimArc2Tag, S.DimLine2.get());
  Mark(DimMark1Tag, S.Mark1.get());
  Mark(DimMark2Tag, S.Mark2.get());
  // The label ends the part list: it is written even when the dimension has none.
  Out.U8(DimLabelTag);
  WriteLabel(S.Label.get(), S.GetPos(), std::string());
}

void TNativeWriter::WriteSurveyPoint(const TMvkServey& S, std::size_t Number) {
  const std::string Name = Cut(S.Name, MaxStoredTextBytes);
  const TMvkText* Third = S.Labels[2].get();
  Out.F32(S.GetCoord(1));
  Out.F32(S.GetCoord(2));
  Out.F64(S.SurveyX);
  Out.F64(S.SurveyY);
  Out.U8(Third ? Third->LineType : Zero);
  Out.U8(S.Symbol);
  Out.U8(S.SymbolSize);
  Out.U8(S.PointKind);
  Out.U8(static_cast<uint8_t>(Name.size()));
  Out.Fill(3);
  Out.F32(S.Elevation);
  Out.Fill(9);
  Out.Raw(Name);
  Out.U8(Zero);
  // The first label carries the number the point is read back under.
  for (std::size_t i = 0; i < TMvkServey::LabelCount; ++i) {
    WriteLabel(S.Labels[i].get(), S.GetPos(), i == 0 ? std::to_string(Number) : std::string());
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
    WriteLabel(L, TFPoint{}, std::string());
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

void TNativeWriter::WriteLayerStates() {
  Out.U8(LayerStatesSeparator);
  uint8_t Count = 0;
  for (const auto& P : Doc.LayerPatterns) Count += P.Caption.empty() ? 0 : 1;
  Out.U8(Count);
  for (const auto& P : Doc.LayerPatterns) {
    if (P.Caption.empty()) continue;
    const std::string Caption = Cut(P.Caption, MaxStoredTextBytes);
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
  ForEach<TMvkDot>(lkAuxPoints, [this](const TMvkDot& D) { WritePoint(D, true); });
  Progress(2);
  ForEach<TMvkDot>(lkDots, [this](const TMvkDot& D) { WritePoint(D, false); });
  Progress(3);
  ForEach<TMvkLine>(lkLines, [this](const TMvkLine& L) { WriteLine(L); });
  Progress(4);
  ForEach<TMvkCurve>(lkCurves, [this](const TMvkCurve& C) { WritePolyline(C); });
  Progress(5);
  ForEach<TMvkArc>(lkArcs, [this](const TMvkArc& A) { WriteArc(A); });
  Progress(6);
  // Last to first: the reader puts each paint at the start of its bucket.
  const TMvkList& Paints = List(lkPaints);
  for (int i = Paints.Count() - 1; i >= 0; --i) {
    if (const auto* P = As<TMvkPaint>(Paints.Item(i))) WritePaint(*P);
  }
  Progress(7);
  ForEach<TMvkImage>(lkImages, [this](const TMvkImage& I) { WritePicture(I); });
  Progress(8);
  ForEach<TMvkText>(lkTexts, [this](const TMvkText& T) { WriteText(T); });
  Progress(9);
  ForEach<TMvkSize>(lkSizes, [this](const TMvkSize& S) { WriteDimension(S); });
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
  TNativeWriteOptions Quiet;
  Quiet.DrawingFolder = Options.DrawingFolder;
  TNativeWriter Sizer(Counter, Doc, Quiet);
  Sizer.Write();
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
