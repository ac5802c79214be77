/*
 * Turns lines and height texts of the drawing into the building data the shadow calculation works
 * on. CheckShadowOutline first gives closed, selected lines the shadow sub-kind, and
 * CheckShadowHeights tests that labels stand at their ends. CollectShadowData then gathers labels
 * and lines of the write group layer by layer and joins them by position, and MarkLowBuildings
 * sets the state that leaves out buildings not rising above the plane. Points are compared through
 * SamePoint throughout, so corners need not match exactly.
 */
#include "shadow/ShadowBuildings.h"

#include <cmath>

#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace {

void Report(const char* Utf8) {
  mvk::Beep();
  mvk::ShowMessage(QString::fromUtf8(Utf8));
}

TFPoint EndOf(const TMvkData& D) {
  TFPoint P;
  D.GetEndPos(P);
  return P;
}

bool IsPlainLine(const TMvkData* D) { return D != nullptr && dynamic_cast<const TMvkLine*>(D) != nullptr; }

// Entities of list Kind in bucket (Group, Layer).
template <class F>
void ForBucket(TMvkCanvasModel& Canvas, int Kind, int Group, int Layer, F&& Visit) {
  // Start and count are read once, so Visit may change an entity but must not add to or remove
  // from the list. A missing list or an empty slot is passed over.
  TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
  if (List == nullptr) return;
  const int Start = List->LayerStart(Group, Layer);
  const int Count = List->LayerCount(Group, Layer);
  for (int i = Start; i < Start + Count; ++i) {
    if (TMvkData* D = List->Item(i)) Visit(*D);
  }
}

// Walks the chains of Lines from the first one: every line whose both ends
// were met gets Mark 3. Bit 1: the first point met, bit 2: the second.
void WalkChains(std::vector<TMvkData*>& Lines) {
  // The caller must have set every Mark to 0. For a triangle PQ, QR, RP the walk leaves PQ at Q,
  // giving PQ bit 2 and QR bit 1, goes on over R, and at P gives PQ its bit 1; all three then hold
  // 3.
  if (Lines.empty()) return;
  TMvkData* L = Lines.front();
  bool FromFirst = true;  // L is left from its first point: E is its second
  TFPoint S = L->GetPos();
  // A bound on the rounds, so that branching or overlapping lines cannot keep the walk going for
  // ever; three lines get 16.
  const std::size_t Limit = Lines.size() * 4 + 4;
  for (std::size_t Round = 0; Round < Limit && L != nullptr; ++Round) {
    const TFPoint E = FromFirst ? EndOf(*L) : L->GetPos();
    TMvkData* Next = nullptr;
    bool NextFromFirst = true, Closed = false, Met = false;
    for (TMvkData* M : Lines) {
      // A line with both ends met is finished; passing it over keeps the walk from circling a
      // closed outline.
      if (M == L || M->Mark == 3) continue;
      if (SamePoint(M->GetPos(), E)) {
        M->Mark |= 1;
        Met = true;
        if (Next == nullptr && !Closed && M->Mark != 3) {
          Next = M;
          NextFromFirst = true;
        }
      } else if (SamePoint(EndOf(*M), E)) {
        M->Mark |= 2;
        Met = true;
        // A line drawn the other way round from S closes the chain. It is not followed; its first
        // point is still unmet and is left to the restart below.
        if (SamePoint(M->GetPos(), S)) {
          Closed = true;
          Next = nullptr;
        } else if (Next == nullptr && !Closed && M->Mark != 3) {
          Next = M;
          NextFromFirst = false;
        }
      }
    }
    // The end just left counts as met only if another line touches it, so a loose end keeps its
    // line below 3.
    if (Met) L->Mark |= FromFirst ? 2 : 1;
    if (Next != nullptr) {
      L = Next;
      FromFirst = NextFromFirst;
      continue;
    }
    // Nothing touches this end: the outline is open, and the caller sees it from the marks that
    // are not 3.
    if (!Met) break;
    L = nullptr;
    for (TMvkData* M : Lines) {
      // Goes on from a line with one end met, towards its other end: with Mark 1 the second point
      // is still to be tried. Lines with Mark 0 are not taken up, so a separate island stays at 0
      // and is refused.
      if (M->Mark == 1 || M->Mark == 2) {
        L = M;
        FromFirst = M->Mark == 1;
        S = FromFirst ? M->GetPos() : EndOf(*M);
        break;
      }
    }
  }
}

}  // namespace

// The distance must be below the tolerance; points exactly 0.001 apart are different.
bool SamePoint(TFPoint A, TFPoint B) {
  return std::hypot(static_cast<Extended>(A.X) - B.X, static_cast<Extended>(A.Y) - B.Y) < kShadowPointTolerance;
}

// At least one character must follow "H=", so "H=" alone gives nothing, while "H=12.500" gives
// 12.5.
std::optional<double> HeightOfLabel(const std::string& Text) {
  if (Text.size() < 3 || Text.compare(0, 2, "H=") != 0) return std::nullopt;
  return mvk::ParseNumber(std::string_view(Text).substr(2));
}

std::string HeightLabelText(double Metres) { return mvk::FormatNumber("H=%0.3f", Metres); }

bool CheckShadowOutline(TMvkCanvasModel& Canvas) {
  std::vector<TMvkData*> Lines;
  ForBucket(Canvas, lkLines, Canvas.CurGroup, Canvas.CurLayer, [&](TMvkData& D) {
    if (D.State == stSelected && IsPlainLine(&D)) Lines.push_back(&D);
  });
  if (Lines.empty()) {
    Report("線データが選択されていません");
    return false;
  }
  // Bits left from earlier use would count as ends already met and let an open outline pass.
  for (TMvkData* L : Lines) L->Mark = 0;
  WalkChains(Lines);
  bool AllClosed = true;
  for (TMvkData* L : Lines) AllClosed = AllClosed && L->Mark == 3;
  // Cleared before the result is acted on, so a refusal leaves no marks behind either.
  for (TMvkData* L : Lines) L->Mark = 0;
  if (!AllClosed) {
    Report("閉じていない線か島状の図形が含まれています。別フロア－は別レイヤに書込んでください。");
    return false;
  }
  for (TMvkData* L : Lines) L->SubKind = kShadowSubKind;
  return true;
}

// Labels count only by their insertion point; whether their text is a number is tested in
// CollectShadowData. A layer without outline lines passes.
bool CheckShadowHeights(TMvkCanvasModel& Canvas) {
  std::vector<TFPoint> Anchors;
  ForBucket(Canvas, lkTexts, Canvas.CurGroup, Canvas.CurLayer, [&](TMvkData& D) {
    if (auto* H = dynamic_cast<TMvkHeight*>(&D); H != nullptr && D.SubKind == kShadowSubKind) {
      Anchors.push_back(H->InsertPos);
    }
  });
  auto Labelled = [&](TFPoint P) {
    for (const TFPoint& A : Anchors) {
      if (SamePoint(A, P)) return true;
    }
    return false;
  };
  bool Complete = true;
  ForBucket(Canvas, lkLines, Canvas.CurGroup, Canvas.CurLayer, [&](TMvkData& D) {
    if (D.SubKind == kShadowSubKind && IsPlainLine(&D) && (!Labelled(D.GetPos()) || !Labelled(EndOf(D)))) {
      Complete = false;
    }
  });
  if (!Complete) Report("高さ入力が完了していません！全点に高さが入力されるまでは書込レイヤは変更できません。");
  return Complete;
}

bool CollectShadowData(TMvkCanvasModel& Canvas, TShadowData& Data) {
  Data.Labels.clear();
  const int Group = Canvas.CurGroup;
  // Going through the layers in rising order puts each building's labels in one run, which
  // MarkLowBuildings depends on.
  for (int Layer = 0; Layer < 16; ++Layer) {
    bool Refused = false;
    ForBucket(Canvas, lkTexts, Group, Layer, [&](TMvkData& D) {
      auto* H = dynamic_cast<TMvkHeight*>(&D);
      // ForBucket cannot be stopped half way, so Refused silences the remaining labels and one
      // message appears instead of several.
      if (Refused || H == nullptr || D.SubKind != kShadowSubKind) return;
      // A label read from a file may say anything: it is named, not guessed.
      const auto Metres = HeightOfLabel(H->Text);
      if (!Metres) {
        mvk::Beep();
        mvk::ShowMessage(QStringLiteral("高さの文字が数値ではありません：%1").arg(mvk::Cp932ToQString(H->Text)));
        Refused = true;
        return;
      }
      Data.Labels.push_back({H->InsertPos, static_cast<float>(*Metres), static_cast<uint8_t>(Group),
                             static_cast<uint8_t>(Layer), 0});
    });
    if (Refused) {
      Data.Labels.clear();
      return false;
    }
  }
  if (Data.Labels.empty()) {
    Report("書込みグループ内に有効な日影データが見つかりません");
    return false;
  }
  Data.Lines.clear();
  // The outline shows selected: painted again whole, as its lines drawn
  // one by one would lie over the height labels at their corners.
  Canvas.Invalidate();
  for (int Layer = 0; Layer < 16; ++Layer) {
    ForBucket(Canvas, lkLines, Group, Layer, [&](TMvkData& D) {
      if (D.SubKind != kShadowSubKind || !IsPlainLine(&D)) return;
      D.State = stSelected;
      Data.Lines.push_back({D.GetPos(), EndOf(D), 0, 0, static_cast<uint8_t>(Group), static_cast<uint8_t>(Layer), 0});
    });
  }
  for (TShadowLine& L : Data.Lines) {
    bool Has1 = false, Has2 = false;
    for (const TShadowLabel& H : Data.Labels) {
      // Only labels of the line's own layer count, so buildings that touch at a corner keep their
      // own heights there. Where several labels share a corner the last one wins.
      if (H.Group != L.Group || H.Layer != L.Layer) continue;
      if (SamePoint(H.At, L.P1)) {
        L.H1 = H.Height;
        Has1 = true;
      } else if (SamePoint(H.At, L.P2)) {
        L.H2 = H.Height;
        Has2 = true;
      }
    }
    if (!Has1 || !Has2) {
      Report("高さ入力が完了していません。");
      Data.Labels.clear();
      return false;
    }
  }
  return true;
}

bool MarkLowBuildings(TShadowData& Data, double PlaneHeight) {
  // States are set afresh, so the same data can be marked again for another plane height.
  for (auto& L : Data.Labels) L.State = 0;
  for (auto& L : Data.Lines) L.State = 0;
  std::size_t Marked = 0;
  auto MarkBuilding = [&](uint8_t Group, uint8_t Layer) {
    for (auto& H : Data.Labels) {
      // The test for state 2 keeps a label from being counted twice, which would upset the
      // comparison at the end.
      if (H.Group == Group && H.Layer == Layer && H.State != 2) {
        H.State = 2;
        ++Marked;
      }
    }
    for (auto& L : Data.Lines) {
      if (L.Group == Group && L.Layer == Layer) L.State = 2;
    }
  };
  // Labels come in (group, layer) order: a building is one run of them.
  std::size_t i = 0;
  while (i < Data.Labels.size()) {
    const uint8_t G = Data.Labels[i].Group, Ly = Data.Labels[i].Layer;
    bool Low = true;
    std::size_t j = i;
    for (; j < Data.Labels.size() && Data.Labels[j].Group == G && Data.Labels[j].Layer == Ly; ++j) {
      // One corner above the plane keeps the whole building: with the plane at 4 m, corners of 3
      // and 4 m are low, but 3 and 4.5 m are not.
      if (Data.Labels[j].Height - PlaneHeight > 0) Low = false;
    }
    if (Low) MarkBuilding(G, Ly);
    i = j;
  }
  // Some label was left unmarked, so something stands above the plane; without labels this is 0 <
  // 0, thus false.
  return Marked < Data.Labels.size();
}
