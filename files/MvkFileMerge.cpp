#include "files/MvkFileMerge.h"

#include <QFileInfo>
#include <algorithm>

#include "core/MvkShapeCheck.h"
#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"

namespace {

// Puts D in its own bucket of To, first or last. The bucket is read before
// the pointer is handed over.
void PlaceEntity(TMvkList& To, std::unique_ptr<TMvkData> D, bool Front) {
  if (!D) return;
  const int Group = D->LayerGroup;
  const int Layer = D->Layer;
  if (Front) {
    To.InsertInLayer(Group, Layer, std::move(D));
  } else {
    To.AppendInLayer(Group, Layer, std::move(D));
  }
}

void MoveEntities(TMvkList& From, TMvkList& To, bool Front) {
  TMvkItems Items = From.Reset();
  // Into an empty list (a drawing opened as a new document) first and last
  // are the same: the whole read goes in at once.
  if (To.Empty()) {
    To.AppendAll(std::move(Items));
    return;
  }
  if (Front) {
    // Putting each first, last to first, keeps the reader's order and puts
    // the whole run before the entities the bucket already held.
    for (auto It = Items.rbegin(); It != Items.rend(); ++It) PlaceEntity(To, std::move(*It), true);
    return;
  }
  for (auto& D : Items) PlaceEntity(To, std::move(D), false);
}

// The file's point takes its numbered slot, as reading straight into the
// target would have put it there.
void MoveSurveyPoints(TMvkWorkData& From, TMvkWorkData& To) {
  if (To.SurveyPoints.size() < From.SurveyPoints.size()) {
    To.SurveyPoints.resize(From.SurveyPoints.size());
  }
  for (std::size_t i = 0; i < From.SurveyPoints.size(); ++i) {
    if (From.SurveyPoints[i]) To.SurveyPoints[i] = std::move(From.SurveyPoints[i]);
  }
  From.SurveyPoints.clear();
}

void CopySettings(const TMvkWorkData& From, TMvkWorkData& To) {
  const uint8_t AreaMemorize = To.AreaMemorize;
  To.Assign(From);
  To.AreaMemorize = AreaMemorize;
  To.DrawingMemo = From.DrawingMemo;
  To.LayerPatterns = From.LayerPatterns;
}

void CopyMergedNames(const TDrawingReadJob& Job, TMvkWorkData& To) {
  for (std::size_t s = 0; s < Job.GroupTargets.size(); ++s) {
    const int t = Job.GroupTargets[s];
    if (t < 0 || t > 15) continue;
    const auto T = static_cast<std::size_t>(t);
    To.GroupScales[T] = Job.Names.GroupScales[s];
    To.GroupNames[T] = Job.Names.GroupNames[s];
    To.LayerNames[T] = Job.Names.LayerNames[s];
  }
}

}  // namespace

std::unique_ptr<TMvkWorkData> MakeReadScratch(const TMvkWorkData& Target) {
  auto Scratch = std::make_unique<TMvkWorkData>(Target.FileName, Target.FilePath);
  CopySettings(Target, *Scratch);
  Scratch->KindCounts.fill(-1);
  return Scratch;
}

int CommitRead(TDrawingReadJob& Job, TMvkWorkData& Target) {
  TMvkWorkData& Scratch = Job.Scratch;
  // The one door every format's entities pass on their way into a drawing:
  // the drawing keeps what the native file keeps, whatever the format.
  int Shapeless = Job.LeftOut;
  for (const auto& List : Scratch.Lists) Shapeless += DropUnkept(*List);
  if (Job.Mode < 0) {
    CopySettings(Scratch, Target);
    Target.FileName = DocumentNameOf(Job.FileName);
  }
  for (std::size_t i = 0; i < Target.Lists.size(); ++i) {
    const bool Front = (Job.FrontInsertedLists >> i) & 1u;
    MoveEntities(*Scratch.Lists[i], *Target.Lists[i], Front);
  }
  MoveSurveyPoints(Scratch, Target);
  for (auto& P : Scratch.Parcels) Target.Parcels.push_back(std::move(P));
  Scratch.Parcels.clear();
  if (Job.Mode == rmMerge) CopyMergedNames(Job, Target);
  for (std::size_t i = 0; i < Target.KindCounts.size(); ++i) {
    if (Scratch.KindCounts[i] >= 0) Target.KindCounts[i] = Target.Lists[i]->Count();
  }
  return Shapeless;
}

// Lines too short for the drawing file, of their own or as parts, are
// named: they are no shape the file can give back.
const char* const ShapelessReadText = "図形にならないデータ・長さ0.001mm以下の線を%1個読み込みませんでした";

QString ShapelessReadMessage(int Count) { return QString::fromUtf8(ShapelessReadText).arg(Count); }

std::string DocumentNameOf(const QString& FileName) {
  QString Name = QFileInfo(FileName).fileName();
  if (!Name.endsWith(QStringLiteral(".$vk"), Qt::CaseInsensitive)) return Name.toStdString();
  Name.chop(4);
  // A backup named after the whole drawing name ("plan.jwc.$vk") is the
  // drawing of that name; an older one ("plan.$vk") stood for "plan.mvk".
  static const char* const kDrawingExtensions[] = {".mvk", ".jwc", ".dxf", ".sfc", ".p21"};
  for (const char* E : kDrawingExtensions) {
    if (Name.endsWith(QLatin1String(E), Qt::CaseInsensitive)) return Name.toStdString();
  }
  return (Name + QStringLiteral(".mvk")).toStdString();
}
