/*
 * Moves whole files between disk and memory and turns a component's callbacks and a document's
 * state into plain text, so a test can compare each with one equality check. The log hooks the
 * component when constructed, so it has to exist before the call whose events are wanted. A
 * document's text is taken before and after an operation and the two compared.
 */
#include "FileCtrlSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sstream>
#include <typeinfo>

#include "NativeTestDocs.h"
#include "core/MvkServey.h"

QStringList TTestFolder::Files() const {
  QStringList Names = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  Names.sort();
  return Names;
}

QByteArray FileBytes(const QString& Path) {
  QFile F(Path);
  // A file that cannot be opened gives the same empty array as an empty one; Files() tells them
  // apart.
  if (!F.open(QIODevice::ReadOnly)) return QByteArray();
  return F.readAll();
}

void PutFileBytes(const QString& Path, const QByteArray& Bytes) {
  QFile F(Path);
  // A failed ASSERT leaves only this function, so the calling test runs on.
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
  ASSERT_EQ(F.write(Bytes), Bytes.size());
}

QByteArray ToBytes(const std::vector<uint8_t>& Bytes) {
  return QByteArray(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Bytes.size()));
}

TEventLog::TEventLog(TMvkFileCtrl& Ctrl) {
  const auto Value = [this](const char* Kind) {
    // The handlers hold this log's address, so it must neither move nor die while the component
    // can still raise events.
    return [this, Kind](TMvkFileCtrl*, int32_t V) { Events.push_back(std::string(Kind) + " " + std::to_string(V)); };
  };
  Ctrl.OnGaugeMaxValKnow = Value("max");
  Ctrl.OnGaugeProgress = Value("progress");
  Ctrl.OnMvkReadError = Value("readerror");
  Ctrl.OnMvkSaveError = Value("saveerror");
  Ctrl.OnStatusBarMessage = [this](TMvkFileCtrl*, const QString& Msg) {
    Events.push_back("status " + Msg.toStdString());
  };
}

std::vector<std::string> TEventLog::Only(const std::string& Kind) const {
  std::vector<std::string> Result;
  for (const std::string& E : Events) {
    // Matches only at the start: "saveerror" keeps "saveerror 2" and drops "progress 1".
    if (E.rfind(Kind + " ", 0) == 0) Result.push_back(E);
  }
  return Result;
}

std::string Snapshot(const TMvkWorkData& D) {
  std::ostringstream O;
  O << D.FileName << "|" << D.DrawingMemo << "|" << int{D.PaperSizeIndex} << "|" << int{D.CurColorNo} << "\n";
  for (int g = 0; g < 16; ++g) {
    O << D.GroupNames[g] << ":" << int{D.GroupStates[g]} << ":" << D.GroupScales[g];
    for (int l = 0; l < 16; ++l) O << ":" << D.LayerNames[g][l] << int{D.LayerStates[g][l]};
    O << "\n";
  }
  for (int32_t K : D.KindCounts) O << K << " ";
  O << "\n";
  for (const auto& L : D.Lists) {
    for (int i = 0; i < L->Count(); ++i) {
      const TMvkData& E = *L->Item(i);
      O << typeid(E).name() << " " << int{E.LayerGroup} << "," << int{E.Layer} << " " << E.Pos.X << ","
        << E.Pos.Y << "\n";
    }
    // Closes each list, even an empty one, so an entity that changes lists changes the text.
    O << "--\n";
  }
  O << "survey " << D.SurveyPoints.size() << " parcels " << D.Parcels.size() << "\n";
  return O.str();
}

std::unique_ptr<TMvkWorkData> DocWithLines(const std::vector<std::pair<int, float>>& Lines) {
  auto Doc = NewDoc();
  for (const auto& [Group, X] : Lines) {
    // The pair {0, 1.0f} gives a line from (1, 0) to (1, 10) in group 0, layer 0.
    Put(*Doc, lkLines, Group, 0, Line({X, 0}, {X, 10}, 1, 1, static_cast<uint8_t>(Group), 0));
  }
  return Doc;
}
