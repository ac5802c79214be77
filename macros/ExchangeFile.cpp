#include "macros/ExchangeFile.h"

#include <QFile>
#include <cmath>
#include <cstdio>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "platform/Cp932.h"

namespace {

constexpr double kExchangePi = 3.14159265358979323846;

// ---- writing ----

class TExchangeWriter {
 public:
  TExchangeWriter(const TExchangeSettings& Settings, TFPoint Origin) : Settings(Settings), Origin(Origin) {}

  void Line(const QString& S) { Out += QByteArray::fromStdString(mvk::QStringToCp932(S)) + "\r\n"; }
  QString Real(double V) const { return ExchangeNumber(V / static_cast<double>(Settings.InvScale)); }
  QString Point(TFPoint P) const {
    return QLatin1Char(' ') + Real(static_cast<double>(P.X) - Origin.X) + QLatin1Char(' ') +
           Real(static_cast<double>(P.Y) - Origin.Y);
  }
  QByteArray Out;

 private:
  const TExchangeSettings& Settings;
  TFPoint Origin;
};

QString HexDigit(int V) { return QString::number(V & 15, 16).toUpper(); }

QString Fixed61(double V) { return QString::asprintf("%6.1f", V); }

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
  for (int32_t G : S.GroupScales) Scales += QLatin1Char(' ') + QString::number(G / 100);
  W.Line(Scales);
  const char* Names[3] = {"hcw", "hch", "hcd"};
  for (int Field = 0; Field < 3; ++Field) {
    QString L = QString::fromLatin1(Names[Field]);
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
    const int Kind = P.Kind >= 0 && P.Kind <= 3 ? P.Kind : 0;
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

void WriteMark(TExchangeWriter& W, TMvkData& D, const char* Suffix) {
  if (D.Mark == 0) return;
  W.Line(QStringLiteral("hhp") + QString::number(D.Mark) + QString::fromLatin1(Suffix));
  D.Mark = 0;
}

QString Segment(const TExchangeWriter& W, const TMvkLine& L) {
  TFPoint E;
  L.GetEndPos(E);
  return W.Point(L.GetPos()) + W.Point(E);
}

void WriteEntities(TExchangeWriter& W, TMvkCanvasModel& Canvas, const TExchangeSettings& S) {
  const int CurGroup = Canvas.CurGroup;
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
  Each(lkCurves, [&](TMvkData& D) {
    W.Line(QStringLiteral("pl"));
    for (const auto& Seg : static_cast<TMvkCurve&>(D).Segments) W.Line(Segment(W, *Seg));
    W.Line(QStringLiteral("#"));
  });
  Each(lkArcs, [&](TMvkData& D) {
    auto& A = static_cast<TMvkArc&>(D);
    WriteMark(W, D, "ci");
    QString L = QStringLiteral("ci") + W.Point(A.GetPos()) + QLatin1Char(' ') + W.Real(A.Radius * A.ScaleFactor);
    if (A.IsOpenArc() || A.Flatness != 1.0f) {
      L += QLatin1Char(' ') + ExchangeNumber(A.StartAngle * 180.0 / kExchangePi) + QLatin1Char(' ') +
           ExchangeNumber(A.EndAngle * 180.0 / kExchangePi) + QLatin1Char(' ') + ExchangeNumber(A.Flatness) +
           QLatin1Char(' ') + ExchangeNumber(A.Tilt);
    }
    W.Line(L);
  });
  Each(lkDots, [&](TMvkData& D) {
    if (dynamic_cast<TMvkDot*>(&D) != nullptr) W.Line(QStringLiteral("pt") + W.Point(D.GetPos()));
  });
  Each(lkTexts, [&](TMvkData& D) {
    auto& T = static_cast<TMvkText&>(D);
    const int Kind = T.GetTextKind() == 0 ? S.TextKind : T.GetTextKind();
    W.Line(QStringLiteral("cn") + QString::number(Kind));
    WriteMark(W, D, "ch");
    TFPoint E;
    T.GetEndPos(E);
    const TFPoint P = T.GetPos();
    const TFPoint Vec{static_cast<float>(E.X - P.X), static_cast<float>(E.Y - P.Y)};
    W.Line((T.IsVertical() ? QStringLiteral("cv") : QStringLiteral("ch")) + W.Point(P) + QLatin1Char(' ') +
           W.Real(Vec.X) + QLatin1Char(' ') + W.Real(Vec.Y) + QStringLiteral(" \"") + mvk::Cp932ToQString(T.Text));
  });
}

// ---- reading ----

bool ReadNumbers(const QString& S, std::array<double, 8>& Values, int& Count) {
  Count = 0;
  const QStringList Parts = S.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& Part : Parts) {
    if (Count == 8) break;
    bool Ok = false;
    const double V = Part.trimmed().toDouble(&Ok);
    if (!Ok || !std::isfinite(V) || std::fabs(V) > kMaxExchangeValue) return false;
    Values[static_cast<std::size_t>(Count++)] = V;
  }
  return true;
}

bool ReadInt(const QString& S, int Base, int Low, int High, int& Out) {
  bool Ok = false;
  const int V = S.trimmed().toInt(&Ok, Base);
  if (!Ok || V < Low || V > High) return false;
  Out = V;
  return true;
}

TExchangeOp MakeOp(TExchangeOp::TKind Kind, const TExchangeContext& Context) {
  TExchangeOp Op;
  Op.Kind = Kind;
  Op.Context = Context;
  return Op;
}

bool IsTextRecord(QChar C) { return QStringLiteral("2hkoprstvz").contains(C); }

class TResultParser {
 public:
  TResultParser(const TExchangeContext& Start, TExchangeResult& Result) : Context(Start), Result(Result) {}

  // False when the line is malformed; Done once the reading ends.
  bool Line(const QString& L);
  bool Done = false;

 private:
  bool Entity(TExchangeOp::TKind Kind, const QString& Numbers, int Need, int Allowed = 0);
  bool TextRecord(const QString& L);
  TExchangeContext Context;
  TExchangeResult& Result;
};

bool TResultParser::Entity(TExchangeOp::TKind Kind, const QString& Numbers, int Need, int Allowed) {
  std::array<double, 8> V{};
  int Count = 0;
  if (!ReadNumbers(Numbers, V, Count)) return false;
  if (Allowed == 0 && Count < Need) return false;
  if (Allowed != 0 && !((Allowed >> Count) & 1)) return false;
  TExchangeOp Op;
  Op.Kind = Kind;
  Op.Context = Context;
  Op.Count = Count;
  for (int i = 0; i < 7 && i < Count; ++i) Op.V[static_cast<std::size_t>(i)] = V[static_cast<std::size_t>(i)];
  Result.Ops.push_back(std::move(Op));
  return true;
}

bool TResultParser::TextRecord(const QString& L) {
  const int Quote = static_cast<int>(L.indexOf(QLatin1Char('"')));
  if (Quote < 3) return false;
  std::array<double, 8> V{};
  int Count = 0;
  if (!ReadNumbers(L.mid(3, Quote - 3), V, Count) || Count < 4) return false;
  TExchangeOp Op;
  Op.Kind = TExchangeOp::eoText;
  Op.Context = Context;
  Op.Count = 4;
  for (int i = 0; i < 4; ++i) Op.V[static_cast<std::size_t>(i)] = V[static_cast<std::size_t>(i)];
  Op.Vertical = L.at(1) == QLatin1Char('v');
  Op.Text = L.mid(Quote + 1);
  Result.Ops.push_back(std::move(Op));
  return true;
}

bool TResultParser::Line(const QString& L) {
  const QChar C = L.at(0);
  const QString Two = L.left(2);
  if (C == QLatin1Char(' ') || C == QLatin1Char('-') || (C.unicode() >= '0' && C.unicode() <= '9')) {
    return Entity(TExchangeOp::eoLine, L, 4);
  }
  if (C == QLatin1Char('#')) {
    Result.Ops.push_back(MakeOp(TExchangeOp::eoPolylineEnd, Context));
    return true;
  }
  if (Two == QLatin1String("pl")) {
    Result.Ops.push_back(MakeOp(TExchangeOp::eoPolylineStart, Context));
    return true;
  }
  if (Two == QLatin1String("pt")) return Entity(TExchangeOp::eoDot, L.mid(2), 2);
  if (Two == QLatin1String("pn")) return ReadInt(L.mid(2), 10, 0, 10, Context.DotColor);
  // A circle takes 3, 5, 6 or 7 numbers.
  if (Two == QLatin1String("ci")) return Entity(TExchangeOp::eoArc, L.mid(2), 3, (1 << 3) | (1 << 5) | (1 << 6) | (1 << 7));
  if (Two == QLatin1String("cn")) return ReadInt(L.mid(2), 10, 1, 10, Context.TextKind);
  if (C == QLatin1Char('c') && L.size() > 1 && IsTextRecord(L.at(1))) return TextRecord(L);
  if (Two == QLatin1String("lc")) return ReadInt(L.mid(2), 10, 0, 10, Context.Color);
  if (Two == QLatin1String("lt")) return ReadInt(L.mid(2), 10, 1, 9, Context.LineType);
  if (Two == QLatin1String("lg")) return ReadInt(L.mid(2), 16, 0, 15, Context.Group);
  if (L.startsWith(QLatin1String("lyn"))) {
    TExchangeOp Op = MakeOp(TExchangeOp::eoLayerName, Context);
    Op.Text = L.mid(3).trimmed();
    Result.Ops.push_back(std::move(Op));
    return true;
  }
  if (Two == QLatin1String("ly")) return ReadInt(L.mid(2), 16, 0, 15, Context.Layer);
  if (Two == QLatin1String("h#")) {
    TExchangeOp Op = MakeOp(TExchangeOp::eoInfo, Context);
    Op.Text = L.mid(2);
    Result.Ops.push_back(std::move(Op));
    return true;
  }
  if (Two == QLatin1String("hd")) {
    Result.Ops.push_back(MakeOp(TExchangeOp::eoDeleteSelected, Context));
    return true;
  }
  if (Two == QLatin1String("he") || Two == QLatin1String("hq")) {
    Result.Stopped = true;
    if (Two == QLatin1String("he")) {
      Result.StopMessage = QStringLiteral("外部プログラムからのメッセージ\r") + L.mid(2);
    } else {
      Result.StopMessage = QStringLiteral("外部プログラム未実行");
    }
    Done = true;
  }
  return true;
}

}  // namespace

QString ExchangeNumber(double V) {
  if (!std::isfinite(V)) V = 0;
  char Buffer[64];
  std::snprintf(Buffer, sizeof Buffer, "%.7E", V);
  QString S = QString::fromLatin1(Buffer);
  // Three exponent digits at least, as the programs of this exchange expect.
  const int E = static_cast<int>(S.indexOf(QLatin1Char('E')));
  if (E >= 0 && S.size() - E - 2 < 3) S.insert(E + 2, QString(3 - (S.size() - E - 2), QLatin1Char('0')));
  return S;
}

QByteArray ExchangeFileText(TMvkCanvasModel& Canvas, const TExchangeSettings& Settings, TFPoint Origin,
                            const std::vector<TExchangePoint>& Points) {
  TExchangeWriter W(Settings, Origin);
  WriteHeader(W, Canvas, Settings, Points);
  WriteEntities(W, Canvas, Settings);
  return W.Out;
}

bool WriteExchangeFile(const QString& Path, TMvkCanvasModel& Canvas, const TExchangeSettings& Settings,
                       TFPoint Origin, const std::vector<TExchangePoint>& Points, bool /*LayerNames*/,
                       QString& Error) {
  const QByteArray Text = ExchangeFileText(Canvas, Settings, Origin, Points);
  QFile File(Path);
  // Written whole and read back to its size: a full disk or a file the
  // program may not write would hand the outside program a stale file.
  const bool Written = File.open(QIODevice::WriteOnly | QIODevice::Truncate) && File.write(Text) == Text.size() &&
                       File.flush();
  File.close();
  if (!Written || QFile(Path).size() != Text.size()) {
    Error = QStringLiteral("外部変形の受け渡しファイルが書き込めません\n%1").arg(Path);
    return false;
  }
  return true;
}

bool ParseExchangeResult(const QByteArray& Bytes, const TExchangeContext& Start, TExchangeResult& Result,
                         QString& Error) {
  Result = TExchangeResult{};
  if (Bytes.size() > kMaxExchangeBytes) {
    Error = QStringLiteral("外部変形の結果ファイルが大きすぎます");
    return false;
  }
  TResultParser Parser(Start, Result);
  qsizetype From = 0;
  int Number = 0;
  while (From < Bytes.size() && !Parser.Done) {
    qsizetype End = Bytes.indexOf('\n', From);
    if (End < 0) End = Bytes.size();
    QByteArray Raw = Bytes.mid(From, End - From);
    From = End + 1;
    ++Number;
    if (Raw.endsWith('\r')) Raw.chop(1);
    if (Raw.size() > kMaxExchangeLineBytes) {
      Error = QStringLiteral("外部変形の結果ファイルの %1 行目が長すぎます").arg(Number);
      Result = TExchangeResult{};
      return false;
    }
    const QString L = mvk::Cp932ToQString(Raw.toStdString());
    if (L.trimmed().isEmpty()) continue;
    if (!Parser.Line(L)) {
      Error = QStringLiteral("外部変形の結果ファイルの %1 行目が読めません\n%2").arg(Number).arg(L.left(80));
      Result = TExchangeResult{};
      return false;
    }
  }
  return true;
}

namespace {

TFPoint PaperPoint(double X, double Y, const TExchangeSettings& S, TFPoint Origin) {
  const double K = static_cast<double>(S.InvScale);
  return TFPoint{static_cast<float>(K * X + Origin.X), static_cast<float>(K * Y + Origin.Y)};
}

void Insert(TMvkCanvasModel& Canvas, int Kind, std::unique_ptr<TMvkData> Data, int (&Counts)[10]) {
  TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
  if (List == nullptr) return;
  TMvkData* Made = Data.get();
  List->InsertInLayer(Made->LayerGroup, Made->Layer, std::move(Data));
  Canvas.LogChange(Made, ckAdded, static_cast<uint8_t>(Kind));
  ++Counts[Kind];
}

void DeleteSelected(TMvkCanvasModel& Canvas, int (&Counts)[10]) {
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
    if (List == nullptr) continue;
    for (int i = List->Count() - 1; i >= 0; --i) {
      TMvkData* D = List->Item(i);
      if (D == nullptr || D->State != stSelected) continue;
      Canvas.DrawData(*D, 4);
      Canvas.LogChange(D, ckDeleted, static_cast<uint8_t>(Kind));
      --Counts[Kind];
    }
  }
}

}  // namespace

void ApplyExchangeResult(TMvkCanvasModel& Canvas, const TExchangeResult& Result, const TExchangeSettings& S,
                         TFPoint Origin, int (&Counts)[10]) {
  std::unique_ptr<TMvkCurve> Open;
  auto CloseOpen = [&] {
    if (!Open) return;
    if (Open->Count() > 0) {
      Open->SetPos(Open->Segments.front()->GetPos());
      Insert(Canvas, lkCurves, std::move(Open), Counts);
    }
    Open.reset();
  };
  const double K = static_cast<double>(S.InvScale);
  for (const TExchangeOp& Op : Result.Ops) {
    const TExchangeContext& C = Op.Context;
    const auto G = static_cast<uint8_t>(C.Group);
    const auto L = static_cast<uint8_t>(C.Layer);
    switch (Op.Kind) {
      case TExchangeOp::eoLine: {
        auto Line = std::make_unique<TMvkLine>(PaperPoint(Op.V[0], Op.V[1], S, Origin), 0,
                                               PaperPoint(Op.V[2], Op.V[3], S, Origin), C.LineType, C.Color,
                                               stNormal, L, G);
        if (Open) {
          Open->Add(std::move(Line));
        } else {
          Insert(Canvas, lkLines, std::move(Line), Counts);
        }
        break;
      }
      case TExchangeOp::eoPolylineStart:
        CloseOpen();
        Open = std::make_unique<TMvkCurve>(TFPoint{0, 0}, 0, C.LineType, C.Color, stNormal, L, G);
        break;
      case TExchangeOp::eoPolylineEnd: CloseOpen(); break;
      case TExchangeOp::eoDot:
        Insert(Canvas, lkDots,
               std::make_unique<TMvkDot>(PaperPoint(Op.V[0], Op.V[1], S, Origin), 0, C.DotColor, stNormal, L, G),
               Counts);
        break;
      case TExchangeOp::eoArc: {
        const bool Full = Op.Count == 3;
        const double Start = Full ? 0 : Op.V[3] * kExchangePi / 180;
        const double End = Full ? 2 * kExchangePi : Op.V[4] * kExchangePi / 180;
        const double Flat = Op.Count >= 6 ? Op.V[5] : 1;
        const double Tilt = Op.Count >= 7 ? Op.V[6] : 0;
        Insert(Canvas, lkArcs,
               std::make_unique<TMvkArc>(PaperPoint(Op.V[0], Op.V[1], S, Origin), 0, static_cast<float>(Tilt),
                                         static_cast<float>(End), static_cast<float>(Start),
                                         static_cast<float>(Flat), static_cast<float>(K * Op.V[2]), C.LineType,
                                         C.Color, stNormal, L, G),
               Counts);
        break;
      }
      case TExchangeOp::eoText: {
        const TFPoint P = PaperPoint(Op.V[0], Op.V[1], S, Origin);
        const float Angle = static_cast<float>(std::atan2(Op.V[3], Op.V[2]));
        const int Kind = C.TextKind;
        auto Text = std::make_unique<TMvkText>(P, 0, static_cast<uint8_t>(Kind + (Op.Vertical ? TMvkText::VerticalFlag : 0)),
                                               mvk::QStringToCp932(Op.Text), Angle, P, stNormal, L, G);
        const TCharSet& Set = Canvas.CharSets[static_cast<std::size_t>(Kind)];
        Text->Color = Set.Color;
        Text->FitToString(Set.Width, Set.Spacing);
        Insert(Canvas, lkTexts, std::move(Text), Counts);
        break;
      }
      case TExchangeOp::eoDeleteSelected: DeleteSelected(Canvas, Counts); break;
      case TExchangeOp::eoInfo:
      case TExchangeOp::eoLayerName: break;
    }
  }
  CloseOpen();
}
