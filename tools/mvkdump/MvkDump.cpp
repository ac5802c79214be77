/*
 * Turns a document, or one entity or parcel of it, into text. DumpDocument runs the section
 * printers in a fixed order, all writing into the one stream it owns, and the entity lines get
 * their body from DescribeEntity. Geometry, PartList and DescribeEntity call each other, so a
 * composite entity prints its parts in the same form, nested in brackets. The printers only read
 * the document; the last two functions work on it in place.
 */
#include "tools/mvkdump/MvkDump.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "platform/Cp932.h"

namespace {

// Indexed by list number, so the order has to match that of TMvkWorkData::Lists. A list added
// without a name here would leave a null pointer at the end, which DumpEntities would then stream.
const char* const ListNames[TMvkWorkData::ListCount] = {
    "aux", "dots", "lines", "curves", "arcs", "paints", "images", "texts", "sizes", "objects"};

// The shortest text that reads back as the same value.
template <class T>
std::string Num(T V) {
  // Large enough for any integer and for the shortest form of a double, at most 24 characters. A
  // float is formatted as a float: 0.1f gives 0.1, where widening it to double first would give
  // 0.10000000149011612.
  char Buf[64];
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, V);
  return std::string(Buf, R.ptr);
}

std::string Pt(TFPoint P) { return "(" + Num(P.X) + "," + Num(P.Y) + ")"; }

std::string Hex(uint32_t V) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "0x%08X", V);
  return Buf;
}

// A quoted UTF-8 text; control characters and characters that stand for
// bytes that are not valid CP932 show as \uNNNN, so nothing unprintable
// reaches the dump.
std::string QuoteText(const QString& Text) {
  QString Out = QStringLiteral("\"");
  for (const QChar C : Text) {
    const char16_t U = C.unicode();
    if (U == u'"' || U == u'\\') {
      Out += QLatin1Char('\\');
      Out += C;
    } else if (U < 0x20 || U == 0x7F || U == 0xFFFD) {
      Out += QStringLiteral("\\u") +
             QString::number(static_cast<unsigned>(U), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    } else {
      Out += C;
    }
  }
  Out += QLatin1Char('"');
  return Out.toStdString();
}

// For strings the document keeps as CP932; text that is already Unicode goes to QuoteText
// directly.
std::string Quote(const std::string& Cp932) { return QuoteText(mvk::Cp932ToQString(Cp932)); }

// Starts with a space so that DescribeEntity can put it straight behind the kind word. Scale and
// tag appear only when they differ from 1 and 0, so a missing field means that default.
std::string Attrs(const TMvkData& D) {
  std::string S = " g=" + Num(int{D.LayerGroup}) + " l=" + Num(int{D.Layer}) + " c=" +
                  Num(int{D.Color}) + " lt=" + Num(int{D.LineType}) + " st=" + Num(int{D.State}) +
                  " sk=" + Num(int{D.SubKind});
  if (D.ScaleFactor != 1.0f) S += " scale=" + Num(D.ScaleFactor);
  if (D.DataTag != 0) S += " tag=" + Num(int{D.DataTag});
  return S;
}

// Works on owning and raw pointers alike, as the callers pass both. Null parts leave no
// placeholder, and First rather than an index decides on the separator: null, A, B gives " [A;
// B]", and no parts give " []".
template <class Parts>
std::string PartList(const Parts& List) {
  std::string S = " [";
  bool First = true;
  for (const auto& P : List) {
    if (!P) continue;
    if (!First) S += "; ";
    S += DescribeEntity(*P);
    First = false;
  }
  return S + "]";
}

std::string TextGeometry(const TMvkText& T) {
  std::string S = " " + Pt(T.Pos) + "-" + Pt(T.EndPos) + " angle=" + Num(T.Angle) +
                  " kind=" + Num(int{T.Kind}) + " text=" + Quote(T.Text);
  // Only a text of kind 0 prints a size and font of its own; for other kinds look at the textkind
  // lines of the dump.
  if (T.GetTextKind() == 0) {
    S += " h=" + Num(T.CharHeight) + " w=" + Num(T.CharWidth) + " sp=" + Num(T.CharSpacing) +
         " font=" + Quote(T.FontName);
  }
  S += " style=" + Num(int{T.FontStyle}) + " anchor=" + Num(int{T.Anchor}) +
       " fill=" + Num(int{T.FillBack});
  return S;
}

// The first cast that matches wins, so a derived type has to be tried before its base: TMvkHeight
// is a TMvkText, and after the text test it would lose its insert point. Each result is a kind
// word, a space and the rest, which DescribeEntity relies on. A type with no test here still
// prints, as unknown with its position.
std::string Geometry(const TMvkData& D) {
  if (auto* A = dynamic_cast<const TMvkArrow*>(&D)) {
    return "arrow " + Pt(A->Pos) + " dir=" + Num(A->Direction) + " spread=" + Num(A->HeadSpread) +
           " len=" + Num(A->HeadLength);
  }
  if (auto* P = dynamic_cast<const TMvkDot*>(&D)) return "dot " + Pt(P->Pos);
  if (auto* H = dynamic_cast<const TMvkHLine*>(&D)) {
    return "hline " + Pt(H->Pos) + "-" + Pt(H->EndPos) + " heights=" + Num(H->StartHeight) + "," +
           Num(H->EndHeight);
  }
  if (auto* L = dynamic_cast<const TMvkLine*>(&D)) return "line " + Pt(L->Pos) + "-" + Pt(L->EndPos);
  if (auto* C = dynamic_cast<const TMvkCurve*>(&D)) {
    std::string S = "curve " + Pt(C->Pos) + " segments=" + Num(C->Count());
    for (const auto& Seg : C->Segments) S += " " + Pt(Seg->Pos) + "-" + Pt(Seg->EndPos);
    return S;
  }
  if (auto* A = dynamic_cast<const TMvkArc*>(&D)) {
    std::string S = "arc " + Pt(A->Pos) + " r=" + Num(A->Radius) + " flat=" + Num(A->Flatness) +
                    " start=" + Num(A->StartAngle) + " end=" + Num(A->EndAngle) +
                    " tilt=" + Num(A->Tilt);
    if (A->Reversed) S += " reversed";
    return S;
  }
  if (auto* P = dynamic_cast<const TMvkPaint*>(&D)) {
    return "paint " + Pt(P->Pos) + "-" + Pt(P->EndPos) + " brush=" + Num(int{P->BrushStyle}) +
           " fill=" + Hex(P->FillColor) + PartList(P->Boundary);
  }
  if (auto* I = dynamic_cast<const TMvkImage*>(&D)) {
    return "image " + Pt(I->Pos) + "-" + Pt(I->EndPos) + " rot=" + Num(I->Rotation) +
           " file=" + Quote(I->FileName);
  }
  if (auto* O = dynamic_cast<const TMvkObj*>(&D)) {
    return "object " + Pt(O->Pos) + "-" + Pt(O->EndPos) + " aspect=" + Num(O->DrawAspect()) +
           " bytes=" + Num(O->ObjectData().size());
  }
  if (auto* H = dynamic_cast<const TMvkHeight*>(&D)) {
    return "height" + TextGeometry(*H) + " insert=" + Pt(H->InsertPos);
  }
  if (auto* T = dynamic_cast<const TMvkText*>(&D)) return "text" + TextGeometry(*T);
  if (auto* Z = dynamic_cast<const TMvkSize*>(&D)) {
    return "size " + Pt(Z->Pos) + "-" + Pt(Z->EndPos) + " kind=" + Num(int{Z->DimKind}) +
           " option=" + Num(int{Z->DimOption}) + PartList(Z->Parts());
  }
  if (auto* V = dynamic_cast<const TMvkServey*>(&D)) {
    return "survey " + Pt(V->Pos) + " name=" + Quote(V->Name) + " kind=" + Num(int{V->PointKind}) +
           " symbol=" + Num(int{V->Symbol}) + " size=" + Num(int{V->SymbolSize}) +
           " elevation=" + Num(V->Elevation) + " x=" + Num(V->SurveyX) + " y=" + Num(V->SurveyY) +
           PartList(V->Labels);
  }
  return "unknown " + Pt(D.Pos);
}

// ------------------------------------------------------------- settings

void DumpHeader(std::ostringstream& O, const TMvkWorkData& D) {
  // The file name is taken as UTF-8, unlike the memo, which is CP932 and goes through Quote.
  O << "file " << QuoteText(QString::fromStdString(D.FileName)) << "\n";
  O << "memo " << Quote(D.DrawingMemo) << "\n";
  O << "paper " << int{D.PaperSizeIndex} << " colour " << int{D.CurColorNo} << " linetype "
    << int{D.CurLineType} << " textkind " << int{D.CharTypeIndex} << "\n";
  O << "printframe " << Pt(D.PrintFrameOrigin) << " size " << int{D.PrintFrameSize} << "\n";
}

void DumpLayers(std::ostringstream& O, const TMvkWorkData& D) {
  for (int g = 0; g < 16; ++g) {
    O << "group " << g << " state " << int{D.GroupStates[g]} << " scale " << D.GroupScales[g]
      << " name " << Quote(D.GroupNames[g]) << " layers ";
    // Without the int conversion the stream would write a byte-sized state as a character. The
    // sixteen digits run together: group 0 of the sample "all" gives 3222222222222222.
    for (int l = 0; l < 16; ++l) O << int{D.LayerStates[g][l]};
    O << "\n";
    for (int l = 0; l < 16; ++l) {
      if (!D.LayerNames[g][l].empty()) {
        O << "layer " << g << " " << l << " name " << Quote(D.LayerNames[g][l]) << "\n";
      }
    }
  }
}

void DumpTextKinds(std::ostringstream& O, const TMvkWorkData& D) {
  // Entry 0 is left out; kind 0 marks a text that carries its own style, see TextGeometry.
  for (int k = 1; k <= 11; ++k) {
    const TCharSet& C = D.CharSets[k];
    O << "textkind " << k << " colour " << int{C.Color} << " height " << C.Height << " width "
      << C.Width << " spacing " << C.Spacing << " font " << Quote(C.FontName) << "\n";
  }
}

void DumpOtherSettings(std::ostringstream& O, const TMvkWorkData& D) {
  const TGridSettings& G = D.Grid;
  O << "grid display " << int{G.Display} << " reading " << int{G.Reading} << " pitch "
    << Num(G.PitchX) << "," << Num(G.PitchY) << " origin " << Num(G.OriginX) << ","
    << Num(G.OriginY) << " linetype " << int{G.LineType} << " colour " << Hex(G.Color) << "\n";
  O << "shadow latitude " << Num(D.ShadowLatitude) << " declination " << Num(D.ShadowDeclination)
    << " height " << Num(D.ShadowPlaneHeight) << "\n";
  O << "survey group " << int{D.SurveyGroup} << " origin " << Pt(D.SurveyOriginPoint) << " x "
    << Num(D.SurveyOriginX) << " y " << Num(D.SurveyOriginY) << " axis " << Num(D.SurveyAxisAngle)
    << " fill " << int{D.SurveyLabelFill} << "\n";
  for (std::size_t i = 0; i < D.LayerPatterns.size(); ++i) {
    const TLayerPattern& P = D.LayerPatterns[i];
    // An unnamed pattern is skipped but still counted by i, so the printed numbers are real
    // indexes and may have gaps.
    if (P.Caption.empty()) continue;
    O << "pattern " << i << " " << Quote(P.Caption) << " groups ";
    for (uint8_t S : P.GroupStates) O << int{S};
    O << "\n";
  }
}

void DumpEntities(std::ostringstream& O, const TMvkWorkData& D) {
  for (int k = 0; k < TMvkWorkData::ListCount; ++k) {
    const TMvkList& L = *D.Lists[static_cast<std::size_t>(k)];
    O << "list " << ListNames[k] << " " << L.Count() << "\n";
    for (int i = 0; i < L.Count(); ++i) {
      O << ListNames[k] << "[" << i << "] " << DescribeEntity(*L.Item(i)) << "\n";
    }
  }
}

void DumpSurvey(std::ostringstream& O, const TMvkWorkData& D) {
  // Slots may be empty, so the filled ones are counted first, while the lines below keep the
  // slot's own index. The survey sample, with 4 slots and slot 0 empty, gives "list survey 3",
  // then survey[1] to survey[3].
  int Points = 0;
  for (const auto& P : D.SurveyPoints) Points += P ? 1 : 0;
  O << "list survey " << Points << "\n";
  for (std::size_t i = 0; i < D.SurveyPoints.size(); ++i) {
    if (D.SurveyPoints[i]) O << "survey[" << i << "] " << DescribeEntity(*D.SurveyPoints[i]) << "\n";
  }
  O << "list parcels " << D.Parcels.size() << "\n";
  for (std::size_t i = 0; i < D.Parcels.size(); ++i) O << "parcels[" << i << "] " << DescribeParcel(*D.Parcels[i]) << "\n";
}

}  // namespace

std::string DescribeEntity(const TMvkData& Data) {
  // The kind word first, then the shared fields, then the geometry.
  const std::string G = Geometry(Data);
  // "dot (10,10)" is cut at index 3 and the shared fields go between "dot" and " (10,10)". The
  // space stays with the second part, so none has to be added.
  const std::size_t Cut = G.find(' ');
  if (Cut == std::string::npos) return G + Attrs(Data);
  return G.substr(0, Cut) + Attrs(Data) + G.substr(Cut);
}

std::string DescribeParcel(const TMvkKakuti& P) {
  std::string S = "parcel area=" + Num(P.Area) + " points=";
  for (std::size_t n = 0; n < P.Points.size(); ++n) S += (n ? "," : "") + Num(P.Points[n]);
  // Raw views of the labels, so that PartList can run over them as one array; the parcel keeps
  // ownership, and a null label drops out.
  const TMvkText* Labels[] = {P.NameLabel.get(), P.CategoryLabel.get(), P.OwnerLabel.get(), P.AreaLabel.get()};
  return S + PartList(Labels);
}

std::string DumpDocument(const TMvkWorkData& Doc) {
  std::ostringstream O;
  DumpHeader(O, Doc);
  DumpLayers(O, Doc);
  DumpTextKinds(O, Doc);
  DumpOtherSettings(O, Doc);
  DumpEntities(O, Doc);
  DumpSurvey(O, Doc);
  return O.str();
}

void ShowGroupsAndLayersOfStatelessDrawing(TMvkWorkData& Doc) { GiveStatesToStatelessDrawing(Doc); }

void LoadDocumentPictures(TMvkWorkData& Doc, const char* Note) {
  const TMvkList& Images = *Doc.Lists[lkImages];
  for (int i = 0; i < Images.Count(); ++i) {
    // The cast is unchecked and relies on this list holding only TMvkImage. A picture that fails
    // is reported and the loop goes on.
    auto& Image = static_cast<TMvkImage&>(*Images.Item(i));
    if (!Image.LoadPicture()) {
      std::fprintf(stderr, "%s%s\n", Note, Image.LoadError().toUtf8().constData());
    }
  }
}
