/*
 * Turns the drawing's settings and target entities into text for an outside program, and turns
 * that program's parsed answer back into entities, deletions and layer renames. WriteExchangeFile
 * builds the text in memory with ExchangeFileText, clears the file's name and writes a new file;
 * ReadExchangeResult fetches the answer's bytes, and ApplyExchangeResult carries out the
 * operations once they are parsed. Coordinates leave less the origin and divided by InvScale, and
 * return multiplied by InvScale plus the origin, so both directions need the same settings and
 * origin. Building the text also clears the marks of the entities it sends, so a second call gives
 * a different text.
 */
#include "macros/ExchangeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "platform/Cp932.h"
#include "platform/BoundedRead.h"
#include "platform/NumberText.h"
#include "platform/RegularFile.h"

// Starts every group and layer as pickable (2). The zeros of the member initialisers would mean
// hidden, and a caller that fills in no states would send a drawing with nothing shown.
TExchangeLayers::TExchangeLayers() {
  GroupStates.fill(2);
  for (auto& Row : LayerStates) Row.fill(2);
}

namespace {

// Arc angles are radians in the drawing and degrees in the file; both directions convert with this
// value.
constexpr double kExchangePi = 3.14159265358979323846;

// ---- writing ----

class TExchangeWriter {
 public:
  TExchangeWriter(const TExchangeSettings& Settings, TFPoint Origin) : Settings(Settings), Origin(Origin) {}

  // Appends one record to Out as CP932 with CR LF. Nothing reaches the disk here, so the whole
  // text can be measured and hashed before it is written.
  void Line(const QString& S) { Out += QByteArray::fromStdString(mvk::QStringToCp932(S)) + "\r\n"; }
  // Paper length to real length. With InvScale 0.01, a paper length of 5 becomes 500 and is
  // written as 5.0000000E+002. The origin is not subtracted, so this suits radii and direction
  // vectors; positions go through Point.
  QString Real(double V) const { return ExchangeNumber(V / static_cast<double>(Settings.InvScale)); }
  // Each coordinate brings its own leading blank, so the result can be put straight after a tag
  // such as "ci" or after another point. The subtraction is done in double, before the scaling.
  QString Point(TFPoint P) const {
    return QLatin1Char(' ') + Real(static_cast<double>(P.X) - Origin.X) + QLatin1Char(' ') +
           Real(static_cast<double>(P.Y) - Origin.Y);
  }
  QByteArray Out;

 private:
  // Held by reference: the settings must outlive the writer.
  const TExchangeSettings& Settings;
  TFPoint Origin;
};

QString HexDigit(int V) { return QString::number(V & 15, 16).toUpper(); }

// Pads to six characters, so 2.5 becomes three blanks and "2.5". WriteHeader adds no separator of
// its own between these fields.
QString Fixed61(double V) { return QString::fromStdString(mvk::FormatNumber("%6.1f", V)); }

// Chooses what is sent. With EveryEntity the selection is ignored and group and layer decide; a
// callback that is not set lets everything pass. Otherwise the selection decides, and entities
// only partly inside the selection window count too.
bool IsTarget(const TMvkData& D, const TExchangeSettings& S, int CurGroup) {
  if (S.EveryEntity) {
    const bool GroupOk = S.AllGroups ? (!S.GroupPickable || S.GroupPickable(D.LayerGroup)) : D.LayerGroup == CurGroup;
    return GroupOk && (!S.Pickable || S.Pickable(D.LayerGroup, D.Layer));
  }
  return D.State == stSelected || D.State == stPartlyInside;
}

void WriteHeader(TExchangeWriter& W, TMvkCanvasModel& Canvas, const TExchangeSettings& S,
                 const std::vector<TExchangePoint>& Points) {
  W.Line(QStringLiteral("hq"));
  W.Line(QStringLiteral("hk ") + ExchangeNumber(static_cast<double>(S.AxisAngle)));
  QString Scales = QStringLiteral("hs");
  // Denominators are stored times 100 and sent as whole numbers: 10000 gives 100, and 250 gives 2,
  // as the division drops the fraction.
  for (int32_t G : S.GroupScales) Scales += QLatin1Char(' ') + QString::number(G / 100);
  W.Line(Scales);
  const char* Names[3] = {"hcw", "hch", "hcd"};
  for (int Field = 0; Field < 3; ++Field) {
    QString L = QString::fromLatin1(Names[Field]);
    // Text kinds count from 1 to 10, and so do the CharSets entries read here. Sizes are held in
    // tenths, so a width of 25 is sent as 2.5.
    for (int K = 1; K <= 10; ++K) {
      const TCharSet& C = Canvas.CharSets[static_cast<std::size_t>(K)];
      const int Tenths = Field == 0 ? C.Width : Field == 1 ? C.Height : C.Spacing;
      L += Fixed61(Tenths / 10.0);
    }
    W.Line(L);
  }
  QString Colours = QStringLiteral("hcc");
  for (int K = 1; K <= 10; ++K) Colours += QStringLiteral("     ") + QString::number(Canvas.CharSets[K].Color);
  W.Line(Colours);
  W.Line(QStringLiteral("hn") + W.Point(Canvas.SelWindow[0]) + W.Point(Canvas.SelWindow[1]));
  const char* Suffix[4] = {"", "ln", "ci", "ch"};
  int N = 0;
  for (const TExchangePoint& P : Points) {
    // A kind outside 0 to 3 is sent as a free point, which also keeps the index within Suffix.
    const int Kind = P.Kind >= 0 && P.Kind <= 3 ? P.Kind : 0;
    // Points are numbered from 1 in the order of the vector, so the caller's order decides which
    // "hp" number the outside program sees. The second point, on a circle, starts with "hp2ci".
    W.Line(QStringLiteral("hp") + QString::number(++N) + QString::fromLatin1(Suffix[Kind]) + W.Point(P.P));
  }
  W.Line(QStringLiteral("lg") + HexDigit(Canvas.CurGroup));
  W.Line(QStringLiteral("ly") + HexDigit(Canvas.CurLayer));
  W.Line(QStringLiteral("lc") + QString::number(Canvas.CurColor));
  W.Line(QStringLiteral("lt") + QString::number(Canvas.CurLineType));
  W.Line(QStringLiteral("pn") + QString::number(Canvas.CurDotColor == 9 ? 1 : Canvas.CurDotColor));
  W.Line(QStringLiteral("cn") + QString::number(S.TextKind));
  W.Line(QStringLiteral("#"));
}

// Writes the mark just ahead of the record of the entity it belongs to, then clears it so that it
// is sent once. A line with mark 2 gets "hhp2ln". This is why the entities are passed as
// non-const.
void WriteMark(TExchangeWriter& W, TMvkData& D, const char* Suffix) {
  if (D.Mark == 0) return;
  W.Line(QStringLiteral("hhp") + QString::number(D.Mark) + QString::fromLatin1(Suffix));
  D.Mark = 0;
}

// The two points without a tag; a line record therefore begins with a blank.
QString Segment(const TExchangeWriter& W, const TMvkLine& L) {
  TFPoint E;
  L.GetEndPos(E);
  return W.Point(L.GetPos()) + W.Point(E);
}

void WriteEntities(TExchangeWriter& W, TMvkCanvasModel& Canvas, const TExchangeSettings& S) {
  const int CurGroup = Canvas.CurGroup;
  // Visits one list and hands its targets to Write. The static casts below rely on each list
  // holding its own type of entity.
  auto Each = [&](int Kind, const std::function<void(TMvkData&)>& Write) {
    TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
    if (List == nullptr) return;
    for (int i = 0; i < List->Count(); ++i) {
      TMvkData* D = List->Item(i);
      if (D != nullptr && IsTarget(*D, S, CurGroup)) Write(*D);
    }
  };
  Each(lkLines, [&](TMvkData& D) {
    WriteMark(W, D, "ln");
    W.Line(Segment(W, static_cast<TMvkLine&>(D)));
  });
  // A curve is sent as its segments between "pl" and "#", the grouping that ApplyExchangeResult
  // rebuilds through Open. No mark is written for it, so a mark on a curve stays set.
  Each(lkCurves, [&](TMvkData& D) {
    W.Line(QStringLiteral("pl"));
    for (const auto& Seg : static_cast<TMvkCurve&>(D).Segments) W.Line(Segment(W, *Seg));
    W.Line(QStringLiteral("#"));
  });
  Each(lkArcs, [&](TMvkData& D) {
    auto& A = static_cast<TMvkArc&>(D);
    WriteMark(W, D, "ci");
    QString L = QStringLiteral("ci") + W.Point(A.GetPos()) + QLatin1Char(' ') + W.Real(A.Radius * A.ScaleFactor);
    // A full circle of flatness 1 is sent with three numbers, the form ApplyExchangeResult takes
    // as a full circle. Anything else carries all seven. Start and end are turned into degrees,
    // while the tilt passes unconverted in both directions.
    if (A.IsOpenArc() || A.Flatness != 1.0f) {
      L += QLatin1Char(' ') + ExchangeNumber(A.StartAngle * 180.0 / kExchangePi) + QLatin1Char(' ') +
           ExchangeNumber(A.EndAngle * 180.0 / kExchangePi) + QLatin1Char(' ') + ExchangeNumber(A.Flatness) +
           QLatin1Char(' ') + ExchangeNumber(A.Tilt);
    }
    W.Line(L);
  });
  Each(lkDots, [&](TMvkData& D) {
    // Elements of this list that are no TMvkDot are left out.
    if (dynamic_cast<TMvkDot*>(&D) != nullptr) W.Line(QStringLiteral("pt") + W.Point(D.GetPos()));
  });
  Each(lkTexts, [&](TMvkData& D) {
    auto& T = static_cast<TMvkText&>(D);
    // Kind 0 is replaced by the current text kind, so the "cn" record ahead of the text names a
    // kind from the settings instead of 0.
    const int Kind = T.GetTextKind() == 0 ? S.TextKind : T.GetTextKind();
    W.Line(QStringLiteral("cn") + QString::number(Kind));
    WriteMark(W, D, "ch");
    TFPoint E;
    T.GetEndPos(E);
    const TFPoint P = T.GetPos();
    // The direction from start to end, not a position: it is scaled by Real without the origin.
    // The text follows a single opening quote and runs to the end of the line.
    const TFPoint Vec{static_cast<float>(E.X - P.X), static_cast<float>(E.Y - P.Y)};
    W.Line((T.IsVertical() ? QStringLiteral("cv") : QStringLiteral("ch")) + W.Point(P) + QLatin1Char(' ') +
           W.Real(Vec.X) + QLatin1Char(' ') + W.Real(Vec.Y) + QStringLiteral(" \"") + mvk::Cp932ToQString(T.Text));
  });
}

// A name as sent: up to its first NUL, trimmed.
QString NameOf(const std::string& Bytes) { return mvk::Cp932ToQString(Bytes.substr(0, Bytes.find('\0'))).trimmed(); }

// "11" pickable, "01" shown, "00" hidden.
QString StateCode(uint8_t State) {
  // State 3, the write group, is sent as pickable too; this form does not tell the two apart.
  return State >= 2 ? QStringLiteral("11") : State == 1 ? QStringLiteral("01") : QStringLiteral("00");
}

// The list form: a state record for each group and layer, followed by a name record where the name
// is not empty. Layers stand under their group, so the order of the records tells which group a
// "ly" line belongs to.
void WriteLayerList(TExchangeWriter& W, const TExchangeLayers& Layers) {
  W.Line(QStringLiteral("#"));
  for (int G = 0; G < 16; ++G) {
    const auto g = static_cast<std::size_t>(G);
    W.Line(QStringLiteral("lg") + HexDigit(G) + QLatin1Char(' ') + StateCode(Layers.GroupStates[g]));
    const QString GroupName = NameOf(Layers.GroupNames[g]);
    if (!GroupName.isEmpty()) W.Line(QStringLiteral("lgn") + GroupName);
    for (int L = 0; L < 16; ++L) {
      const auto l = static_cast<std::size_t>(L);
      W.Line(QStringLiteral("ly") + HexDigit(L) + QLatin1Char(' ') + StateCode(Layers.LayerStates[g][l]));
      const QString LayerName = NameOf(Layers.LayerNames[g][l]);
      if (!LayerName.isEmpty()) W.Line(QStringLiteral("lyn") + LayerName);
    }
  }
}

// The table form: 16 lines of names, then 16 lines of states. Empty names keep their comma here,
// since a layer is known by its place in the line.
void WriteLayerTable(TExchangeWriter& W, const TExchangeLayers& Layers, int CurGroup) {
  W.Line(QStringLiteral("#"));
  for (int G = 0; G < 16; ++G) {
    const auto g = static_cast<std::size_t>(G);
    QString L = QStringLiteral("LAYNAM_") + HexDigit(G) + QLatin1Char('=') + NameOf(Layers.GroupNames[g]);
    for (const std::string& Name : Layers.LayerNames[g]) L += QLatin1Char(',') + NameOf(Name);
    W.Line(L);
  }
  W.Line(QStringLiteral("#"));
  for (int G = 0; G < 16; ++G) {
    const auto g = static_cast<std::size_t>(G);
    const uint8_t State = Layers.GroupStates[g];
    QString L = QStringLiteral("LAYCND_") + HexDigit(G) + QStringLiteral("= ");
    // The current group is sent as 100 whatever its state says, and so is each group's write layer
    // below.
    if (G == CurGroup) {
      L += QStringLiteral(",100 ");
    } else {
      L += State >= 2 ? QStringLiteral(", 02 ") : State == 1 ? QStringLiteral(", 01 ") : QStringLiteral(", 00 ");
    }
    for (int Layer = 0; Layer < 16; ++Layer) {
      const uint8_t LayerState = Layers.LayerStates[g][static_cast<std::size_t>(Layer)];
      if (Layer == (Layers.WriteLayers[g] & 15)) {
        L += QStringLiteral(",100");
      } else {
        L += LayerState >= 2   ? QStringLiteral(", 02")
             : LayerState == 1 ? QStringLiteral(", 01")
                               : QStringLiteral(", 00");
      }
    }
    W.Line(L);
  }
}

}  // namespace

QString ExchangeNumber(double V) {
  // Infinities and NaN are written as 0, so a scale of zero puts no "inf" or "nan" into the file.
  if (!std::isfinite(V)) V = 0;
  QString S = QString::fromStdString(mvk::FormatNumber("%.7E", V));
  // Three exponent digits at least, as the programs of this exchange expect.
  const int E = static_cast<int>(S.indexOf(QLatin1Char('E')));
  // The exponent digits start two places after the "E", past the sign. For 10 the text is
  // 1.0000000E+01: 13 characters with the "E" at 9 leave 2 digits, so one zero goes in at 11 and
  // gives E+001.
  if (E >= 0 && S.size() - E - 2 < 3) S.insert(E + 2, QString(3 - (S.size() - E - 2), QLatin1Char('0')));
  return S;
}

// The header comes first, then the entities, then the layer section if one is asked for.
QByteArray ExchangeFileText(TMvkCanvasModel& Canvas, const TExchangeSettings& Settings, TFPoint Origin,
                            const std::vector<TExchangePoint>& Points, TLayerSection Section) {
  TExchangeWriter W(Settings, Origin);
  WriteHeader(W, Canvas, Settings, Points);
  WriteEntities(W, Canvas, Settings);
  if (Section == TLayerSection::List) WriteLayerList(W, Settings.Layers);
  if (Section == TLayerSection::Table) WriteLayerTable(W, Settings.Layers, Canvas.CurGroup);
  return W.Out;
}

bool WriteExchangeFile(const QString& Path, TMvkCanvasModel& Canvas, const TExchangeSettings& Settings,
                       TFPoint Origin, const std::vector<TExchangePoint>& Points, TLayerSection Section,
                       QString& Error, TSentExchange* Sent) {
  const QByteArray Text = ExchangeFileText(Canvas, Settings, Origin, Points, Section);
  // Taken from the bytes in memory before the write, so Sent is filled even when the function then
  // returns false.
  if (Sent) *Sent = TSentExchange{Text.size(), qHash(Text)};
  // Always a new regular file: whatever an earlier run left under the name
  // goes first. Opened in place, a named pipe would hold the program in the
  // open for ever, and a link would carry the text into the file it names.
  if (!RemoveExchangeLeftover(Path, Error)) return false;
  // NewOnly makes the open fail if something still has the name or has taken it since the removal
  // above.
  QFile File(Path);
  // Written whole and read back to its size: a full disk or a file the
  // program may not write would hand the outside program a stale file.
  const bool Written = File.open(QIODevice::WriteOnly | QIODevice::NewOnly) && File.write(Text) == Text.size() &&
                       File.flush();
  File.close();
  if (!Written || QFile(Path).size() != Text.size()) {
    Error = QStringLiteral("外部変形の受け渡しファイルが書き込めません\n%1").arg(Path);
    return false;
  }
  return true;
}

bool RemoveExchangeLeftover(const QString& Path, QString& Error) {
  const QFileInfo Left(Path);
  // exists() follows links and is false for one whose target is gone, so links are asked for
  // separately.
  if (!Left.exists() && !Left.isSymLink()) return true;
  // The link test comes first because isDir() is also true for a link to a folder; such a link is
  // removed as a file and the folder stays. The outcome of remove is not checked: if the name
  // stays taken, the open in WriteExchangeFile fails and reports it.
  if (Left.isSymLink() || !Left.isDir()) {
    QFile::remove(Path);
    return true;
  }
  // rmdir takes away an empty folder and fails on one with contents, which leads to the message
  // below.
  if (QDir().rmdir(Path)) return true;
  Error = QStringLiteral("外部変形の受け渡しファイルと同じ名前のフォルダがあるため、受け渡しファイルが書き込めません。\n"
                         "フォルダを移すか削除してください。\n%1")
              .arg(Path);
  return false;
}

// Compares size and hash, not the bytes themselves. A record that was never filled has size -1 and
// matches nothing.
bool TSentExchange::Same(const QByteArray& Bytes) const { return Bytes.size() == Size && qHash(Bytes) == Hash; }

bool ReadExchangeResult(const QString& Path, QByteArray& Bytes, QString& Error) {
  QString Reason;
  if (!mvk::ReadBoundedFile(Path, kMaxExchangeBytes, Bytes, Reason)) {
    Error = QStringLiteral("外部変形の結果ファイル\n%1\nを読み込めません。\n%2").arg(Path, Reason);
    return false;
  }
  return true;
}

namespace {

// The real millimetres of a result on the paper, as singles: a number
// the paper cannot hold becomes an infinity, which the shape check refuses.
TFPoint PaperPoint(double X, double Y, const TExchangeSettings& S, TFPoint Origin) {
  // The reverse of TExchangeWriter::Point. With InvScale 0.01 and an origin at 20, a returned 500
  // becomes 0.01 * 500 + 20 = 25.
  const double K = static_cast<double>(S.InvScale);
  return TFPoint{ToStoredSingle(K * X + Origin.X), ToStoredSingle(K * Y + Origin.Y)};
}

// Inserts Data, unless its numbers make no shape the drawing can keep (a
// circle of no radius or of a flatness not above 0, a line of no length,
// a text of no characters, anything beyond the paper's reach once in
// singles): that one is counted in Skipped.
void Insert(TMvkCanvasModel& Canvas, int Kind, std::unique_ptr<TMvkData> Data, int (&Counts)[10], int& Skipped) {
  TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
  // Without a list for this kind the entity is dropped and not counted as skipped.
  if (List == nullptr) return;
  if (!MakesShape(*Data)) {
    ++Skipped;
    return;
  }
  // Data gives up its entity in the call below, so group, layer and the log entry go through this
  // plain pointer.
  TMvkData* Made = Data.get();
  List->InsertInLayer(Made->LayerGroup, Made->Layer, std::move(Data));
  Canvas.LogChange(Made, ckAdded, static_cast<uint8_t>(Kind));
  ++Counts[Kind];
}

void DeleteSelected(TMvkCanvasModel& Canvas, int (&Counts)[10]) {
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
    if (List == nullptr) continue;
    // Counting down keeps the indexes still to be visited right if an item leaves the list on the
    // way.
    for (int i = List->Count() - 1; i >= 0; --i) {
      TMvkData* D = List->Item(i);
      // Partly inside entities are sent but not deleted. Entities added by the same result are
      // stNormal, so a deletion record leaves them alone wherever it stands among the operations.
      if (D == nullptr || D->State != stSelected) continue;
      Canvas.DrawData(*D, 4);
      Canvas.LogChange(D, ckDeleted, static_cast<uint8_t>(Kind));
      --Counts[Kind];
    }
  }
}

// The parser checked the group and layer; the name is cut to what a layer
// name holds, never inside a double-byte character. Before is the name the
// drawing had when the exchange began, so that giving the renames back in
// reverse order restores it even for a layer renamed twice.
void Rename(const TExchangeSettings& S, const TExchangeOp& Op, const QString& Name,
            std::vector<TLayerRename>* Renames) {
  if (!S.SetLayerName) return;
  // The mask keeps both indexes within the 16 by 16 tables.
  const int G = Op.Group & 15;
  const int L = Op.Layer & 15;
  TLayerRename Change{G, L, S.Layers.LayerNames[static_cast<std::size_t>(G)][static_cast<std::size_t>(L)],
                      mvk::Cp932Truncate(mvk::QStringToCp932(Name), kExchangeLayerNameBytes)};
  S.SetLayerName(G, L, Change.After);
  // Change is moved from here, so this must stay after the call that uses Change.After.
  if (Renames != nullptr) Renames->push_back(std::move(Change));
}

}  // namespace

int ApplyExchangeResult(TMvkCanvasModel& Canvas, const TExchangeResult& Result, const TExchangeSettings& S,
                        TFPoint Origin, int (&Counts)[10], std::vector<TLayerRename>* Renames) {
  int Skipped = 0;
  // The polyline being collected, or null. While it is set, line operations become its segments
  // instead of entities of their own.
  std::unique_ptr<TMvkCurve> Open;
  // Inserts the collected curve at the position of its first segment and leaves Open null. A curve
  // without segments is dropped and not counted; with nothing open the call does nothing, so a
  // stray end record is harmless.
  auto CloseOpen = [&] {
    if (!Open) return;
    if (Open->Count() > 0) {
      Open->SetPos(Open->Segments.front()->GetPos());
      Insert(Canvas, lkCurves, std::move(Open), Counts, Skipped);
    }
    Open.reset();
  };
  const double K = static_cast<double>(S.InvScale);
  for (const TExchangeOp& Op : Result.Ops) {
    const TExchangeContext C = Op.Context();
    const auto V = [&Result, &Op](int Index) { return Result.Number(Op, Index); };
    const auto G = static_cast<uint8_t>(C.Group);
    const auto L = static_cast<uint8_t>(C.Layer);
    switch (Op.Kind) {
      case TExchangeOp::eoLine: {
        auto Line = std::make_unique<TMvkLine>(PaperPoint(V(0), V(1), S, Origin), 0,
                                               PaperPoint(V(2), V(3), S, Origin), C.LineType, C.Color,
                                               stNormal, L, G);
        if (!Open) {
          Insert(Canvas, lkLines, std::move(Line), Counts, Skipped);
        } else if (MakesShape(*Line)) {
          // Each segment is checked on its own before it joins, so one bad segment is skipped and
          // counted while the rest of the curve is kept.
          Open->Add(std::move(Line));
        } else {
          ++Skipped;
        }
        break;
      }
      case TExchangeOp::eoPolylineStart:
        // A start while another polyline is open finishes that one first, so its segments are not
        // lost.
        CloseOpen();
        Open = std::make_unique<TMvkCurve>(TFPoint{0, 0}, 0, C.LineType, C.Color, stNormal, L, G);
        break;
      case TExchangeOp::eoPolylineEnd: CloseOpen(); break;
      case TExchangeOp::eoDot:
        Insert(Canvas, lkDots,
               std::make_unique<TMvkDot>(PaperPoint(V(0), V(1), S, Origin), 0, C.DotColor, stNormal, L, G),
               Counts, Skipped);
        break;
      case TExchangeOp::eoArc: {
        // Three numbers are centre and radius; the angles are then set to 0 and a full turn.
        // Otherwise numbers 3 and 4 are degrees, 90 becoming half of pi. Flatness defaults to 1
        // and tilt to 0 when the record is too short to hold them.
        const bool Full = Op.Count == 3;
        const double Start = Full ? 0 : V(3) * kExchangePi / 180;
        const double End = Full ? 2 * kExchangePi : V(4) * kExchangePi / 180;
        const double Flat = Op.Count >= 6 ? V(5) : 1;
        const double Tilt = Op.Count >= 7 ? V(6) : 0;
        Insert(Canvas, lkArcs,
               std::make_unique<TMvkArc>(PaperPoint(V(0), V(1), S, Origin), 0, ToStoredSingle(Tilt),
                                         ToStoredSingle(End), ToStoredSingle(Start), ToStoredSingle(Flat),
                                         ToStoredSingle(K * V(2)), C.LineType, C.Color, stNormal, L, G),
               Counts, Skipped);
        break;
      }
      case TExchangeOp::eoText: {
        const TFPoint P = PaperPoint(V(0), V(1), S, Origin);
        // Only the direction of the sent vector is used: (0, 10) gives a quarter turn. Its length
        // is ignored, as the extent comes from the character set through FitToString below.
        const float Angle = static_cast<float>(std::atan2(V(3), V(2)));
        const int Kind = C.TextKind;
        auto Text = std::make_unique<TMvkText>(P, 0, static_cast<uint8_t>(Kind + (Op.Vertical ? TMvkText::VerticalFlag : 0)),
                                               mvk::QStringToCp932(Result.Text(Op)), Angle, P, stNormal, L, G);
        const TCharSet& Set = Canvas.CharSets[static_cast<std::size_t>(Kind)];
        Text->Color = Set.Color;
        // Colour and fit have to be set before Insert, which checks the shape and takes the text
        // over.
        Text->FitToString(Set.Width, Set.Spacing);
        Insert(Canvas, lkTexts, std::move(Text), Counts, Skipped);
        break;
      }
      case TExchangeOp::eoDeleteSelected: DeleteSelected(Canvas, Counts); break;
      case TExchangeOp::eoLayerName: Rename(S, Op, Result.Text(Op), Renames); break;
      case TExchangeOp::eoInfo: break;
    }
  }
  // A result that ends inside a polyline still gets its curve inserted; this has to come before
  // Skipped is returned, as the insertion may raise it.
  CloseOpen();
  return Skipped;
}

QString ExchangeSkippedMessage(int Skipped) {
  return QStringLiteral("外部変形の結果のうち図形にならない%1行を飛ばしました").arg(Skipped);
}
