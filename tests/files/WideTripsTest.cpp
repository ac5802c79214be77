// Drawings that set every field the dump prints (WideExchangeDrawing.h)
// taken once and twice through each exchange format and through the chain
// .sfc -> .dxf -> .jwc -> .mvk, over many seeds: every difference a save
// and the read after it make is named by a line of that save's box (the
// format's loss lines, which mvkdump --write prints too). A failure names
// its seed; MORVEK_TRIP_SEED runs that one seed alone. Through one format
// each line's count is what changed. The formats that keep the table of
// text kinds bring it back into a window whose kinds were others.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ExchangeTrips.h"
#include "WideExchangeDrawing.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "tests/support/ScriptedUi.h"
#include "tools/mvkdump/ToolFormats.h"

namespace {
namespace wide_trips {

void ExpectNamed(const std::set<std::string>& Found, const QString& Box, const char* After) {
  const std::vector<std::string> Left = UnnamedDifferences(Found, Box);
  if (Left.empty()) return;
  std::string Names;
  for (const std::string& D : Left) Names += " " + D;
  ADD_FAILURE() << "not named after " << After << ":" << Names << "\nthe box says:\n" << Box.toStdString();
}

// Every counted line of the box counts what changed: no more, no fewer.
// Changed: EntityDifferences(A, B), to which the rest is added.
void ExpectCounted(const TMvkWorkData& A, const TMvkWorkData& B, std::vector<std::set<std::string>> Changed,
                   const QString& Box, const char* After) {
  for (auto& One : StateChanges(A, B)) Changed.push_back(std::move(One));
  for (auto& One : NameChanges(A, B)) Changed.push_back(std::move(One));
  if (A.DrawingMemo != B.DrawingMemo) Changed.push_back({"memo"});
  const std::vector<std::string> Wrong = MiscountedLines(Changed, Box);
  std::string Lines;
  for (const std::string& L : Wrong) Lines += "\n  " + L;
  EXPECT_TRUE(Wrong.empty()) << "miscounted after " << After << ":" << Lines;
}

std::set<std::string> Differences(const TMvkWorkData& A, const TMvkWorkData& B,
                                  const std::vector<std::set<std::string>>& Entities) {
  std::set<std::string> Out = DumpDifferences(A, B, Entities);
  for (const std::string& S : StateDifferences(A, B)) Out.insert(S);
  return Out;
}

// One save and read: the drawing read back and the box of the save.
struct TLeg {
  std::unique_ptr<TMvkWorkData> Back;
  QString Box;
};

// The formats that keep the whole table of text kinds: a drawing read
// from them into a window of other kinds has the file's.
bool KeepsTextKinds(const QString& Path) {
  return Path.endsWith(QLatin1String(".dxf")) || Path.endsWith(QLatin1String(".mvk"));
}

void ExpectSameTextKinds(const TMvkWorkData& A, const TMvkWorkData& B, const QString& Path) {
  for (std::size_t k = 1; k <= 11; ++k) {
    const TCharSet &X = A.CharSets[k], &Y = B.CharSets[k];
    EXPECT_TRUE(X.Color == Y.Color && X.Height == Y.Height && X.Width == Y.Width && X.Spacing == Y.Spacing &&
                X.FontName == Y.FontName)
        << "text kind " << k << " through " << Path.toStdString();
  }
}

TLeg Leg(TMvkWorkData& Doc, const QString& Path) {
  const TDrawingFormat* Format = FindDrawingFormat(Path);
  EXPECT_TRUE(Format) << Path.toStdString();
  TLeg Out{TripTarget(Doc), Format && Format->Losses ? Format->Losses(Doc).join(QLatin1Char('\n')) : QString()};
  const bool Kinds = KeepsTextKinds(Path);
  if (Kinds) {
    for (std::size_t k = 1; k <= 11; ++k) Out.Back->CharSets[k] = TCharSet{static_cast<uint8_t>(k), 99, 88, 7, "other"};
  }
  TMvkFileCtrl Ctrl;
  EXPECT_TRUE(Ctrl.WriteFile(Path, true, Doc)) << Path.toStdString();
  QString Folder;
  EXPECT_TRUE(Ctrl.ReadFile(Path, rmOpen, Folder, *Out.Back)) << Path.toStdString();
  if (Kinds) ExpectSameTextKinds(Doc, *Out.Back, Path);
  return Out;
}

// The drawing taken through every format of Route in turn, and the boxes
// of all its saves.
TLeg Trip(TMvkWorkData& Doc, const std::vector<const char*>& Route, const QTemporaryDir& Dir, int N) {
  TLeg Out{nullptr, {}};
  TMvkWorkData* From = &Doc;
  for (const char* Ext : Route) {
    TLeg Next = Leg(*From, Dir.filePath(QStringLiteral("wide%1.%2").arg(N).arg(QLatin1String(Ext))));
    Out.Box += Next.Box + QLatin1Char('\n');
    Out.Back = std::move(Next.Back);
    From = Out.Back.get();
  }
  return Out;
}

std::vector<uint32_t> Seeds() {
  if (const char* One = std::getenv("MORVEK_TRIP_SEED")) return {static_cast<uint32_t>(std::strtoul(One, nullptr, 10))};
  std::vector<uint32_t> All;
  for (uint32_t Seed = 1; Seed <= 40; ++Seed) All.push_back(Seed);
  return All;
}

void CheckRoute(const std::vector<const char*>& Route) {
  RegisterToolFormats();
  QTemporaryDir Dir;
  mvk::TScopedScriptedUi Ui;
  for (const uint32_t Seed : Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(Seed) + " (MORVEK_TRIP_SEED=" + std::to_string(Seed) + ")");
    const auto Original = WideExchangeDrawing(Seed);
    const TLeg Once = Trip(*Original, Route, Dir, 1);
    // The entities are paired once for naming and counting alike.
    auto OnceChanged = EntityDifferences(*Original, *Once.Back);
    ExpectNamed(Differences(*Original, *Once.Back, OnceChanged), Once.Box, "one trip");
    const TLeg Twice = Trip(*Once.Back, Route, Dir, 2);
    auto TwiceChanged = EntityDifferences(*Once.Back, *Twice.Back);
    ExpectNamed(Differences(*Once.Back, *Twice.Back, TwiceChanged), Twice.Box, "the second trip");
    // The boxes of a chain repeat lines that count what each save changes.
    if (Route.size() > 1) continue;
    ExpectCounted(*Original, *Once.Back, std::move(OnceChanged), Once.Box, "one trip");
    ExpectCounted(*Once.Back, *Twice.Back, std::move(TwiceChanged), Twice.Box, "the second trip");
  }
}

TEST(WideTrips, FeatureCommentFileNamesEveryDifference) { CheckRoute({"sfc"}); }
TEST(WideTrips, StepFileNamesEveryDifference) { CheckRoute({"p21"}); }
TEST(WideTrips, DxfFileNamesEveryDifference) { CheckRoute({"dxf"}); }
TEST(WideTrips, JwcFileNamesEveryDifference) { CheckRoute({"jwc"}); }
TEST(WideTrips, ChainThroughEveryFormatNamesEveryDifference) { CheckRoute({"sfc", "dxf", "jwc", "mvk"}); }

}  // namespace wide_trips
}  // namespace
