/*
 * Builds the whole text of a feature-comment file in memory from a TDrawing. Each record goes
 * through its Visit overload into a TArgWriter, ArgsOf joins the collected arguments, and
 * TFileWriter wraps them in a numbered comment block. An assembly's features are written before
 * its head, because the reader gathers features until a head arrives and then gives them to it.
 */
#include <string>
#include <variant>
#include <vector>

#include "files/sxf/SxfArgs.h"
#include "files/sxf/SxfFeatureComment.h"
#include "files/sxf/SxfFields.h"
#include "files/sxf/SxfNames.h"

namespace sxf {

namespace {

constexpr const char* Eol = "\r\n";

// Turns a record into its argument list, in the order of SxfFields.h.
class TArgWriter {
 public:
  std::vector<std::string> Args;

  void Int(const int32_t& V) { Plain(std::to_string(V)); }
  void Real(const double& V) { Plain(FormatReal(V)); }
  void Str(const std::string& V) { Args.push_back(QuoteString(V)); }
  // Coordinates are split by axis: (1,2) and (3,4) become the count 2, the X list 1,3 and the Y
  // list 2,4.
  void Points(const std::vector<TPoint2>& P) {
    Int(static_cast<int32_t>(P.size()));
    std::vector<double> Xs, Ys;
    for (const TPoint2& Q : P) {
      Xs.push_back(Q.X);
      Ys.push_back(Q.Y);
    }
    List(Xs);
    List(Ys);
  }
  void Ids(const std::vector<int32_t>& Ids) {
    Int(static_cast<int32_t>(Ids.size()));
    std::string S = "(";
    for (std::size_t i = 0; i < Ids.size(); ++i) {
      if (i) S += ',';
      S += std::to_string(Ids[i]);
    }
    Plain(S + ")");
  }
  void HatchSets(const std::vector<THatchSet>& Sets) {
    Int(static_cast<int32_t>(Sets.size()));
    for (const THatchSet& H : Sets) {
      List({double(H.Colour), double(H.LineType), double(H.Width), H.X, H.Y, H.Spacing, H.Angle},
           true);
    }
  }
  void Pitches(const std::vector<double>& P) {
    Int(static_cast<int32_t>(P.size()));
    List(P);
  }

 private:
  // Quotes without escaping, so it suits only numbers and lists of them; free text goes through
  // Str.
  void Plain(const std::string& V) { Args.push_back("'" + V + "'"); }
  void List(const std::vector<double>& V, bool WholeFirst = false) {
    std::string S = "(";
    for (std::size_t i = 0; i < V.size(); ++i) {
      if (i) S += ",";
      // A hatch set's colour, line type and width arrive as doubles to share one list with its
      // reals. A double holds every int32_t exactly, so the cast back loses nothing.
      S += WholeFirst && i < 3 ? std::to_string(static_cast<int32_t>(V[i])) : FormatReal(V[i]);
    }
    Plain(S + ")");
  }
};

// The visitor takes non-const records; writing never changes them.
template <class T>
std::string ArgsOf(const T& Record) {
  TArgWriter W;
  Visit(W, const_cast<T&>(Record));
  std::string Out;
  for (std::size_t i = 0; i < W.Args.size(); ++i) {
    if (i) Out += ',';
    Out += W.Args[i];
  }
  return Out;
}

class TFileWriter {
 public:
  std::string Out;

  void Block(const char* Name, const std::string& Args) {
    // Raised before use, so blocks are numbered #10, #20, #30.
    Id += 10;
    Out += Eol;
    Out += "/*SXF";
    Out += Eol;
    Out += '#';
    Out += std::to_string(Id);
    Out += " = ";
    Out += Name;
    Out += '(';
    Out += Args;
    Out += ')';
    Out += Eol;
    // The end mark needs its own line: the reader accepts it only where the line begins with SXF,
    // so the same mark inside a text argument does not end the block.
    Out += "SXF*/";
    Out += Eol;
  }
  void Features(const std::vector<TFeature>& List) {
    for (const TFeature& F : List) {
      // The variant's index picks the name, so the name table must keep the order of TFeature's
      // alternatives.
      VisitFeature([&](const auto& R) { Block(FeatureNameAt(F.index()).CommentName, ArgsOf(R)); }, F);
    }
  }

 private:
  int64_t Id = 0;
};

// Doubles quotes, so a'b becomes 'a''b', and turns each line break character into a space.
std::string HeaderString(std::string_view S) {
  std::string Out = "'";
  for (char C : S) {
    if (C == '\'') Out += '\'';
    if (C == '\r' || C == '\n') C = ' ';
    Out += C;
  }
  return Out + "'";
}

std::string Header(std::string_view FileName, std::string_view TimeStamp) {
  std::string H = "ISO-10303-21;\r\nHEADER;\r\n";
  H += "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),\r\n        '2;1');\r\n";
  // The system name must stay the sixth entry, with each bracketed list counting as one: the
  // reader takes it from there.
  H += "FILE_NAME(" + HeaderString(FileName) + ",\r\n        " + HeaderString(TimeStamp) +
       ",\r\n        (''),\r\n        (''),\r\n        'MORVEK$$3.0',\r\n        " +
       HeaderString(OwnSystemName) + ",\r\n        '');\r\n";
  H += "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n";
  return H;
}

void Tables(TFileWriter& W, const TTables& T) {
  for (const TLayer& E : T.Layers) W.Block("layer_feature", ArgsOf(E));
  for (const std::string& N : T.PredefinedColours) {
    W.Block("pre_defined_colour_feature", QuoteString(N));
  }
  for (const TUserColour& E : T.UserColours) W.Block("user_defined_colour_feature", ArgsOf(E));
  for (const std::string& N : T.PredefinedLineTypes) {
    W.Block("pre_defined_font_feature", QuoteString(N));
  }
  for (const TUserLineType& E : T.UserLineTypes) W.Block("user_defined_font_feature", ArgsOf(E));
  for (double V : T.Widths) {
    std::string Arg = "'";
    Arg += FormatReal(V);
    Arg += '\'';
    W.Block("width_feature", Arg);
  }
  for (const std::string& N : T.TextFonts) W.Block("text_font_feature", QuoteString(N));
}

}  // namespace

std::string WriteFeatureCommentFile(const TDrawing& D, std::string_view FileName,
                                    std::string_view TimeStamp) {
  TFileWriter W;
  W.Out = Header(FileName, TimeStamp);
  Tables(W, D.Tables);
  // Curve ids are not written. The reader numbers curves from 1 by position, so this order decides
  // which curve an id means.
  for (const TCompositeCurve& C : D.Curves) {
    W.Features(C.Features);
    W.Block("composite_curve_org_feature", ArgsOf(C));
  }
  for (const TCompositeFigure& F : D.Figures) {
    W.Features(F.Features);
    W.Block("sfig_org_feature", ArgsOf(F));
  }
  for (const TSheet& S : D.Sheets) {
    W.Features(S.Features);
    W.Block("drawing_sheet_feature", ArgsOf(S));
  }
  W.Out += "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
  // Returning a member would copy it without the move.
  return std::move(W.Out);
}

}  // namespace sxf
