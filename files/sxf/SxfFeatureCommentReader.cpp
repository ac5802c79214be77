#include <cctype>
#include <optional>
#include <set>
#include <type_traits>
#include <variant>
#include <string>
#include <vector>

#include "files/sxf/SxfArgs.h"
#include "files/sxf/SxfFeatureComment.h"
#include "files/sxf/SxfFields.h"
#include "files/sxf/SxfNames.h"

namespace sxf {

namespace {

// Fills a record from a feature's arguments in the order of SxfFields.h.
// Missing or unreadable arguments fail the record; extra ones are ignored
// (later versions of the format append fields).
class TArgReader {
 public:
  explicit TArgReader(const std::vector<TArg>& A) : Args(A) {}
  bool Ok = true;

  void Int(int32_t& V) {
    const TArg* A = Next();
    if (!A || !ParseInt(A->Value, V)) Ok = false;
  }
  void Real(double& V) {
    const TArg* A = Next();
    if (!A || !ParseReal(A->Value, V)) Ok = false;
  }
  void Str(std::string& V) {
    if (const TArg* A = Next()) V = A->Value;
  }
  void Points(std::vector<TPoint2>& P) {
    int32_t N = 0;
    Int(N);
    const auto Xs = RealList();
    const auto Ys = RealList();
    if (!Ok || Xs.size() != Ys.size() || static_cast<std::size_t>(N) != Xs.size()) {
      Ok = false;
      return;
    }
    P.resize(Xs.size());
    for (std::size_t i = 0; i < Xs.size(); ++i) P[i] = {Xs[i], Ys[i]};
  }
  void Ids(std::vector<int32_t>& Ids) {
    int32_t N = 0;
    Int(N);
    std::vector<std::string_view> Items;
    const TArg* A = Next();
    if (!Ok || !A || !SplitList(A->Value, Items) || static_cast<std::size_t>(N) != Items.size()) {
      Ok = false;
      return;
    }
    Ids.resize(Items.size());
    for (std::size_t i = 0; i < Items.size(); ++i) {
      if (!ParseInt(Items[i], Ids[i])) Ok = false;
    }
  }
  void HatchSets(std::vector<THatchSet>& Sets) {
    int32_t N = 0;
    Int(N);
    if (!Ok || N < 0 || N > 4) {
      Ok = false;
      return;
    }
    Sets.resize(static_cast<std::size_t>(N));
    for (THatchSet& S : Sets) {
      const auto V = RealList();
      if (V.size() != 7) {
        Ok = false;
        return;
      }
      S.Colour = Whole(V[0]);
      S.LineType = Whole(V[1]);
      S.Width = Whole(V[2]);
      S.X = V[3];
      S.Y = V[4];
      S.Spacing = V[5];
      S.Angle = V[6];
    }
  }
  void Pitches(std::vector<double>& P) {
    int32_t N = 0;
    Int(N);
    P = RealList();
    if (static_cast<std::size_t>(N) != P.size()) Ok = false;
  }

 private:
  const std::vector<TArg>& Args;
  std::size_t Index = 0;

  const TArg* Next() { return Index < Args.size() ? &Args[Index++] : nullptr; }
  std::vector<double> RealList() {
    std::vector<std::string_view> Items;
    const TArg* A = Next();
    if (!A || !SplitList(A->Value, Items)) {
      Ok = false;
      return {};
    }
    std::vector<double> Out(Items.size());
    for (std::size_t i = 0; i < Items.size(); ++i) {
      if (!ParseReal(Items[i], Out[i])) Ok = false;
    }
    return Out;
  }
  int32_t Whole(double V) {
    if (!(V >= -2147483648.0 && V <= 2147483647.0)) {
      Ok = false;
      return 0;
    }
    return static_cast<int32_t>(V);
  }
};

template <class T>
bool ReadRecord(const std::vector<TArg>& Args, T& Out) {
  TArgReader R(Args);
  Visit(R, Out);
  return R.Ok;
}

std::string Lower(std::string_view S) {
  std::string Out(S);
  for (char& C : Out) C = AsciiLower(C);
  return Out;
}


enum class TFeatureRead { Unknown, Bad, Read };

// The feature of a kind the model holds from its arguments. Name is lower
// case and no table or assembly.
TFeatureRead ReadFeature(const std::string& Name, const std::vector<TArg>& Args,
                         std::optional<TFeature>& F) {
  F = NewFeatureByCommentName(Name);
  if (!F) return TFeatureRead::Unknown;
  const bool Ok = VisitFeature([&](auto& Record) { return ReadRecord(Args, Record); }, *F);
  return Ok ? TFeatureRead::Read : TFeatureRead::Bad;
}

// The name and arguments of the feature line "#10 = name(...)" in Block.
bool SplitFeature(std::string_view Block, std::string_view& Name, std::vector<TArg>& Args);
std::size_t BlockEnd(std::string_view Data, std::size_t From);

bool StartsWith(std::string_view Data, std::size_t At, std::string_view What) {
  return Data.compare(At, What.size(), What) == 0;
}

enum class TScan { Ended, CutShort, Stopped };

// Walks the DATA section's blocks from From: Block(Name, Args, Split,
// Start) for each SXF comment block, Split false when its feature line
// could not be split (Start: where the block begins), returning false to
// stop. Ended when the section closes as the file ends properly.
template <class TFn>
TScan ScanBlocks(std::string_view Data, std::size_t From, TFn&& Block) {
  std::vector<TArg> Args;
  std::size_t i = From;
  while (true) {
    while (i < Data.size() && IsBlank(Data[i])) ++i;
    if (i >= Data.size()) return TScan::CutShort;
    if (StartsWith(Data, i, "ENDSEC;")) {
      return Data.find("END-ISO-10303-21;", i) == std::string_view::npos ? TScan::CutShort : TScan::Ended;
    }
    if (StartsWith(Data, i, "/*SXF")) {
      const std::size_t LineEnd = Data.find('\n', i);
      const std::size_t Body = LineEnd == std::string_view::npos ? Data.size() : LineEnd + 1;
      const std::size_t End = BlockEnd(Data, Body);
      if (End == std::string_view::npos) return TScan::CutShort;
      std::string_view Name;
      const bool Split = SplitFeature(Data.substr(Body, End - Body), Name, Args);
      if (!Block(Name, Args, Split, i)) return TScan::Stopped;
      i = End + 2;
      continue;
    }
    if (StartsWith(Data, i, "/*")) {
      const std::size_t End = Data.find("*/", i + 2);
      if (End == std::string_view::npos) return TScan::CutShort;
      i = End + 2;
      continue;
    }
    // An entity outside the comments: a feature-comment file holds none
    // that this program uses.
    const std::size_t End = Data.find(';', i);
    if (End == std::string_view::npos) return TScan::CutShort;
    i = End + 1;
  }
}

// Hands Visit the features of the blocks that begin at Blocks (each one
// read before as a feature of the model), while it returns true.
void EachFeature(std::string_view Data, const uint32_t* Blocks, std::size_t Count,
                 const TFeatureSource::TVisit& Visit) {
  std::vector<TArg> Args;
  std::optional<TFeature> F;
  for (std::size_t k = 0; k < Count; ++k) {
    const std::size_t LineEnd = Data.find('\n', Blocks[k]);
    const std::size_t Body = LineEnd == std::string_view::npos ? Data.size() : LineEnd + 1;
    const std::size_t End = BlockEnd(Data, Body);
    std::string_view Name;
    if (End == std::string_view::npos || !SplitFeature(Data.substr(Body, End - Body), Name, Args) ||
        ReadFeature(Lower(Name), Args, F) != TFeatureRead::Read) {
      continue;
    }
    if (!Visit(*F)) return;
  }
}

// Builds the drawing from the features in file order. With Left, the
// features of figures and sheets are counted but left in the file: Left
// notes where they stand.
class TBuilder {
 public:
  TBuilder(TDrawing& D, std::string_view Bytes, TFeatureCommentFile* L) : Out(D), Data(Bytes), Left(L) {}

  // Start: where the feature's block begins.
  void Feature(std::string_view Name, const std::vector<TArg>& Args, std::size_t Start) {
    const std::string N = Lower(Name);
    if (Table(N, Args)) return;
    if (Assembly(N, Args)) return;
    std::optional<TFeature> F;
    switch (ReadFeature(N, Args, F)) {
      case TFeatureRead::Unknown: {
        ++Out.UnknownFeatures;
        // Named as the STEP form and the reader's message name features.
        constexpr std::string_view Suffix = "_feature";
        const bool Suffixed = N.size() > Suffix.size() &&
                              N.compare(N.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
        ++Out.UnknownFeatureNames[Suffixed ? N.substr(0, N.size() - Suffix.size()) : N];
        return;
      }
      case TFeatureRead::Bad:
        ++PendingBad;
        return;
      case TFeatureRead::Read:
        break;
    }
    if (Left) {
      // Only where it stands is kept: a figure placed again and again is
      // read again block by block, each block one the budget charges for.
      PendingBlocks.push_back(static_cast<uint32_t>(Start));
      AddFeatureColours(*F, PendingColours);
    } else {
      Pending.push_back(std::move(*F));
    }
  }
  // A block whose feature line cannot be split into a name and arguments.
  void Malformed() { ++PendingBad; }

 private:
  TDrawing& Out;
  std::string_view Data;
  TFeatureCommentFile* Left;
  std::vector<TFeature> Pending;
  std::vector<uint32_t> PendingBlocks;
  std::set<int32_t> PendingColours;
  int32_t PendingBad = 0;
  template <class T, class Store>
  bool Element(const std::vector<TArg>& Args, Store&& Put) {
    T E;
    if (ReadRecord(Args, E)) {
      Put(std::move(E));
    } else {
      ++Out.BadOtherFeatures;
    }
    return true;
  }
  bool Table(const std::string& N, const std::vector<TArg>& Args) {
    TTables& T = Out.Tables;
    auto Str = [&](std::vector<std::string>& List) {
      if (!Args.empty()) {
        List.push_back(Args[0].Value);
      } else {
        ++Out.BadOtherFeatures;
      }
      return true;
    };
    if (N == "layer_feature") {
      return Element<TLayer>(Args, [&](TLayer E) { T.Layers.push_back(std::move(E)); });
    }
    if (N == "pre_defined_colour_feature") return Str(T.PredefinedColours);
    if (N == "user_defined_colour_feature") {
      return Element<TUserColour>(Args, [&](TUserColour E) { T.UserColours.push_back(E); });
    }
    if (N == "pre_defined_font_feature") return Str(T.PredefinedLineTypes);
    if (N == "user_defined_font_feature") {
      return Element<TUserLineType>(Args,
                                    [&](TUserLineType E) { T.UserLineTypes.push_back(std::move(E)); });
    }
    if (N == "text_font_feature") return Str(T.TextFonts);
    if (N == "width_feature") {
      double W = 0;
      if (!Args.empty() && ParseReal(Args[0].Value, W)) {
        T.Widths.push_back(W);
      } else {
        ++Out.BadOtherFeatures;
      }
      return true;
    }
    return false;
  }

  // The features since the previous assembly head, which Head closes.
  template <class A>
  void TakeRun(A& Head) {
    if (!Left) {
      // The list grew by doubling: keep no more room than its features take.
      Pending.shrink_to_fit();
      Head.Features = std::move(Pending);
      return;
    }
    if constexpr (std::is_same_v<A, TCompositeCurve>) {
      // Fills look curves up by id at any time: they are held.
      Head.Features.reserve(PendingBlocks.size());
      EachFeature(Data, PendingBlocks.data(), PendingBlocks.size(), [&Head](const TFeature& F) {
        Head.Features.push_back(F);
        return true;
      });
    } else {
      Left->LeaveRun(std::is_same_v<A, TSheet>, PendingBlocks, PendingColours);
    }
  }

  template <class A>
  bool Close(const std::vector<TArg>& Args, std::vector<A>& List, bool Sheet) {
    A Head;
    if (!ReadRecord(Args, Head)) {
      // Without its head the assembly is lost; its features with it.
      ++Out.BadOtherFeatures;
    } else {
      TakeRun(Head);
      List.push_back(std::move(Head));
    }
    (Sheet ? Out.BadSheetFeatures : Out.BadOtherFeatures) += PendingBad;
    Pending.clear();
    PendingBlocks.clear();
    PendingColours.clear();
    PendingBad = 0;
    return true;
  }

  bool Assembly(const std::string& N, const std::vector<TArg>& Args) {
    if (N == "composite_curve_org_feature") {
      const std::size_t Before = Out.Curves.size();
      Close(Args, Out.Curves, false);
      if (Out.Curves.size() > Before) Out.Curves.back().Id = static_cast<int32_t>(Out.Curves.size());
      return true;
    }
    if (N == "sfig_org_feature") return Close(Args, Out.Figures, false);
    if (N == "drawing_sheet_feature") return Close(Args, Out.Sheets, true);
    return false;
  }
};

// The name and arguments of the feature line "#10 = name(...)" in Block.
bool SplitFeature(std::string_view Block, std::string_view& Name, std::vector<TArg>& Args) {
  std::size_t i = 0;
  while (i < Block.size() && IsBlank(Block[i])) ++i;
  if (i >= Block.size() || Block[i] != '#') return false;
  ++i;
  const std::size_t Digits = i;
  while (i < Block.size() && IsAsciiDigit(Block[i])) ++i;
  if (i == Digits) return false;
  while (i < Block.size() && IsBlank(Block[i])) ++i;
  if (i >= Block.size() || Block[i] != '=') return false;
  ++i;
  while (i < Block.size() && IsBlank(Block[i])) ++i;
  const std::size_t NameStart = i;
  while (i < Block.size() &&
         (IsAsciiAlnum(Block[i]) || Block[i] == '_')) {
    ++i;
  }
  Name = Block.substr(NameStart, i - NameStart);
  while (i < Block.size() && IsBlank(Block[i])) ++i;
  if (Name.empty() || i >= Block.size() || Block[i] != '(') return false;
  std::size_t Used = 0;
  return SplitArgs(Block.substr(i + 1), Args, Used);
}

// The end of the comment block that starts at From: the "*/" of a line that
// begins with "SXF" (the "SXF*/" or "SXF3*/" line). A "*/" inside a text
// string stands on the feature's own line and does not count.
std::size_t BlockEnd(std::string_view Data, std::size_t From) {
  std::size_t i = From;
  while (true) {
    const std::size_t Close = Data.find("*/", i);
    if (Close == std::string_view::npos) return Close;
    std::size_t LineStart = Data.rfind('\n', Close);
    LineStart = LineStart == std::string_view::npos || LineStart < From ? From : LineStart + 1;
    while (LineStart < Close && IsBlank(Data[LineStart])) ++LineStart;
    if (Data.compare(LineStart, 3, "SXF") == 0) return Close;
    i = Close + 2;
  }
}

// The strings of the header's FILE_NAME entity, in order.
std::vector<std::string> FileNameStrings(std::string_view Header) {
  std::vector<std::string> Out;
  const std::size_t At = Header.find("FILE_NAME");
  if (At == std::string_view::npos) return Out;
  int Depth = 0;
  for (std::size_t i = Header.find('(', At); i < Header.size(); ++i) {
    const char C = Header[i];
    // A list (the authors, the organisations) counts as one entry.
    if (C == '(' && ++Depth == 2) Out.emplace_back();
    if (C == ')' && --Depth == 0) break;
    if (C != '\'') continue;
    std::string S;
    for (++i; i < Header.size(); ++i) {
      if (Header[i] == '\'' && i + 1 < Header.size() && Header[i + 1] == '\'') {
        S.push_back('\'');
        ++i;
      } else if (Header[i] == '\'') {
        break;
      } else {
        S.push_back(Header[i]);
      }
    }
    if (Depth == 1) Out.push_back(S);
  }
  return Out;
}


}  // namespace

namespace {

bool ReadFile(std::string_view Data, TDrawing& Out, QString& Error, TFeatureCommentFile* Left) {
  Out = TDrawing();
  std::size_t i = StartsWith(Data, 0, "\xEF\xBB\xBF") ? 3 : 0;
  while (i < Data.size() && IsBlank(Data[i])) ++i;
  if (!StartsWith(Data, i, "ISO-10303-21;")) {
    Error = QStringLiteral("SXFファイルではありません（ISO-10303-21 の見出しがありません）");
    return false;
  }
  const std::size_t DataAt = Data.find("DATA;", i);
  if (DataAt == std::string_view::npos) {
    Error = QStringLiteral("SXFファイルが途中で切れています（DATA セクションがありません）");
    return false;
  }
  const std::vector<std::string> Names = FileNameStrings(Data.substr(i, DataAt - i));
  // FILE_NAME: name, time stamp, author, organisation, preprocessor,
  // originating system, authorisation.
  if (Names.size() >= 6) Out.OriginatingSystem = Names[5];

  TBuilder Build(Out, Data, Left);
  const TScan Scan = ScanBlocks(
      Data, DataAt + 5, [&](std::string_view Name, const std::vector<TArg>& Args, bool Split, std::size_t Start) {
        if (Split) {
          Build.Feature(Name, Args, Start);
        } else {
          Build.Malformed();
        }
        return true;
      });
  if (Scan == TScan::Ended) return true;
  Error = QStringLiteral("SXFファイルが途中で切れています（ENDSEC または END-ISO-10303-21 がありません）");
  return false;
}

}  // namespace

bool ReadFeatureCommentFile(std::string_view Data, TDrawing& Out, QString& Error) {
  return ReadFile(Data, Out, Error, nullptr);
}

bool TFeatureCommentFile::Read(std::string_view Bytes, TDrawing& Out, QString& Error) {
  Data = Bytes;
  Figures.clear();
  Sheets.clear();
  Blocks.clear();
  FigureFeatures = SheetFeatures = 0;
  Colours.clear();
  if (Data.size() > UINT32_MAX) {
    Error = QStringLiteral("SXFファイルが大きすぎます");
    return false;
  }
  const bool Ok = ReadFile(Data, Out, Error, this);
  Blocks.shrink_to_fit();
  return Ok;
}

void TFeatureCommentFile::LeaveRun(bool Sheet, const std::vector<uint32_t>& At,
                                   const std::set<int32_t>& Used) {
  (Sheet ? SheetFeatures : FigureFeatures) += static_cast<int64_t>(At.size());
  Colours.insert(Used.begin(), Used.end());
  (Sheet ? Sheets : Figures).push_back({Blocks.size(), Blocks.size() + At.size()});
  Blocks.insert(Blocks.end(), At.begin(), At.end());
}

void TFeatureCommentFile::Walk(const TSpan& Span, const TVisit& Visit) const {
  EachFeature(Data, Blocks.data() + Span.From, Span.To - Span.From, Visit);
}

void TFeatureCommentFile::Figure(std::size_t Index, const TVisit& Visit) const {
  Walk(Figures[Index], Visit);
}

void TFeatureCommentFile::Sheet(std::size_t Index, const TVisit& Visit) const {
  Walk(Sheets[Index], Visit);
}

}  // namespace sxf
