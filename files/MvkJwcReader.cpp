/*
 * Turns the bytes of a Jw_cad drawing into document entities. DecodeJwcDrawing first unpacks the
 * whole file into records; only then is the document filled: head settings, auxiliary points,
 * tables, lines, arcs, texts, points and names, as far as the mode asks for them. A TJwcPlacer,
 * shared by the entity readers, decides from the mode which records are kept and in which group
 * and layer they land, and scales coordinates. The read context carries the group targets, damage
 * counts, progress events and error text between the steps and back to the caller.
 */
#include "files/MvkJwcReader.h"

#include <QByteArray>
#include <cmath>
#include <memory>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "files/MvkJwcDecode.h"
#include "files/MvkJwcRecords.h"
#include "platform/BoundedRead.h"
#include "platform/MappedFile.h"
#include "platform/UiServices.h"

namespace {

constexpr int JwcProgressStep = 500;  // line records between two progress reports


// Where the read entities go: the groups of the mode, the preview filter
// and the scale of file units.
class TJwcPlacer {
 public:
  // Active: the group that the head makes the write group.
  TJwcPlacer(const TMvkWorkData& Target, int Mode, const TJwcHead& Head, int Active,
             TJwcReadContext& Ctx)
      : Target(Target),
        Mode(Mode),
        Head(Head),
        Ctx(Ctx),
        K(JwcUnitFactor(Head.PaperSizeIndex, Head.RefSize)),
        ShownGroups(Head.GroupStates) {
    // The write group counts as shown even when its stored state is 0, so a preview does not drop
    // its records for that. This changes the copy, not the head.
    ShownGroups[static_cast<std::size_t>(Active)] = 3;
    if (Mode == JwcModeActiveGroup) ActiveGroup = Target.ActiveGroup();
    if (Mode == JwcModeMerge) FindFreeGroups();
  }

  TFPoint Scaled(TFPoint P) const {
    return {static_cast<float>(P.X * K), static_cast<float>(P.Y * K)};
  }
  Extended Factor() const { return K; }

  // The preview keeps only what the file shows.
  bool Kept(uint8_t GroupLayer) const {
    // The high four bits hold the group, the low four the layer: 0x3A is group 3, layer 10. Either
    // state being 0 hides the record.
    if (Mode != JwcModePreview) return true;
    const int G = GroupLayer >> 4;
    const int L = GroupLayer & 0x0F;
    return ShownGroups[G] != 0 && Head.LayerStates[G][L] != 0;
  }

  // The group and layer of a kept record.
  void Place(uint8_t GroupLayer, uint8_t& Group, uint8_t& Layer) {
    if (Mode == JwcModePreview) {
      Group = 0;
      Layer = 0;
      return;
    }
    Layer = GroupLayer & 0x0F;
    Group = GroupOf(GroupLayer >> 4);
  }
  // Auxiliary points pass no filter and keep their layer in the preview.
  void PlaceAux(uint8_t GroupLayer, uint8_t& Group, uint8_t& Layer) {
    Layer = GroupLayer & 0x0F;
    Group = Mode == JwcModePreview ? 0 : GroupOf(GroupLayer >> 4);
  }

 private:
  const TMvkWorkData& Target;  // whose groups the merge modes go by
  int Mode;
  const TJwcHead& Head;
  TJwcReadContext& Ctx;
  Extended K;
  std::array<uint8_t, 16> ShownGroups;  // the head's group states, the write group included
  int ActiveGroup = 0;
  std::array<bool, 16> Free{};

  // Runs once, in the constructor, before any entity is read. So a group that this read fills
  // itself is not mistaken for one in use when the target and the document are the same.
  void FindFreeGroups() {
    for (int g = 0; g < 16; ++g) {
      int Used = 0;
      for (const auto& List : Target.Lists) Used += List->GroupCount(g);
      Free[static_cast<std::size_t>(g)] = Used == 0;
    }
  }

  uint8_t GroupOf(int Stored) {
    if (Mode == JwcModeActiveGroup) return static_cast<uint8_t>(ActiveGroup);
    if (Mode != JwcModeMerge) return static_cast<uint8_t>(Stored);
    // GroupTargets is the memory of the merge: -1 means not met yet. The first record of a stored
    // group takes the lowest free group and later ones follow it. If the target uses only groups 0
    // and 1, a file whose first record is in group 5 and the next in group 0 gets 5 moved to 2 and
    // 0 to 3.
    int8_t& Moved = Ctx.GroupTargets[static_cast<std::size_t>(Stored)];
    if (Moved < 0) {
      Moved = static_cast<int8_t>(Stored);  // kept when no group is free
      for (int g = 0; g < 16; ++g) {
        if (Free[static_cast<std::size_t>(g)]) {
          Free[static_cast<std::size_t>(g)] = false;
          Moved = static_cast<int8_t>(g);
          break;
        }
      }
    }
    return static_cast<uint8_t>(Moved);
  }
};

void Report(int32_t Value, const std::function<void(int32_t)>& Event) {
  if (Event) Event(Value);
}

template <class T>
void SetIf(const std::optional<T>& From, T& To) {
  if (From) To = *From;
}

// The head's settings, into the document of an open or a preview.
void ApplyHead(const TJwcDrawingData& File, TMvkWorkData& Doc) {
  const TJwcHead& H = File.Head;
  Doc.DrawingMemo = H.Memo;
  SetIf(H.CharTypeIndex, Doc.CharTypeIndex);
  TDimensionSettings& D = Doc.DimensionSettings;
  SetIf(H.DimTextKind, D.TextKind);
  SetIf(H.DimPen, D.Pen);
  SetIf(H.DimSecondPen, D.SecondPen);
  Doc.PaperSizeIndex = H.PaperSizeIndex;
  Doc.RefSize = H.RefSize;
  SetIf(H.DimValues[0], D.TextGap);
  SetIf(H.DimValues[1], D.ExtensionOver);
  SetIf(H.DimValues[2], D.ArrowLength);
  SetIf(H.DimValues[3], D.ArrowAngle);
  SetIf(H.DiameterMark, D.DiameterMark);
  SetIf(H.ThousandsComma, D.ThousandsComma);
  SetIf(H.EndMark, D.EndMark);
  SetIf(H.Unit, D.Unit);
  SetIf(H.Decimals, D.Decimals);
  for (std::size_t i = 0; i < 6; ++i) SetIf(H.AnchorOffsets[i], Doc.TextAnchorOffsets[i]);
  SetIf(H.TextAnchor, Doc.TextAnchor);
  SetIf(H.ShadowLatitude, Doc.ShadowLatitude);
  SetIf(H.ShadowDeclination, Doc.ShadowDeclination);
  SetIf(H.ShadowPlaneHeight, Doc.ShadowPlaneHeight);
}

// Must run before the texts are read: it sets the use counts to 0, and ReadTexts then counts them
// up. Kind numbers start at 1, so entry 0 of TextKinds goes to CharSets[1], and CharSets[0] stays
// as it is.
void ApplyTables(const TJwcHead& H, TMvkWorkData& Doc, int Active) {
  for (std::size_t i = 0; i < H.TextKinds.size(); ++i) {
    TCharSet& Set = Doc.CharSets[i + 1];
    Set.Color = H.TextKinds[i].Color;
    Set.Width = H.TextKinds[i].Width;
    Set.Height = H.TextKinds[i].Height;
    Set.Spacing = H.TextKinds[i].Spacing;
    Set.UseCount = 0;
  }
  Doc.GroupScales = H.GroupScales;
  Doc.GroupStates = H.GroupStates;
  Doc.LayerStates = H.LayerStates;
  Doc.GroupWriteLayers = H.WriteLayers;
  Doc.GroupStates[static_cast<std::size_t>(Active)] = 3;
  // Each group's write layer has the write state, as the window keeps it.
  for (std::size_t g = 0; g < 16; ++g) Doc.LayerStates[g][H.WriteLayers[g] & 0x0F] = 3;
}

void ReadAuxPoints(const TJwcHead& H, TJwcPlacer& Place, TMvkWorkData& Doc, TJwcReadContext& Ctx) {
  TMvkList& List = *Doc.Lists[lkAuxPoints];
  for (std::size_t i = 0; i < H.AuxPoints.size(); ++i) {
    // Finiteness is tested after the scaling, since the multiplication can carry a finite single
    // out of range too.
    const TFPoint P = Place.Scaled(H.AuxPoints[i]);
    if (!IsFinitePoint(P)) {
      ++Ctx.DamagedAuxPoints;
      continue;
    }
    uint8_t Group = 0, Layer = 0;
    Place.PlaceAux(H.AuxGroupLayer[i], Group, Layer);
    List.AppendInLayer(Group, Layer, std::make_unique<TMvkDot>(P, 0, 9, 0, Layer, Group));
  }
}

void ReadLines(const TJwcDrawingData& File, TJwcPlacer& Place, TMvkWorkData& Doc,
               TJwcReadContext& Ctx) {
  TMvkList& Lines = *Doc.Lists[lkLines];
  TMvkList& Curves = *Doc.Lists[lkCurves];
  TJwcPolylineGrouper Grouper(
      [&](std::unique_ptr<TMvkLine> L) {
        // Group and layer are copied first because the order in which arguments are evaluated is
        // not fixed: the pointer could be moved from before L was read.
        const uint8_t G = L->LayerGroup, Ly = L->Layer;
        Lines.AppendInLayer(G, Ly, std::move(L));
      },
      [&](std::unique_ptr<TMvkCurve> C) {
        const uint8_t G = C->LayerGroup, Ly = C->Layer;
        Curves.AppendInLayer(G, Ly, std::move(C));
      });
  for (std::size_t i = 0; i < File.Lines.size(); ++i) {
    const TJwcLineRecord& R = File.Lines[i];
    // Counts all records, filtered or not, so the value stays a byte position: the first report
    // comes at record 500, with HeadEnd + 500 * 22 = HeadEnd + 11000.
    if ((i + 1) % JwcProgressStep == 0) {
      Report(static_cast<int32_t>(File.HeadEnd + (i + 1) * JwcLineSize), Ctx.OnGaugeProgress);
    }
    if (!Place.Kept(R.GroupLayer)) continue;
    uint8_t Group = 0, Layer = 0;
    Place.Place(R.GroupLayer, Group, Layer);
    std::unique_ptr<TMvkLine> Line = MakeJwcLine(R, Place.Factor(), Layer, Group);
    if (!Line) {
      ++Ctx.DamagedLines;
      continue;
    }
    // The grouper must get the records in file order, since a polyline is known by the flags of
    // successive records. Filtered and damaged records do not reach it.
    Grouper.Add(std::move(Line), R.Flags, R.Color);
  }
  Grouper.Finish();
}

void ReadArcs(const TJwcDrawingData& File, TJwcPlacer& Place, TMvkWorkData& Doc,
              TJwcReadContext& Ctx) {
  TMvkList& Arcs = *Doc.Lists[lkArcs];
  for (const TJwcArcRecord& R : File.Arcs) {
    if (!Place.Kept(R.GroupLayer)) continue;
    uint8_t Group = 0, Layer = 0;
    Place.Place(R.GroupLayer, Group, Layer);
    std::unique_ptr<TMvkArc> Arc = MakeJwcArc(R, Place.Factor(), true, Layer, Group);
    if (!Arc) {
      ++Ctx.DamagedArcs;
      continue;
    }
    Arcs.AppendInLayer(Group, Layer, std::move(Arc));
  }
}

void ReadTexts(const TJwcDrawingData& File, TJwcPlacer& Place, TMvkWorkData& Doc, bool CountUse,
               TJwcReadContext& Ctx) {
  TMvkList& Texts = *Doc.Lists[lkTexts];
  for (const TJwcTextRecord& R : File.Texts) {
    if (!Place.Kept(R.GroupLayer)) continue;
    const TFPoint P1 = Place.Scaled(R.P1);
    const TFPoint P2 = Place.Scaled(R.P2);
    if (!IsFinitePoint(P1) || !IsFinitePoint(P2)) {
      ++Ctx.DamagedTexts;
      continue;
    }
    uint8_t Group = 0, Layer = 0;
    Place.Place(R.GroupLayer, Group, Layer);
    // R.Kind must be 1 to 10, as no range is tested here. Kind 3 is entry 2 of the head's table
    // but CharSets[3] of the document. Colour, width and spacing come from the file's own table
    // because in the adding modes the document keeps its own kinds.
    const TJwcTextKind& Kind = File.Head.TextKinds[R.Kind - 1u];
    const uint8_t KindValue = R.Kind + (JwcIsVertical(R.Vertical) ? TMvkText::VerticalFlag : 0);
    const auto Angle = static_cast<float>(FPointAngle(P1, P2, 2));
    auto Text = std::make_unique<TMvkText>(P1, 0, KindValue, R.Text, Angle, P2, 0, Layer, Group);
    Text->SetAttr(1, Kind.Color);
    Text->FitToString(Kind.Width, Kind.Spacing);
    // Only an open or a preview counts, as only there ApplyTables has reset the counts.
    if (CountUse) ++Doc.CharSets[R.Kind].UseCount;
    Texts.AppendInLayer(Group, Layer, std::move(Text));
  }
}

void ReadPoints(const TJwcDrawingData& File, TJwcPlacer& Place, TMvkWorkData& Doc,
                TJwcReadContext& Ctx) {
  TMvkList& Dots = *Doc.Lists[lkDots];
  for (const TJwcPointRecord& R : File.Points) {
    if (!Place.Kept(R.GroupLayer)) continue;
    const TFPoint P = Place.Scaled(R.P);
    if (R.Color == 0 || !IsFinitePoint(P)) {
      ++Ctx.DamagedPoints;
      continue;
    }
    uint8_t Group = 0, Layer = 0;
    Place.Place(R.GroupLayer, Group, Layer);
    Dots.AppendInLayer(Group, Layer, std::make_unique<TMvkDot>(P, 0, R.Color, 0, Layer, Group));
  }
}

// The message must hold %1 for the count; the one for lines has none and is shown directly by
// ReadEntities.
void ShowCount(int Count, const char* Message) {
  if (Count > 0) mvk::ShowMessage(QString::fromUtf8(Message).arg(Count));
}

void ApplyNames(const TJwcDrawingData& File, TMvkWorkData& Doc, int Mode,
                const TJwcReadContext& Ctx) {
  if (Mode == JwcModeOpen) {
    Doc.LayerNames = File.LayerNames;
    Doc.GroupNames = File.GroupNames;
    return;
  }
  if (Mode != JwcModeMerge) return;
  // Runs after the entities, when GroupTargets is complete. A group still at -1 received nothing,
  // so its names are not copied over. With 5 moved to 2, the file's scale and names of group 5 go
  // to entry 2.
  for (std::size_t g = 0; g < 16; ++g) {
    const int Target = Ctx.GroupTargets[g];
    if (Target < 0) continue;
    const auto t = static_cast<std::size_t>(Target);
    Doc.GroupScales[t] = File.Head.GroupScales[g];
    Doc.LayerNames[t] = File.LayerNames[g];
    Doc.GroupNames[t] = File.GroupNames[g];
  }
}

// The four entity blocks, each followed by the message of its damaged
// records and the progress.
void ReadEntities(const TJwcDrawingData& File, TJwcPlacer& Place, TMvkWorkData& Doc, bool OwnHead,
                  TJwcReadContext& Ctx) {
  ReadLines(File, Place, Doc, Ctx);
  if (Ctx.DamagedLines > 0) mvk::ShowMessage(QString::fromUtf8(JwcMsgDamagedLines));
  Report(static_cast<int32_t>(File.LinesEnd), Ctx.OnGaugeProgress);

  ReadArcs(File, Place, Doc, Ctx);
  ShowCount(Ctx.DamagedArcs, JwcMsgDamagedArcs);
  Report(static_cast<int32_t>(File.ArcsEnd), Ctx.OnGaugeProgress);

  ReadTexts(File, Place, Doc, OwnHead, Ctx);
  ShowCount(Ctx.DamagedTexts, JwcMsgDamagedTexts);
  Report(static_cast<int32_t>(File.TextsEnd), Ctx.OnGaugeProgress);

  ReadPoints(File, Place, Doc, Ctx);
  ShowCount(Ctx.DamagedPoints, JwcMsgDamagedPoints);
  // The auxiliary points were read with the head, before the entities.
  ShowCount(Ctx.DamagedAuxPoints, JwcMsgDamagedAuxPoints);
  Report(static_cast<int32_t>(File.PointsEnd), Ctx.OnGaugeProgress);
}

// Preview is tested first so that the test for negative numbers cannot turn it into an open. Other
// negative numbers mean open, and a number that is no known mode means add.
int NormalisedMode(int Mode) {
  if (Mode == JwcModePreview) return Mode;
  if (Mode < 0) return JwcModeOpen;
  if (Mode == JwcModeActiveGroup || Mode == JwcModeMerge) return Mode;
  return JwcModeAdd;
}

}  // namespace

std::vector<const char*> JwcReadLossTexts() {
  return {JwcMsgDamagedLines, JwcMsgDamagedArcs, JwcMsgDamagedTexts, JwcMsgDamagedPoints, JwcMsgDamagedAuxPoints};
}

int ReadJwcDrawing(std::span<const uint8_t> Bytes, TMvkWorkData& Doc, int Mode,
                   TJwcReadContext& Ctx) {
  Mode = NormalisedMode(Mode);
  // Clears what an earlier read left, so a context can be used again; GroupOf relies on the -1 for
  // groups not met yet.
  Ctx.ErrorText.clear();
  Ctx.GroupTargets.fill(-1);
  Ctx.DamagedLines = Ctx.DamagedArcs = Ctx.DamagedTexts = Ctx.DamagedPoints = Ctx.DamagedAuxPoints = 0;
  TJwcDrawingData File;
  // Doc is still untouched when decoding fails, since nothing is written to it before this
  // returns.
  const int Result = DecodeJwcDrawing(Bytes, File, Ctx.ErrorText);
  // A file that is no Jw_cad drawing is left before any event.
  if (Result == JwcReadNotJwc) return Result;
  Report(static_cast<int32_t>(Bytes.size()), Ctx.OnGaugeMaxValKnow);
  if (Result != JwcReadOk) return Result;

  const bool OwnHead = Mode == JwcModeOpen || Mode == JwcModePreview;
  int Active = Doc.ActiveGroup();
  if (OwnHead) {
    if (File.Head.ActiveGroup) Active = *File.Head.ActiveGroup;
    ApplyHead(File, Doc);
  }
  Report(static_cast<int32_t>(File.HeadEnd), Ctx.OnGaugeProgress);

  const TMvkWorkData& Target = Ctx.MergeTarget ? *Ctx.MergeTarget : Doc;
  TJwcPlacer Place(Target, Mode, File.Head, Active, Ctx);
  // Auxiliary points come before the entities, so in a merge they are the first to claim free
  // groups.
  ReadAuxPoints(File.Head, Place, Doc, Ctx);
  if (OwnHead) ApplyTables(File.Head, Doc, Active);

  ReadEntities(File, Place, Doc, OwnHead, Ctx);

  // A preview leaves the names and KindCounts alone and reports the full size so that the gauge
  // ends at its maximum.
  if (Mode == JwcModePreview) {
    Report(static_cast<int32_t>(Bytes.size()), Ctx.OnGaugeProgress);
    return JwcReadOk;
  }
  Ctx.Names.GroupNames = File.GroupNames;
  Ctx.Names.GroupScales = File.Head.GroupScales;
  Ctx.Names.LayerNames = File.LayerNames;
  ApplyNames(File, Doc, Mode, Ctx);
  for (std::size_t i = 0; i < Doc.Lists.size(); ++i) Doc.KindCounts[i] = Doc.Lists[i]->Count();
  Report(static_cast<int32_t>(File.NamesEnd), Ctx.OnGaugeProgress);
  return JwcReadOk;
}

int ReadJwcDrawing(QIODevice& In, TMvkWorkData& Doc, int Mode, TJwcReadContext& Ctx) {
  const mvk::TFileBytes File(In, JwcMaxFileBytes);
  if (!File.Ok()) {
    Ctx.ErrorText = File.Refusal();
    return JwcReadRefused;
  }
  const int Result = ReadJwcDrawing(File.Bytes(), Doc, Mode, Ctx);
  // A change of the file during the read can spoil what was decoded, and it is found only
  // afterwards. On this result Doc may already hold entities and must not be used.
  if (!File.Unchanged()) {
    Ctx.ErrorText = QString::fromUtf8(mvk::FileChangedWhileReadText);
    return JwcReadRefused;
  }
  return Result;
}
