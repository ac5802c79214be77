// Files the reader refuses: another format, a newer version, and truncated
// or damaged data, which must give the read error and nothing worse.

#include <gtest/gtest.h>

#include <cstring>

#include "NativeTestDocs.h"
#include "core/MvkCurve.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "files/MvkNativeFormat.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& S) {
  return std::vector<uint8_t>(S.begin(), S.end());
}

// The version is the four characters after the 16 bytes of magic, so File needs at least 20 bytes.
// It is taken by value, which leaves the caller's bytes unchanged for the next case.
std::vector<uint8_t> WithVersion(std::vector<uint8_t> File, const char* Version) {
  std::memcpy(File.data() + 16, Version, 4);
  return File;
}

TEST(NativeReadErrors, AnotherFormatGives10AndLeavesTheDocumentAlone) {
  const std::vector<uint8_t> Valid = WriteBytes(*EveryKindDoc());
  std::vector<uint8_t> Renamed = Valid;
  // This changes the last byte of the magic alone, so a check that stopped at an earlier byte
  // would let the file through.
  Renamed[15] = 'X';
  const std::vector<uint8_t> Cases[] = {{},
                                        Bytes("morvek(c)data"),
                                        Bytes("jw_cad(c)data...................."),
                                        Renamed,
                                        Bytes("morvek(c)InitDat1.60")};
  for (const auto& File : Cases) {
    auto Doc = NewDoc();
    // A value set beforehand shows that a refused file leaves the settings alone, not just the
    // entity lists.
    Doc->PaperSizeIndex = 7;
    EXPECT_EQ(ReadBytes(File, *Doc), NativeReadNotNative) << File.size();
    EXPECT_EQ(Doc->PaperSizeIndex, 7);
    EXPECT_EQ(EntityCount(*Doc), 0);
  }
}

TEST(NativeReadErrors, NewerVersionGives10000PlusTheVersion) {
  const std::vector<uint8_t> Valid = WriteBytes(*EveryKindDoc());
  // The result is 10000 plus the version without its dot, so 2.61 gives 10261. The current 2.60 is
  // read, and a version that is not a number counts as damage.
  const struct {
    const char* Version;
    int Result;
  } Cases[] = {{"2.61", 10261},
               {"2.70", 10270},
               {"9.99", 10999},
               {"2.60", NativeReadOk},
               {"x.yz", NativeReadDamaged}};
  for (const auto& C : Cases) {
    auto Doc = NewDoc();
    Doc->PaperSizeIndex = 7;
    EXPECT_EQ(ReadBytes(WithVersion(Valid, C.Version), *Doc), C.Result) << C.Version;
    if (C.Result != NativeReadOk) {
      EXPECT_EQ(Doc->PaperSizeIndex, 7) << C.Version;
      EXPECT_EQ(EntityCount(*Doc), 0) << C.Version;
    }
  }
}

// Every prefix of a file of every kind fails: within the magic as another
// format, anywhere after it as damaged data.
TEST(NativeReadErrors, EveryTruncationGivesTheReadError) {
  const std::vector<uint8_t> Full = WriteBytes(*EveryKindDoc());
  for (std::size_t Cut = 0; Cut < Full.size(); ++Cut) {
    const std::vector<uint8_t> Part(Full.begin(), Full.begin() + static_cast<std::ptrdiff_t>(Cut));
    auto Doc = NewDoc();
    const int Result = ReadBytes(Part, *Doc);
    // Cuts from 16 to 19 fall inside the version text. The magic is whole by then, so they count
    // as damage and not as another format.
    ASSERT_EQ(Result, Cut < 16 ? NativeReadNotNative : NativeReadDamaged) << "cut at " << Cut;
  }
}

TEST(NativeReadErrors, BlocksBeforeTheDamageStayInTheDocument) {
  const auto Source = EveryKindDoc();
  const std::vector<uint8_t> Full = WriteBytes(*Source);
  // Cut inside the text block: the first text begins after the pictures.
  std::vector<uint8_t> Part = Full;
  auto WithoutTexts = EveryKindDoc();
  // With everything from the texts on removed, this file ends its records where the first text of
  // the full file begins. The counts take the same room in both.
  for (auto& L : {lkTexts, lkSizes, lkObjects}) WithoutTexts->Lists[L]->FreeAll();
  WithoutTexts->SurveyPoints.clear();
  WithoutTexts->Parcels.clear();
  // Takes off what follows the records: 2 bytes for the separator and the count, then two
  // registered states. A state is 1 + 16 + 256 = 273 bytes plus its caption, here 4 and 200
  // characters.
  const std::size_t TextsStart = WriteBytes(*WithoutTexts).size() - 2 - (273 + 4) - (273 + 200);
  Part.resize(TextsStart + 40);
  auto Doc = NewDoc();
  EXPECT_EQ(ReadBytes(Part, *Doc), NativeReadDamaged);
  // The loop relies on the list kinds from auxiliary points to pictures being numbered in the
  // order in which they are stored.
  for (int k = lkAuxPoints; k <= lkImages; ++k) {
    EXPECT_EQ(Doc->Lists[k]->Count(), Source->Lists[k]->Count()) << "list " << k;
  }
  EXPECT_EQ(Doc->Lists[lkTexts]->Count(), 0);
}

// One damaged field in a small file, found from the record layouts: the
// first record of a block starts at 7162 when the earlier blocks are empty.
TEST(NativeReadErrors, DamagedFieldsFailTheRead) {
  // The twelve counts start at 7114 and take 4 bytes each: 7114 + 48 = 7162.
  constexpr std::size_t First = 7162;
  auto Paint = [](TMvkWorkData& D) {
    auto P = std::make_unique<TMvkPaint>(TFPoint{}, 0, TFPoint{1, 1}, 0, 0, stNormal, 0, 0);
    P->AppendBoundary(Line({0, 0}, {1, 0}));
    Put(D, lkPaints, 0, 0, std::move(P));
  };
  auto Polyline = [](TMvkWorkData& D) {
    auto C = std::make_unique<TMvkCurve>(TFPoint{}, 0, 1, 1, stNormal, 0, 0);
    C->Add(Line({0, 0}, {1, 0}));
    Put(D, lkCurves, 0, 0, std::move(C));
  };
  auto Survey = [](const char* Number) {
    // A bad number goes in through the label text, which the writer stores as given, so these
    // cases need no patch of the bytes. Index 0 stays empty because points are numbered from 1.
    return [Number](TMvkWorkData& D) {
      D.SurveyPoints.resize(2);
      D.SurveyPoints[1] =
          std::make_unique<TMvkServey>(TFPoint{}, "", 0, 0, 0, 0.0f, 0.0, 0.0, stNormal, 0, 0);
      D.SurveyPoints[1]->Labels[0] = Label(Number);
    };
  };
  auto Parcel = [](TMvkWorkData& D) {
    auto K = std::make_unique<TMvkKakuti>();
    K->Points = {1, 2, 3};
    D.Parcels.push_back(std::move(K));
  };
  auto Ole = [](TMvkWorkData& D) {
    auto O = std::make_unique<TMvkObj>(TFPoint{}, stNormal, 0, 0);
    O->SetObject(1, {1, 2, 3});
    Put(D, lkObjects, 0, 0, std::move(O));
  };
  auto Nothing = [](TMvkWorkData&) {};
  using TPatch = std::function<void(std::vector<uint8_t>&)>;
  // Build makes a valid document with one record, and Patch then changes bytes of the written
  // file. The counts are reached from 7114 on, 7150 being the tenth, for survey points; offsets
  // from First lie inside the record.
  const struct {
    const char* Name;
    std::function<void(TMvkWorkData&)> Build;
    TPatch Patch;
    int Result;
  } Cases[] = {
      {"huge count", Nothing, [](auto& B) { PokeI32(B, 7114, 0x7FFFFFFF); }, NativeReadDamaged},
      {"negative count", Nothing, [](auto& B) { PokeI32(B, 7122, -1); }, NativeReadDamaged},
      {"huge survey count", Nothing, [](auto& B) { PokeI32(B, 7150, 20000); }, NativeReadDamaged},
      {"unknown boundary item", Paint, [](auto& B) { PokeU8(B, First + 37, 5); },
       NativeReadDamaged},
      {"boundary count beyond the file", Paint,
       [](auto& B) {
         PokeU8(B, First + 22, 0xFF);
         PokeU8(B, First + 23, 0xFF);
       },
       NativeReadDamaged},
      {"segment count beyond the file", Polyline,
       [](auto& B) {
         PokeU8(B, First + 10, 0xFF);
         PokeU8(B, First + 11, 0xFF);
       },
       NativeReadDamaged},
      {"survey number 0", Survey("0"), nullptr, NativeReadDamaged},
      {"survey number too large", Survey("1000000"), nullptr, NativeReadDamaged},
      {"survey number not a number", Survey("A-1"), nullptr, NativeReadDamaged},
      {"survey number negative", Survey("-5"), nullptr, NativeReadDamaged},
      {"largest survey number", Survey("999999"), nullptr, NativeReadOk},
      {"negative parcel size", Parcel, [](auto& B) { PokeI32(B, First + 16, -1); },
       NativeReadDamaged},
      {"parcel size beyond the file", Parcel, [](auto& B) { PokeI32(B, First + 16, 1 << 30); },
       NativeReadDamaged},
      {"OLE length beyond the file", Ole, [](auto& B) { PokeI32(B, First + 32 + 8, 1 << 30); },
       NativeReadDamaged},
      {"OLE stream without its signature", Ole, [](auto& B) { PokeU8(B, First + 32, 'X'); },
       NativeReadOleRefused},
      {"registered states beyond the file", Nothing, [](auto& B) { PokeU8(B, B.size() - 1, 200); },
       NativeReadDamaged},
  };
  for (const auto& C : Cases) {
    auto Source = NewDoc();
    C.Build(*Source);
    std::vector<uint8_t> File = WriteBytes(*Source);
    // An empty std::function tests as false, which lets the survey cases pass nullptr here.
    if (C.Patch) C.Patch(File);
    auto Doc = NewDoc();
    TNativeReadContext Ctx;
    EXPECT_EQ(ReadBytes(File, *Doc, NativeModeOpen, Ctx), C.Result) << C.Name;
    // A refused OLE stream has a result of its own and must also leave a message in the context.
    if (C.Result == NativeReadOleRefused) {
      EXPECT_FALSE(Ctx.ErrorText.isEmpty());
    }
  }
}

// A dimension's part tags other than the known ones carry nothing but the
// tag byte: the dimension and everything after it are read. Seven tags are
// all a dimension holds, so a label after seven such tags is no part of it.
TEST(NativeReadErrors, DimensionTagsWithoutAPartReadNothing) {
  constexpr std::size_t First = 7162;
  auto Source = NewDoc();
  auto S = std::make_unique<TMvkSize>(TFPoint{}, 0, 0, 0, TFPoint{5, 0}, 7, stNormal, 0, 0);
  S->Label = Label("500", TFPoint{1, 2});
  Put(*Source, lkSizes, 0, 0, std::move(S));
  // The survey point after the dimension is there to show a misplaced read: if a tag took one byte
  // too many or too few, its position would come out wrong.
  Source->SurveyPoints.resize(2);
  Source->SurveyPoints[1] = std::make_unique<TMvkServey>(TFPoint{3, 4}, "", 0, 0, 0, 0.0f, 0.0, 0.0, stNormal, 0, 0);
  Source->SurveyPoints[1]->Labels[0] = Label("1", TFPoint{3, 4});
  const std::vector<uint8_t> Clean = WriteBytes(*Source);
  // Six unknown tags and the label make seven, which still fits. Seven unknown ones use up the
  // room, so the label's bytes are taken for what comes next and the read fails.
  const struct {
    std::vector<uint8_t> Tags;  // put before the label's tag
    int Result;
  } Cases[] = {
      {{8}, NativeReadOk},
      {{12, 9, 10, 11}, NativeReadOk},
      {{15, 200, 255, 0, 8, 12}, NativeReadOk},
      {{8, 8, 8, 8, 8, 8, 8}, NativeReadDamaged},
  };
  for (const auto& C : Cases) {
    std::vector<uint8_t> File = Clean;
    // The dimension's own fields take 22 bytes, so the first part tag is at First + 22. The label
    // is the one part set here, and the extra tags go in front of it.
    File.insert(File.begin() + static_cast<std::ptrdiff_t>(First + 22), C.Tags.begin(), C.Tags.end());
    auto Doc = NewDoc();
    ASSERT_EQ(ReadBytes(File, *Doc), C.Result) << C.Tags.size() << " tags";
    if (C.Result != NativeReadOk) continue;
    ASSERT_EQ(Doc->Lists[lkSizes]->Count(), 1);
    const auto* Read = static_cast<const TMvkSize*>((*Doc->Lists[lkSizes])[0]);
    ASSERT_NE(Read->Label, nullptr);
    EXPECT_EQ(Read->Label->Text, "500");
    ASSERT_EQ(Doc->SurveyPoints.size(), 2u) << "what follows the dimension is read";
    ASSERT_NE(Doc->SurveyPoints[1], nullptr);
    EXPECT_FLOAT_EQ(Doc->SurveyPoints[1]->Pos.Y, 4.0f);
  }
}

// Data that is whole but cannot stand as it is: a parcel naming a point
// twice or a negative number is dropped; of two points with one number the
// later stays.
TEST(NativeReadErrors, InconsistentSurveyDataIsPassedOver) {
  // The third parcel is the one to survive, although none of its points is in the document: a
  // missing point is no reason to drop a parcel.
  auto Source = NewDoc();
  for (auto Points : {std::vector<int32_t>{1, 2, 2}, std::vector<int32_t>{1, -3, 4},
                      std::vector<int32_t>{6, 4, 5}}) {
    auto K = std::make_unique<TMvkKakuti>();
    K->Points = Points;
    Source->Parcels.push_back(std::move(K));
  }
  Source->SurveyPoints.resize(3);
  for (std::size_t i : {1u, 2u}) {
    Source->SurveyPoints[i] = std::make_unique<TMvkServey>(TFPoint{}, "P" + std::to_string(i), 0, 0,
                                                           0, 0.0f, 0.0, 0.0, stNormal, 0, 0);
    // Both points carry the number 2. The number comes from the label and not from the index in
    // the source, so index 1 is empty after reading.
    Source->SurveyPoints[i]->Labels[0] = Label("2");
  }
  auto Doc = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*Source), *Doc), NativeReadOk);
  ASSERT_EQ(Doc->Parcels.size(), 1u);
  EXPECT_EQ(Doc->Parcels[0]->Points, (std::vector<int32_t>{6, 4, 5}));
  EXPECT_EQ(Doc->SurveyPoints[1], nullptr);
  ASSERT_NE(Doc->SurveyPoints[2], nullptr);
  EXPECT_EQ(Doc->SurveyPoints[2]->Name, "P2");
}

// More than ten registered states cannot be held: the first ten are kept
// and the others passed over.
TEST(NativeReadErrors, SurplusRegisteredStatesArePassedOver) {
  auto Source = NewDoc();
  for (int i = 0; i < 10; ++i) Source->LayerPatterns[i].Caption = "S" + std::to_string(i);
  std::vector<uint8_t> File = WriteBytes(*Source);
  // The states are the last thing in the file, so an eleventh can be appended by hand: caption
  // length 2, "SX", then 16 + 256 bytes.
  File.push_back(2);
  File.push_back('S');
  File.push_back('X');
  File.insert(File.end(), 16 + 256, 1);
  // There are no records, so the separator is at 7162, right after the counts, and the number of
  // states at 7163.
  File[7164 - 1] = 11;  // the count after the separator
  auto Doc = NewDoc();
  ASSERT_EQ(ReadBytes(File, *Doc), NativeReadOk);
  EXPECT_EQ(Doc->LayerPatterns[9].Caption, "S9");
}

}  // namespace
