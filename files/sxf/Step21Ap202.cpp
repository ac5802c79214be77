// Reading the STEP AP202 form: the whole file, its tables, layers and
// assemblies (the reader's other parts: Step21Ap202Reader.h).

#include "files/sxf/Step21Ap202.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "files/sxf/Step21Ap202Reader.h"
#include "files/sxf/SxfNames.h"
#include "platform/Cp932.h"

namespace sxf {

namespace ap202 {

// Turns a clear-text exchange file into a drawing by walking its instance table in passes, picking
// entities by name and parsing them inside a scope. The passes share maps keyed by instance id:
// Tables fills colours, line types, widths and the invisible set, Layers the layer of an
// occurrence, Curves the numbers of composite curves. Figures and Sheets hand their item lists to
// Features, which picks a reader by partial entity. The maps must be filled before Features runs,
// because a missed lookup quietly yields a default number. Results are copied into the drawing,
// since parsed instances go when their scope closes.
bool TAp202Reader::IsTableEntry(std::size_t Index) const {
  static constexpr std::string_view Names[] = {
      "DRAUGHTING_PRE_DEFINED_COLOUR", "COLOUR_RGB",         "DRAUGHTING_PRE_DEFINED_CURVE_FONT",
      "CURVE_STYLE_FONT",              "LENGTH_MEASURE_WITH_UNIT", "EXTERNALLY_DEFINED_TEXT_FONT",
      "INVISIBILITY"};
  // Read from the file's bytes without parsing the instance. A complex instance gives an empty
  // name and so matches none of the entries.
  const std::string_view Name = Table.SimpleName(Index);
  return std::any_of(std::begin(Names), std::end(Names),
                     [&](std::string_view N) { return step::SameName(Name, N); });
}

void TAp202Reader::Tables() {
  // User entries are numbered in file order: the first COLOUR_RGB becomes 17, the next 18, and the
  // first CURVE_STYLE_FONT 16.
  int32_t UserColour = 17, UserLineType = 16;
  for (std::size_t i = 0; i < Table.Count(); ++i) {
    if (!IsTableEntry(i)) continue;
    const TScope Scope(Table);
    const TInstance& I = Table.At(i);
    const TEntity& E = I.Parts[0];
    const TValue* Name = Param(&E, 0);
    if (E.Name == "DRAUGHTING_PRE_DEFINED_COLOUR" && Name) {
      Out.Tables.PredefinedColours.push_back(Name->Text);
      // A name that matches no predefined colour still enters the table but gets no number, so a
      // curve style that refers to it falls back to colour 1.
      for (int32_t N = 1; N <= PredefinedColourCount; ++N) {
        if (Name->Text == PredefinedColourName(N)) Colours[I.Id] = N;
      }
    } else if (E.Name == "COLOUR_RGB") {
      // Clamping comes before scaling, so the result stays in 0..255: 0.5 gives 127.5, rounded to
      // 128, and 1.2 gives 255.
      auto Byte = [&](std::size_t k) {
        return static_cast<int32_t>(std::lround(std::clamp(NumberOf(Param(&E, k)), 0.0, 1.0) * 255));
      };
      Out.Tables.UserColours.push_back({Byte(1), Byte(2), Byte(3)});
      Colours[I.Id] = UserColour++;
    } else if (E.Name == "DRAUGHTING_PRE_DEFINED_CURVE_FONT" && Name) {
      Out.Tables.PredefinedLineTypes.push_back(Name->Text);
      LineTypes[I.Id] = PredefinedLineTypeNumber(Name->Text);
    } else if (E.Name == "CURVE_STYLE_FONT" && Name) {
      Out.Tables.UserLineTypes.push_back({Name->Text, Pitches(Param(&E, 1))});
      LineTypes[I.Id] = UserLineType++;
    } else if (E.Name == "LENGTH_MEASURE_WITH_UNIT") {
      // The widths: the only lengths with a unit the form has.
      Out.Tables.Widths.push_back(NumberOf(Param(&E, 0)));
      // The size after the push is the 1-based number of the width just added.
      Widths[I.Id] = static_cast<int32_t>(Out.Tables.Widths.size());
    } else if (E.Name == "EXTERNALLY_DEFINED_TEXT_FONT") {
      const TValue* Id = Param(&E, 0);
      // A font without a name is kept as an empty string, so that the fonts after it keep their
      // places.
      Out.Tables.TextFonts.push_back(Id && !Id->Items.empty() ? Id->Items[0].Text : std::string());
    } else if (E.Name == "INVISIBILITY") {
      if (const auto* L = ListOf(Param(&E, 0))) {
        for (const TValue& V : *L) Invisible.insert(RefOf(&V));
      }
    }
  }
}

// Flattens the patterns into pairs in list order: (6, 1.5) and (0.5, 1.5) give 6, 1.5, 0.5, 1.5. A
// reference to another kind of entity adds nothing, so the count stays even.
std::vector<double> TAp202Reader::Pitches(const TValue* Patterns) const {
  std::vector<double> Out;
  if (const auto* L = ListOf(Patterns)) {
    for (const TValue& V : *L) {
      const TEntity* P = Simple(RefOf(&V), "CURVE_STYLE_FONT_PATTERN");
      if (!P) continue;
      Out.push_back(NumberOf(Param(P, 0)));
      Out.push_back(NumberOf(Param(P, 1)));
    }
  }
  return Out;
}

// Needs the invisible set from Tables. An item listed by two layers ends up on the one later in
// the file, since the later assignment overwrites the earlier.
void TAp202Reader::Layers() {
  for (std::size_t i = 0; i < Table.Count(); ++i) {
    if (!Table.IsSimple(i, "PRESENTATION_LAYER_ASSIGNMENT")) continue;
    const TScope Scope(Table);
    const TInstance& I = Table.At(i);
    const TEntity* E = &I.Parts[0];
    const TValue* Name = Param(E, 0);
    // Skipped before the push, so the placeholder layer takes no number and puts none of its items
    // into LayerOf.
    if (!Name || Name->Text == "$$SXF_dummy_layer_for_subfigure") continue;
    Out.Tables.Layers.push_back({Name->Text, Invisible.count(I.Id) ? 0 : 1});
    const auto N = static_cast<int32_t>(Out.Tables.Layers.size());
    if (const auto* Items = ListOf(Param(E, 2))) {
      for (const TValue& V : *Items) LayerOf[RefOf(&V)] = N;
    }
  }
}

// Follows an occurrence to its geometry and its style, the latter being the first entry of its
// first style assignment. Occurrence is set even without a STYLED_ITEM part, which lets Features
// accept callouts. It points into the table's parsed instances, so a TStyled must not be kept
// beyond the scope it was made in.
TAp202Reader::TStyled TAp202Reader::Styled(int64_t Id) const {
  TStyled S;
  S.Occurrence = Table.Find(Id);
  const TEntity* E = S.Occurrence ? S.Occurrence->Part("STYLED_ITEM") : nullptr;
  if (!E) return S;
  S.Item = RefOf(Param(E, 1));
  const auto* Styles = ListOf(Param(E, 0));
  if (Styles && !Styles->empty()) {
    const TEntity* Psa = Simple(RefOf(&(*Styles)[0]), "PRESENTATION_STYLE_ASSIGNMENT");
    const auto* L = ListOf(Param(Psa, 0));
    if (L && !L->empty()) S.Style = RefOf(&(*L)[0]);
  }
  return S;
}

// The layer belongs to the occurrence and not to the style; 0 means that no layer lists it. A
// font, width or colour found in no table becomes 1.
TLineStyle TAp202Reader::CurveStyle(int64_t OccurrenceId, int64_t StyleId) const {
  TLineStyle St;
  const auto L = LayerOf.find(OccurrenceId);
  St.Layer = L == LayerOf.end() ? 0 : L->second;
  if (const TEntity* C = Simple(StyleId, "CURVE_STYLE")) {
    St.LineType = Lookup(LineTypes, RefOf(Param(C, 1)), 1);
    St.Width = Lookup(Widths, RefOf(Param(C, 2)), 1);
    St.Colour = Lookup(Colours, RefOf(Param(C, 3)), 1);
  }
  return St;
}

int32_t TAp202Reader::Lookup(const std::unordered_map<int64_t, int32_t>& M, int64_t Id, int32_t D) {
  const auto It = M.find(Id);
  return It == M.end() ? D : It->second;
}

// Splits a stored name into figure kind and plain name. The bare "$$SXF_" must stay last, as it
// also begins the other two: "$$SXF_G_Door" gives kind 3 and "Door", where the bare prefix would
// give kind 1 and "G_Door". Kind may be null.
std::string TAp202Reader::FigureName(const std::string& Stored, int32_t* Kind) {
  static constexpr std::pair<const char*, int32_t> Prefixes[] = {
      {"$$SXF_FM_", 1}, {"$$SXF_G_", 3}, {"$$SXF_", 1}};
  for (const auto& [Prefix, K] : Prefixes) {
    if (Stored.rfind(Prefix, 0) == 0) {
      if (Kind) *Kind = K;
      return Stored.substr(std::string_view(Prefix).size());
    }
  }
  if (Kind) *Kind = 1;
  return Stored;
}

// Names the geometry when it can be found, else the occurrence, by its first entity in lower case.
// S.Occurrence must not be null; Features has checked that before it calls.
std::string TAp202Reader::PassedOverName(const TStyled& S) const {
  const TInstance* Item = Table.Find(S.Item);
  const TInstance* Named = Item && !Item->Parts.empty() ? Item : S.Occurrence;
  std::string Name = Named->Parts.empty() ? std::string("?") : Named->Parts.front().Name;
  std::transform(Name.begin(), Name.end(), Name.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return Name;
}

void TAp202Reader::Features(const std::vector<TValue>& Items, std::vector<TFeature>& Into, bool Sheet) {
  for (const TValue& V : Items) {
    // What one feature parses goes with it.
    const TScope Scope(Table);
    // The readers called below set this to tell a damaged feature from one of an unknown kind, so
    // it has to be cleared for each item.
    Damaged = false;
    const TStyled S = Styled(RefOf(&V));
    // A figure also lists its own placement, which is no feature.
    if (!S.Occurrence || (!S.Occurrence->Part("STYLED_ITEM") &&
                          !S.Occurrence->Part("DRAUGHTING_CALLOUT"))) {
      continue;
    }
    bool Done = false;
    if (S.Occurrence->Part("ANNOTATION_CURVE_OCCURRENCE")) {
      Done = Curve(S.Item, CurveStyle(S.Occurrence->Id, S.Style), Into);
    } else if (S.Occurrence->Part("ANNOTATION_TEXT_OCCURRENCE")) {
      Done = Text(S, Into);
    } else if (S.Occurrence->Part("ANNOTATION_SUBFIGURE_OCCURRENCE")) {
      Done = Locate(S, Into);
    } else if (S.Occurrence->Part("ANNOTATION_SYMBOL_OCCURRENCE")) {
      Done = PointMarker(S, Into);
    } else if (S.Occurrence->Part("ANNOTATION_FILL_AREA_OCCURRENCE")) {
      Done = FillArea(S, Into);
    } else if (S.Occurrence->Part("LINEAR_DIMENSION") || S.Occurrence->Part("RADIUS_DIMENSION") ||
               S.Occurrence->Part("DIAMETER_DIMENSION") || S.Occurrence->Part("ANGULAR_DIMENSION")) {
      Done = Dimension(*S.Occurrence, Into);
    } else if (S.Occurrence->Part("LEADER_DIRECTED_CALLOUT")) {
      Done = Label(*S.Occurrence, Into);
    } else if (S.Occurrence->Part("STRUCTURED_DIMENSION_CALLOUT")) {
      continue;  // the value's part of a dimension, read with it
    }
    if (Done) continue;
    if (Damaged) {
      ++(Sheet ? Out.BadSheetFeatures : Out.BadOtherFeatures);
    } else {
      ++Out.UnknownFeatures;
      ++Out.UnknownFeatureNames[PassedOverName(S)];
    }
  }
}

// Numbers the composite curves from 1 in file order, for fill areas to name as boundaries. Whether
// a complex instance is a curve occurrence shows only after parsing it, so all of them are parsed
// here, each in its own scope.
void TAp202Reader::Curves() {
  for (std::size_t i = 0; i < Table.Count(); ++i) {
    if (!Table.IsSimple(i, "ANNOTATION_CURVE_OCCURRENCE") && !Table.IsComplex(i)) continue;
    const TScope Scope(Table);
    const TInstance& I = Table.At(i);
    if (!I.Part("ANNOTATION_CURVE_OCCURRENCE")) continue;
    const TStyled S = Styled(I.Id);
    const TEntity* C = Simple(S.Item, "COMPOSITE_CURVE");
    if (!C) continue;
    const TLineStyle St = CurveStyle(I.Id, S.Style);
    TCompositeCurve Curve;
    Curve.Id = static_cast<int32_t>(Out.Curves.size() + 1);
    Curve.Colour = St.Colour;
    Curve.LineType = St.LineType;
    Curve.Width = St.Width;
    Curve.Visible = Invisible.count(I.Id) ? 0 : 1;
    if (const auto* Segments = ListOf(Param(C, 1))) {
      for (const TValue& V : *Segments) {
        // A segment that cannot be read is counted and left out while the curve stays. The method
        // is called through this because the local Curve hides its name.
        const TEntity* Seg = Simple(RefOf(&V), "COMPOSITE_CURVE_SEGMENT");
        // The curve's parts carry no style of their own: the curve has it.
        if (!Seg || !this->Curve(RefOf(Param(Seg, 2)), {0, 0, 0, 0}, Curve.Features)) {
          ++Out.BadOtherFeatures;
        }
      }
    }
    // Keyed by the curve's geometry and not by its occurrence, as FillArea looks boundaries up by
    // the ids its area lists.
    CurveIds[S.Item] = Curve.Id;
    Out.Curves.push_back(std::move(Curve));
  }
}

void TAp202Reader::Figures() {
  for (std::size_t i = 0; i < Table.Count(); ++i) {
    if (!Table.IsSimple(i, "DRAUGHTING_SUBFIGURE_REPRESENTATION")) continue;
    const TScope Scope(Table);
    const TEntity* E = &Table.At(i).Parts[0];
    TCompositeFigure F;
    F.Name = FigureName(Param(E, 0) ? Param(E, 0)->Text : std::string(), &F.Kind);
    // Features opens its own scope per item. Those release only what was parsed after them, so the
    // item list held here stays valid throughout.
    if (const auto* Items = ListOf(Param(E, 1))) Features(*Items, F.Features, false);
    Out.Figures.push_back(std::move(F));
  }
}

void TAp202Reader::Sheets() {
  for (std::size_t i = 0; i < Table.Count(); ++i) {
    if (!Table.IsSimple(i, "DRAWING_SHEET_REVISION")) continue;
    const TScope Scope(Table);
    const TInstance& I = Table.At(i);
    const TEntity* E = &I.Parts[0];
    TSheet S;
    S.Name = Param(E, 0) ? Param(E, 0)->Text : std::string();
    SheetSize(I.Id, S);
    if (const auto* Items = ListOf(Param(E, 1))) Features(*Items, S.Features, true);
    Out.Sheets.push_back(std::move(S));
  }
}

// Type and orientation come from the sheet's name, width and height from its PLANAR_BOX. "A3" and
// "A3_x" give type 3, while "A10" fails the underscore test and stays 9. Without a box the size is
// left as it was; with several the last one counts.
void TAp202Reader::SheetSize(int64_t SheetId, TSheet& S) {
  S.SizeType = 9;
  if (S.Name.size() >= 2 && S.Name[0] == 'A' && S.Name[1] >= '0' && S.Name[1] <= '4' &&
      (S.Name.size() == 2 || S.Name[2] == '_')) {
    S.SizeType = S.Name[1] - '0';
  }
  S.Orientation = S.Name.find("vertical") != std::string::npos ? 0 : 1;
  // The sizes by sheet, gathered once: a file of many sheets is read in
  // one pass, not one per sheet.
  if (!SheetBoxesRead) {
    SheetBoxesRead = true;
    for (std::size_t i = 0; i < Table.Count(); ++i) {
      if (!Table.IsSimple(i, "PRESENTATION_SIZE")) continue;
      const TScope Scope(Table);
      const TEntity* P = &Table.At(i).Parts[0];
      // Only ids are gathered: a pointer to the box would dangle once the scope closes.
      SheetBoxes[RefOf(Param(P, 0))].push_back(RefOf(Param(P, 1)));
    }
  }
  const auto It = SheetBoxes.find(SheetId);
  if (It == SheetBoxes.end()) return;
  for (const int64_t Id : It->second) {
    if (const TEntity* Box = Simple(Id, "PLANAR_BOX")) {
      // The upper bound keeps a huge number from overflowing the conversion to a 32-bit integer.
      S.Width = static_cast<int32_t>(std::lround(std::clamp(NumberOf(Param(Box, 1)), 0.0, 1e6)));
      S.Height = static_cast<int32_t>(std::lround(std::clamp(NumberOf(Param(Box, 2)), 0.0, 1e6)));
    }
  }
}

}  // namespace ap202

using namespace ap202;

const char* PointMarkerName(int32_t Code) {
  static const char* const Names[] = {"asterisk", "circle", "dot", "plus", "square", "triangle", "x"};
  return Code >= 1 && Code <= 7 ? Names[Code - 1] : "";
}

// The exact inverse of PointMarkerName, compared with regard to case; an empty or unknown name
// gives 0.
int32_t PointMarkerCode(std::string_view Name) {
  for (int32_t Code = 1; Code <= 7; ++Code) {
    if (Name == PointMarkerName(Code)) return Code;
  }
  return 0;
}

// Out is cleared first, so a file that fails to parse leaves an empty drawing. Data must stay
// alive during the call, as the table reads from it on demand.
bool ReadAp202File(std::string_view Data, TDrawing& Out, QString& Error) {
  Out = TDrawing();
  step::TInstanceTable Table;
  if (!Table.Parse(Data, Error)) {
    Error = QStringLiteral("SXFファイルを読めません：") + Error;
    return false;
  }
  for (const TEntity& H : Table.Header()) {
    if (H.Name != "FILE_NAME") continue;
    // The sixth parameter of FILE_NAME is the originating system.
    const TValue* System = Param(&H, 5);
    if (System && System->Kind == TValue::String) Out.OriginatingSystem = System->Text;
  }
  TAp202Reader(Table, Out).Read();
  Out.BadStringEscapeLine = Table.StringNotes().BadEscapeLine;
  Out.MissingCharacters = Table.StringNotes().Missing;
  return true;
}

}  // namespace sxf

