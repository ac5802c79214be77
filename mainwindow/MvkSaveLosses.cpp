#include "mainwindow/MvkSaveLosses.h"

#include "core/MvkWorkData.h"
#include "files/MvkJwcLosses.h"

QStringList DxfLossLines(const TMvkWorkData& Doc) {
  QStringList Lines;
  // The kinds the DXF writer leaves out or turns into parts are among those
  // the Jw_cad save names; auxiliary points are never written to DXF.
  for (const TJwcLoss& Loss : ListJwcLosses(Doc)) {
    switch (Loss.Kind) {
      case TJwcLossKind::Paints:
      case TJwcLossKind::Pictures:
      case TJwcLossKind::OleObjects:
      case TJwcLossKind::SurveyPoints:
      case TJwcLossKind::Parcels:
      case TJwcLossKind::Dimensions:
        Lines << JwcLossText(Loss);
        break;
      case TJwcLossKind::AuxPointsOver:
      case TJwcLossKind::TextFonts:
      case TJwcLossKind::Arrows:
        break;
    }
  }
  if (const int Aux = Doc.Lists[lkAuxPoints]->Count(); Aux > 0) {
    Lines << QStringLiteral("補助点（保存されません）：") + QString::number(Aux) + QStringLiteral("個");
  }
  return Lines;
}

QString DxfLossQuestion(const QStringList& Lines) {
  return QStringLiteral("DXF形式では次のデータを保存できません。\n") + Lines.join(QLatin1Char('\n')) +
         QStringLiteral("\nこのまま保存しますか？");
}
