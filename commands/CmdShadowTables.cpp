// The shadow time at measuring points and the table of the conditions of
// the sun-shadow command: the points are placed and numbered, then their
// minutes in shadow over the regulation window are listed.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <string>

#include "commands/CmdShadow.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "mainwindow/CommandHost.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

QString TablesDms(double Degrees) {
  std::string S;
  AngleToDMSText(S, Degrees);
  return mvk::Cp932ToQString(S);
}

QString ShadowMinutesText(int Minutes) {
  const int h = Minutes / 60, m = Minutes % 60;
  if (h == 0) return QString::asprintf("%8d", m) + QStringLiteral("分");
  return QString::asprintf("%2d", h) + QStringLiteral("時間") + QString::asprintf("%2d", m) + QStringLiteral("分");
}

QString ShadowClockText(int BaseHour, int Minute) {
  return QString::asprintf("%2d:%.2d", BaseHour + Minute / 60, Minute % 60);
}

}  // namespace

void TCmdShadow::MeasurePoint(TCommandContext& Context, bool Read) {
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const int PointKind = Canvas.CurDotColor == 9 ? lkAuxPoints : lkDots;
  Canvas.PointTool(P, Canvas.CurDotColor, 0, 3);
  std::vector<TMadeEntity> Made;
  if (TMvkData* Point = Canvas.DocLists[static_cast<std::size_t>(PointKind)]->CurrentItem()) Made.push_back({Point, PointKind});
  MeasurePoints.push_back(P);
  std::array<TFPoint, 2> Box{};
  const std::string Text = "No." + std::to_string(MeasurePoints.size());
  if (TMvkText* Label = Canvas.TextTool(P, Text, std::clamp(Context.State.CurrentTextKind, 1, 10), 0, 1, {0, 0}, -1.0f,
                                        0.0f, 14, 1, false, Box)) {
    Made.push_back({Label, lkTexts});
  }
  Commit(Context, QStringLiteral("測定点"), Made);
  PointsMade.push_back(std::move(Made));
}

void TCmdShadow::RemoveMeasurePoint(TCommandContext& Context) {
  if (!PointsMade.empty()) {
    TakeBack(Context, PointsMade.back());
    PointsMade.pop_back();
  }
  MeasurePoints.pop_back();
}

void TCmdShadow::MeasureTable(TCommandContext& Context) {
  if (!ReadHeight(Context)) return;
  TShadowParams Params;
  double Start = 0, End = 0, Step = 0;
  if (!ReadParams(Context, Params, Start, End, Step)) return;
  Minutes = MinuteOutlines(Data, Params);
  const int BaseHour = Params.Hokkaido != 0 ? 9 : 8;
  const int Cap = Params.Hokkaido != 0 ? 360 : 480;
  QStringList Rows;
  for (std::size_t r = 0; r < MeasurePoints.size(); ++r) {
    const TShadowTime T = ShadowTimeAt(Minutes, MeasurePoints[r], Cap);
    QString Row = QStringLiteral("No.%1\t").arg(r + 1) + ShadowMinutesText(T.Total);
    for (const auto& [From, To] : T.Intervals) {
      Row += u'\t' + ShadowClockText(BaseHour, From) + u'-' + ShadowClockText(BaseHour, To);
    }
    Rows << Row;
  }
  mvk::ShowInformation(Rows.join(u'\n'), QStringLiteral("指定点日影時間"));
}

void TCmdShadow::ConditionTable(TCommandContext& Context) {
  TShadowParams Params;
  double Start = 0, End = 0, Step = 0;
  if (!ReadParams(Context, Params, Start, End, Step)) return;
  const QString Season = Params.Declination < 0 ? QStringLiteral("冬至")
                         : Params.Declination > 0 ? QStringLiteral("夏至")
                                                  : QStringLiteral("春分・秋分");
  QStringList Rows{QStringLiteral("真北方向\t") + TablesDms(Params.TrueNorth), QStringLiteral("緯度\t") + TablesDms(Params.Latitude),
                   QStringLiteral("季節\t") + Season + QStringLiteral("（赤緯 %1°）").arg(Params.Declination),
                   QStringLiteral("測定面高\t%1 m").arg(QString::asprintf("%0.3f", Params.PlaneHeight)),
                   QStringLiteral("測定時間\t") + (Params.Hokkaido != 0 ? QStringLiteral("9:00～15:00")
                                                                         : QStringLiteral("8:00～16:00"))};
  mvk::ShowInformation(Rows.join(u'\n'), QStringLiteral("計算条件表"));
}

