// The copy data file and shape files: the floating copy written and read back.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "NativeTestDocs.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkPaint.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkCopyFile.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkMvzReader.h"
#include "tests/files/JwTestSupport.h"

namespace {

// The order matches the file's: the record layout test stores dots, lines, curves, arcs, paints,
// texts and sizes in turn behind the seven counts. The counts start at byte 49 with four bytes
// each, so the one for lines lies at 49 + 4 = 53 and the last at 49 + 6 * 4 = 73.
constexpr uint8_t StoredKinds[] = {lkDots, lkLines, lkCurves, lkArcs, lkPaints, lkTexts, lkSizes};

TPreviewCharSets CharSetsOf(const TMvkWorkData& Doc) {
  TPreviewCharSets K{};
  for (std::size_t i = 0; i < Doc.CharSets.size(); ++i) K[i] = Doc.CharSets[i];
  return K;
}

// Every entity kind the copy lists hold, from the native tests' document,
// with a 255-byte text (double-byte characters included) added.
TCopyLists EveryKindCopies(TMvkWorkData& Doc) {
  TCopyLists Lists = NewCopyLists();
  std::string Long;
  while (Long.size() < 253) Long += "\x8a\xbf";  // 漢
  Long += "ab";
  auto T = std::make_unique<TMvkText>(TFPoint{5, 6}, 0, 3, Long, 0.5f, TFPoint{60, 6}, 0, 2, 1);
  T->SetSubKind(3);
  Put(Doc, lkTexts, 1, 2, std::move(T));
  // From here on the tests use Doc for its character sets alone; the entities to compare with are
  // those in the returned lists.
  for (uint8_t Kind : StoredKinds) Lists[Kind]->AppendAll(Doc.Lists[Kind]->Reset());
  return Lists;
}

// The check is EXPECT, not ASSERT, because ASSERT returns without a value and so cannot stand in a
// function that returns the bytes. After a failed encode the caller still goes on, with whatever
// Bytes holds.
std::vector<uint8_t> Encode(const TCopyLists& Lists, bool CopyMode = true, float Scale = 100.0f) {
  std::vector<uint8_t> Bytes;
  QString Error;
  EXPECT_TRUE(EncodeCopyFile(Lists, CopyMode, Scale, Bytes, Error)) << Error.toStdString();
  return Bytes;
}

// The lists as a native drawing's bytes: every stored field of every entity.
std::vector<uint8_t> AsNativeBytes(const TCopyLists& Lists) {
  // A fresh document each time, so two results differ just where the entities in the lists do.
  auto Doc = NewDoc();
  for (uint8_t Kind : StoredKinds) {
    for (int i = 0; i < Lists[Kind]->Count(); ++i) {
      Doc->Lists[Kind]->AppendAll([&] {
        TMvkItems One;
        // A clone goes into the document, so the const lists can be compared again afterwards.
        One.push_back(Lists[Kind]->Item(i)->Clone());
        return One;
      }());
    }
  }
  return WriteBytes(*Doc);
}

// Sums the whole array instead of going by StoredKinds, so an entity left in any list keeps the
// total from being zero.
int TotalCount(const TCopyLists& Lists) {
  int N = 0;
  for (const auto& L : Lists) N += L->Count();
  return N;
}

// The smallest filled copy lists: one line, from A to B, and nothing in the other lists.
TCopyLists OneLine(TFPoint A, TFPoint B) {
  TCopyLists Lists = NewCopyLists();
  Lists[lkLines]->AppendAll([&] {
    TMvkItems One;
    One.push_back(Line(A, B));
    return One;
  }());
  return Lists;
}

}  // namespace

TEST(CopyFile, EveryKindComesBackWithAllItsValues) {
  auto Doc = EveryKindDoc();
  const TCopyLists Source = EveryKindCopies(*Doc);
  // With CopyMode false the file starts with ShapeFileMagic; the decoder has to take both forms
  // and give the same entities.
  for (bool CopyMode : {true, false}) {
    const std::vector<uint8_t> Bytes = Encode(Source, CopyMode);
    TCopyLists Read = NewCopyLists();
    QString Error;
    ASSERT_EQ(DecodeCopyFile(Bytes, CharSetsOf(*Doc), Read, Error), CopyFileOk)
        << Error.toStdString();
    EXPECT_TRUE(Error.isEmpty());
    for (uint8_t Kind : StoredKinds) {
      // Fatal, since the loop below uses one index for both lists.
      ASSERT_EQ(Read[Kind]->Count(), Source[Kind]->Count()) << "list " << int(Kind);
      for (int i = 0; i < Read[Kind]->Count(); ++i) {
        const TMvkData& A = *Source[Kind]->Item(i);
        const TMvkData& B = *Read[Kind]->Item(i);
        // On a reference to a polymorphic object typeid gives the dynamic type, so an arrow that
        // came back as a plain dot in the same list would fail here.
        EXPECT_EQ(typeid(A), typeid(B)) << "list " << int(Kind) << " item " << i;
        // Compared with a constant and not with the source: entities read from a copy file arrive
        // selected, whatever their state was when written.
        EXPECT_EQ(B.State, stSelected);
        EXPECT_EQ(B.SubKind, A.SubKind) << "list " << int(Kind) << " item " << i;
        EXPECT_EQ(B.LayerGroup, A.LayerGroup);
        EXPECT_EQ(B.Layer, A.Layer);
      }
    }
    // Written again, the same bytes; as a drawing, the same fields.
    EXPECT_EQ(Encode(Read, CopyMode), Bytes);
    // The byte comparison above cannot notice a field that the copy format drops, as both
    // encodings would lack it alike. The native writer is a second witness that shows such a loss.
    EXPECT_EQ(AsNativeBytes(Read), AsNativeBytes(Source));
  }
}

TEST(CopyFile, LongTextsAndPolylineLineTypesAreKept) {
  auto Doc = EveryKindDoc();
  const TCopyLists Source = EveryKindCopies(*Doc);
  TCopyLists Read = NewCopyLists();
  QString Error;
  ASSERT_EQ(DecodeCopyFile(Encode(Source), CharSetsOf(*Doc), Read, Error), CopyFileOk);
  bool Found255 = false;
  for (int i = 0; i < Read[lkTexts]->Count(); ++i) {
    // The cast is to a reference, so an item of another type throws std::bad_cast and fails the
    // test instead of being read as a text.
    const auto& T = dynamic_cast<const TMvkText&>(*Read[lkTexts]->Item(i));
    const auto& S = dynamic_cast<const TMvkText&>(*Source[lkTexts]->Item(i));
    EXPECT_EQ(T.Text, S.Text);
    Found255 = Found255 || T.Text.size() == 255;
  }
  EXPECT_TRUE(Found255);
  std::vector<int> Types;
  for (int i = 0; i < Read[lkCurves]->Count(); ++i) {
    Types.push_back(Read[lkCurves]->Item(i)->LineType);
  }
  // The expected values are in list order, so this also fails when polylines change places.
  EXPECT_EQ(Types, (std::vector<int>{4, 6, 8, 9}));
}

TEST(CopyFile, ShapeFileIsReadByTheShapePreview) {
  auto Doc = EveryKindDoc();
  const TCopyLists Source = EveryKindCopies(*Doc);
  // Shape form, with a scale of zero; the end of the test looks for that zero.
  const std::vector<uint8_t> Bytes = Encode(Source, false, 0.0f);
  // The magic takes the first 17 bytes; the header's floats start right behind it, at byte 17.
  ASSERT_EQ(std::string(Bytes.begin(), Bytes.begin() + 17), std::string(ShapeFileMagic));
  TShapePreview Preview;
  QString Error;
  ASSERT_EQ(ReadMvzPreview(Bytes, CharSetsOf(*Doc), Preview, Error), JwcReadOk)
      << Error.toStdString();
  for (uint8_t Kind : StoredKinds) {
    // The preview adds its base point to the points.
    EXPECT_EQ(Preview.Lists[Kind]->Count(), Source[Kind]->Count() + (Kind == lkDots ? 1 : 0));
  }
  // A stored zero has to arrive as a value that is present, not as an empty optional. The check is
  // fatal because the next line dereferences it.
  ASSERT_TRUE(Preview.DrawScale.has_value());
  EXPECT_EQ(*Preview.DrawScale, 0.0f);
}

TEST(CopyFile, PreviewHeaderFitsTheLargerSide) {
  struct TCase {
    const char* Name;
    TCopyLists Lists;
    float K, OffsetX, OffsetY;
  };
  // The larger side is scaled to 80 of the sheet's 100 mm, so a width of 50 gives 80 / 50 = 1.6.
  // Each offset is the lower edge times k plus half of what the drawing leaves free on the sheet.
  TCase Cases[] = {
      // 50 wide: k = 1.6, the 80 mm line centred on the 100 mm sheet.
      {"horizontal line", OneLine({10, 20}, {60, 20}), 1.6f, 16.0f + 10.0f, 32.0f + 50.0f},
      // Nothing to fit: unit scale instead of a division by zero.
      {"point-like line", OneLine({10, 20}, {10, 20}), 1.0f, 10.0f + 50.0f, 20.0f + 50.0f},
      {"nothing", NewCopyLists(), 1.0f, 50.0f, 50.0f},
  };
  for (const TCase& C : Cases) {
    const std::vector<uint8_t> Bytes = Encode(C.Lists, true, 250.0f);
    EXPECT_FLOAT_EQ(jwtest::F32At(Bytes, 25), C.K) << C.Name;
    // For the horizontal line: 10 * 1.6 = 16, plus (100 - 80) / 2 = 10, gives 26.
    EXPECT_FLOAT_EQ(jwtest::F32At(Bytes, 17), C.OffsetX) << C.Name;
    // The horizontal line has no height, so half the whole sheet is added: 20 * 1.6 + 100 / 2 =
    // 82.
    EXPECT_FLOAT_EQ(jwtest::F32At(Bytes, 21), C.OffsetY) << C.Name;
    // The scale passed to the encoder is stored unchanged behind k, whatever the lists hold.
    EXPECT_FLOAT_EQ(jwtest::F32At(Bytes, 29), 250.0f) << C.Name;
  }
}

// The file holds what it was given; the paste's door (DropShapeless)
// leaves out what the file's rule does not keep, and counts it.
TEST(CopyFile, ZeroLengthLineIsWrittenButNotPasted) {
  // The ends differ by 0.0002 on each axis, a length of about 0.00028: not exactly zero, yet too
  // short to count as a shape.
  const std::vector<uint8_t> Bytes = Encode(OneLine({3, 3}, {3.0002f, 3.0002f}));
  EXPECT_EQ(PeekI32(Bytes, 53), 1);
  // A line record is four floats and six single bytes, 16 + 6 = 22.
  EXPECT_EQ(Bytes.size(), CopyFileHeaderSize + 22);
  TCopyLists Read = NewCopyLists();
  QString Error;
  EXPECT_EQ(DecodeCopyFile(Bytes, TPreviewCharSets{}, Read, Error), CopyFileOk);
  // DropShapeless returns how many items it removed. Decoding alone succeeds and keeps the line,
  // so a caller that pastes has to make this call itself.
  EXPECT_EQ(DropShapeless(*Read[lkLines]), 1);
  EXPECT_EQ(TotalCount(Read), 0);
}

TEST(CopyFile, EveryTruncationIsRefused) {
  auto Doc = EveryKindDoc();
  const std::vector<uint8_t> Good = Encode(EveryKindCopies(*Doc));
  // Runs from the empty file up to one byte short of the whole, so cuts fall inside the magic, the
  // counts and every kind of record.
  for (std::size_t Size = 0; Size < Good.size(); ++Size) {
    const std::vector<uint8_t> Bytes(Good.begin(), Good.begin() + Size);
    TCopyLists Read = NewCopyLists();
    QString Error;
    // Fatal, so that one wrong length stops the test at once and is named, instead of failing
    // again for each later length.
    ASSERT_NE(DecodeCopyFile(Bytes, CharSetsOf(*Doc), Read, Error), CopyFileOk) << Size;
    ASSERT_FALSE(Error.isEmpty()) << Size;
    // Entities decoded before the cut must not remain: a refused file leaves nothing half read in
    // the lists.
    ASSERT_EQ(TotalCount(Read), 0) << Size;
  }
}

TEST(CopyFile, DamagedFilesAreRefusedWithAMessage) {
  // Small files whose bytes lie where the cases expect them: a text "abc"
  // (head at 77), a paint with one boundary line (its tag at 77 + 37), a
  // dimension with only its label (the label's tag at 77 + 22).
  TCopyLists Text = NewCopyLists();
  Text[lkTexts]->InsertData(
      std::make_unique<TMvkText>(TFPoint{1, 1}, 0, 2, "abc", 0.0f, TFPoint{9, 1}, 0, 0, 0));
  TCopyLists Paint = NewCopyLists();
  auto P = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{5, 5}, 0, 0x00ff00, 0, 0, 0);
  // This boundary line makes the paint's first tag byte follow its 37 fixed bytes, where the two
  // boundary cases change it.
  P->AppendBoundary(Line({0, 0}, {5, 5}));
  Paint[lkPaints]->InsertData(std::move(P));
  TCopyLists Dim = NewCopyLists();
  Dim[lkSizes]->InsertData(
      std::make_unique<TMvkSize>(TFPoint{0, 0}, 0, 0, 0, TFPoint{10, 0}, 7, 0, 0, 0));

  struct TCase {
    const char* Name;
    // A reference, so the cases share Text, Paint and Dim, which have to outlive the table.
    const TCopyLists& Lists;
    std::size_t At;  // the byte to change; beyond the size: append it
    int Value;       // -1: cut the file there
    int Result;
  };
  // Counts are little-endian. 0x80 in the top byte of the last count makes it negative, and 0x7f
  // in its third byte makes it 0x7f0000 = 8323072, far more than the file can hold. The cut at 60
  // leaves the 17-byte magic whole but not the 77-byte header, so the result is damaged and not
  // "not copy data".
  const TCase Cases[] = {
      {"native magic", Text, 9, 'd', CopyFileNotCopyData},
      {"older shape magic", Text, 16, '5', CopyFileNotCopyData},
      {"negative count", Text, 73 + 3, 0x80, CopyFileDamaged},
      {"count beyond the file", Text, 49, 1, CopyFileDamaged},
      {"huge count", Text, 73 + 2, 0x7f, CopyFileDamaged},
      {"text length one too long", Text, 77 + 20, 4, CopyFileDamaged},
      {"text length one too short", Text, 77 + 20, 2, CopyFileDamaged},
      {"text kind 12", Text, 77 + 21, 12, CopyFileDamaged},
      {"byte left over", Text, 1000, 0, CopyFileDamaged},
      {"header cut", Text, 60, -1, CopyFileDamaged},
      {"unknown boundary kind", Paint, 77 + 37, 9, CopyFileDamaged},
      {"boundary kind 0", Paint, 77 + 37, 0, CopyFileDamaged},
      {"unknown dimension part", Dim, 77 + 22, 9, CopyFileDamaged},
      {"dimension part 0", Dim, 77 + 22, 0, CopyFileDamaged},
  };
  for (const TCase& C : Cases) {
    std::vector<uint8_t> Bytes = Encode(C.Lists);
    {
      TCopyLists Read = NewCopyLists();
      QString Error;
      // The untouched bytes must decode first; only then does the refusal below come from the one
      // change made.
      ASSERT_EQ(DecodeCopyFile(Bytes, TPreviewCharSets{}, Read, Error), CopyFileOk) << C.Name;
    }
    // Tested before the others, so the last branch indexes inside the vector. Position 1000 lies
    // past the end of the small text file and therefore appends a byte.
    if (C.At >= Bytes.size()) {
      Bytes.push_back(static_cast<uint8_t>(C.Value));
    } else if (C.Value < 0) {
      Bytes.resize(C.At);
    } else {
      Bytes[C.At] = static_cast<uint8_t>(C.Value);
    }
    TCopyLists Read = NewCopyLists();
    QString Error;
    EXPECT_EQ(DecodeCopyFile(Bytes, TPreviewCharSets{}, Read, Error), C.Result) << C.Name;
    EXPECT_FALSE(Error.isEmpty()) << C.Name;
    EXPECT_EQ(TotalCount(Read), 0) << C.Name;
  }
}

TEST(CopyFile, SavedFileLoadsAndAFailedLoadEmptiesTheLists) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Name = Dir.filePath(QString::fromUtf8(CopyDataFileName.data()));
  auto Doc = EveryKindDoc();
  const TCopyLists Source = EveryKindCopies(*Doc);
  QString Error;
  ASSERT_TRUE(WriteCopyFile(Name, Source, true, 100.0f, Error)) << Error.toStdString();

  // Loading replaces what the lists held.
  TCopyLists Lists = OneLine({0, 0}, {1, 1});
  TCopyFileHeader Head;
  // Head is an optional last argument, left out in the failing loads below.
  ASSERT_EQ(LoadCopyFile(Name, CharSetsOf(*Doc), Lists, Error, &Head), CopyFileOk);
  // Had the line from {0, 0} to {1, 1} survived the load, it would add a record here and the bytes
  // would differ.
  EXPECT_EQ(AsNativeBytes(Lists), AsNativeBytes(Source));
  EXPECT_EQ(Head.RegistrationScale, 100.0f);
  EXPECT_TRUE(CopyListsHavePaints(Lists));

  // A missing file and a damaged one leave the lists empty, with a message.
  EXPECT_EQ(LoadCopyFile(Dir.filePath("none.ctp"), CharSetsOf(*Doc), Lists, Error), CopyFileMissing);
  EXPECT_EQ(Error, QString::fromUtf8("データがありません"));
  EXPECT_EQ(TotalCount(Lists), 0);

  // Filled again, because the failed load above emptied the lists; otherwise the last check would
  // pass without the second load doing anything.
  Lists = OneLine({0, 0}, {1, 1});
  QFile F(Name);
  // Just the last five bytes go, so the magic and the counts stay valid and the fault shows up
  // only while the records are read.
  ASSERT_TRUE(F.resize(F.size() - 5));
  EXPECT_EQ(LoadCopyFile(Name, CharSetsOf(*Doc), Lists, Error), CopyFileDamaged);
  // Only the opening of the message is fixed; details may follow the colon.
  EXPECT_TRUE(Error.startsWith(QString::fromUtf8("コピーデータが壊れています："))) << Error.toStdString();
  EXPECT_EQ(TotalCount(Lists), 0);
}

TEST(CopyFile, FailedSaveIsReportedAndKeepsTheOldFile) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const TCopyLists Lists = OneLine({0, 0}, {10, 0});
  QString Error;
  // The folder "missing" does not exist in the fresh temporary directory, so the file cannot be
  // created.
  EXPECT_FALSE(WriteCopyFile(Dir.filePath("missing/MvkTemp.ctp"), Lists, true, 1.0f, Error));
  EXPECT_FALSE(Error.isEmpty());

  // A paint whose boundary cannot be counted refuses the write: the old
  // file stays as it was.
  const QString Name = Dir.filePath("shape.mvz");
  ASSERT_TRUE(WriteCopyFile(Name, Lists, false, 0.0f, Error));
  QFile Old(Name);
  ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
  const QByteArray Before = Old.readAll();
  // Closed before the next write, since some platforms do not let a file be replaced while it is
  // open.
  Old.close();
  TCopyLists Big = NewCopyLists();
  auto P = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{5, 5}, 0, 0, 0, 0, 0);
  // The boundary count takes 16 bits in a paint record, at most 65535, so 65536 lines are one too
  // many.
  for (int i = 0; i < 65536; ++i) P->AppendBoundary(Line({0, 0}, {1, 1}));
  Big[lkPaints]->InsertData(std::move(P));
  // The first failed write left a message here; without clearing, the check below could pass on
  // that old text.
  Error.clear();
  EXPECT_FALSE(WriteCopyFile(Name, Big, false, 0.0f, Error));
  EXPECT_FALSE(Error.isEmpty());
  ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
  // Opening the file again starts at its beginning, so this reads all of what is on disk now.
  EXPECT_EQ(Old.readAll(), Before);
}

namespace {

// Little-endian bytes laid out field by field as the record tables give them.
struct TRecordBytes {
  std::vector<uint8_t> B;
  // Like the other members it returns the object itself, so a record can be written as one chain
  // in the order of its fields.
  TRecordBytes& Raw(std::string_view S) {
    B.insert(B.end(), S.begin(), S.end());
    return *this;
  }
  TRecordBytes& U8(std::initializer_list<int> Values) {
    for (int V : Values) B.push_back(static_cast<uint8_t>(V));
    return *this;
  }
  TRecordBytes& I16(int V) { return U8({V & 0xff, (V >> 8) & 0xff}); }
  TRecordBytes& I32(int32_t V) {
    // Unsigned, so the shift by 24 gives the plain top byte, also for a negative V.
    const auto U = static_cast<uint32_t>(V);
    return U8({int(U & 0xff), int((U >> 8) & 0xff), int((U >> 16) & 0xff), int(U >> 24)});
  }
  TRecordBytes& F32(std::initializer_list<float> Values) {
    for (float V : Values) {
      int32_t I;
      // Copies the bit pattern and does not convert the value: 1.0f becomes 0x3f800000, stored as
      // 00 00 80 3f.
      std::memcpy(&I, &V, 4);
      I32(I);
    }
    return *this;
  }
  TRecordBytes& Zeros(std::size_t N) {
    B.insert(B.end(), N, 0);
    return *this;
  }
  // Copies the bytes Other has at this moment, so a record must be complete before it is added.
  // Other must not be the object itself, as insert may not take iterators into its own vector.
  TRecordBytes& Add(const TRecordBytes& Other) {
    B.insert(B.end(), Other.B.begin(), Other.B.end());
    return *this;
  }
};

}  // namespace

// A file built from the record tables, every kind once, reads into the
// values the tables place, and the writer gives these bytes back.
TEST(CopyFile, RecordLayoutsMatchTheFileTables) {
  TRecordBytes Line;
  // Colour, line type, sub kind, layer group and layer are 1, 9, 2, 3 and 4, all different, so two
  // swapped fields would show in the checks below.
  Line.F32({0, 0, 10, 5}).U8({1, 9, 2, 0, 3, 4});
  TRecordBytes Poly;
  // 18 bytes of its own, with the 16-bit number of segments, then two line records without tags:
  // 18 + 2 * 22 = 62. Its line type 4 differs from the segments' 9, which shows whose value the
  // reader keeps.
  Poly.F32({0, 0}).U8({1, 4}).I16(2).U8({0, 0, 1, 1, 0, 0}).Add(Line).Add(Line);
  TRecordBytes Arc;
  Arc.F32({1, 1, 5, 1, 0, 3, 0}).U8({1, 2, 1, 3, 0, 0, 0});
  TRecordBytes Text;
  Text.F32({0, 0, 10, 0, 0}).U8({3, 2, 0, 1}).I16(30).I16(25).I16(2).Raw("MS").Zeros(31);
  Text.U8({0x10, 11, 0, 0, 5, 0, 2, 3}).Raw("abc").U8({0});
  TRecordBytes Paint;
  // The 16-bit 3 is the number of boundaries. Each one follows the 37 fixed bytes as a tag and a
  // record: 2 for a line, 3 for a polyline, 4 for an arc.
  Paint.F32({0, 0, 5, 5}).I32(0xff).U8({1, 0}).I16(3).U8({0, 0, 0, 0}).Zeros(9);
  Paint.U8({2}).Add(Line).U8({3}).Add(Poly).U8({4}).Add(Arc);
  TRecordBytes Arrow;
  // 25 bytes. Wherever an arrow is stored, 16 more follow for its head points, which are added as
  // zeros at each place of use.
  Arrow.F32({1, 2}).U8({1, 0, 10, 0, 0}).F32({2, 0.5f, 1});
  TRecordBytes Dim;
  Dim.F32({0, 0, 10, 0}).U8({0, 0, 0, 0, 1, 2}).U8({1}).Add(Line).U8({3}).Add(Line);
  // Tag 14 brings an arc as the second dimension line, 5 the first mark and 7 the label.
  Dim.U8({14}).Add(Arc).U8({5}).Add(Arrow).Zeros(16).U8({7}).Add(Text);
  TRecordBytes File;
  File.Raw(CopyDataMagic).F32({50, 50, 1, 100}).Zeros(16);
  for (int32_t N : {1, 1, 1, 1, 1, 1, 1}) File.I32(N);
  // Each kind occurs once and in the order of the counts, as no list record carries a tag to tell
  // its kind.
  File.Add(Arrow).Zeros(16).Add(Line).Add(Poly).Add(Arc).Add(Paint).Add(Text).Add(Dim);

  TCopyLists Read = NewCopyLists();
  QString Error;
  ASSERT_EQ(DecodeCopyFile(File.B, TPreviewCharSets{}, Read, Error), CopyFileOk)
      << Error.toStdString();
  for (uint8_t Kind : StoredKinds) EXPECT_EQ(Read[Kind]->Count(), 1) << int(Kind);
  const auto& L = dynamic_cast<const TMvkLine&>(*Read[lkLines]->Item(0));
  EXPECT_EQ(L.GetEndPos(), (TFPoint{10, 5}));
  EXPECT_EQ(L.Color, 1);
  EXPECT_EQ(L.LineType, 9);
  EXPECT_EQ(L.SubKind, 2);
  EXPECT_EQ(L.LayerGroup, 3);
  EXPECT_EQ(L.Layer, 4);
  const auto& C = dynamic_cast<const TMvkCurve&>(*Read[lkCurves]->Item(0));
  EXPECT_EQ(C.LineType, 4);
  EXPECT_EQ(C.Count(), 2);
  const auto& A = dynamic_cast<const TMvkArc&>(*Read[lkArcs]->Item(0));
  EXPECT_EQ(A.EndAngle, 3.0f);
  EXPECT_EQ(A.Reversed, 1);
  EXPECT_EQ(A.SubKind, 3);
  const auto& P = dynamic_cast<const TMvkPaint&>(*Read[lkPaints]->Item(0));
  EXPECT_EQ(P.FillColor, 0xffu);
  EXPECT_EQ(P.Boundary.size(), 3u);
  const auto& T = dynamic_cast<const TMvkText&>(*Read[lkTexts]->Item(0));
  EXPECT_EQ(T.Text, "abc");
  EXPECT_EQ(T.GetTextKind(), 2);
  EXPECT_EQ(T.CharWidth, 25);
  EXPECT_EQ(T.FontName, "MS");
  EXPECT_EQ(T.FontStyle, 1);
  EXPECT_EQ(T.Anchor, 1);
  EXPECT_EQ(T.FillBack, 1);
  EXPECT_EQ(T.SubKind, 5);
  EXPECT_EQ(T.LayerGroup, 2);
  EXPECT_EQ(T.Layer, 3);
  const auto& D = dynamic_cast<const TMvkSize&>(*Read[lkSizes]->Item(0));
  EXPECT_EQ(D.DimKind, 1);
  EXPECT_EQ(D.DimOption, 2);
  EXPECT_NE(dynamic_cast<const TMvkLine*>(D.DimLine1.get()), nullptr);
  EXPECT_NE(dynamic_cast<const TMvkArc*>(D.DimLine2.get()), nullptr);
  EXPECT_NE(dynamic_cast<const TMvkArrow*>(D.Mark1.get()), nullptr);
  ASSERT_NE(D.Label, nullptr);
  EXPECT_EQ(D.Label->Text, "abc");

  // Written again: the same records (the header is the writer's own; the
  // arrows' head points are written for information).
  const std::vector<uint8_t> Again = Encode(Read);
  // Fatal, because the ranges below are cut from both vectors at the same places.
  ASSERT_EQ(Again.size(), File.B.size());
  // Starts at the counts, past the header values the writer works out itself, and stops after the
  // arrow's first 13 bytes. The arrow's remaining 28 bytes, which include the head points, are
  // passed over.
  EXPECT_EQ(std::vector<uint8_t>(Again.begin() + 49, Again.begin() + 77 + 13),
            std::vector<uint8_t>(File.B.begin() + 49, File.B.begin() + 77 + 13));
  // The line, polyline and arc records follow the arrow's 13 + 28 bytes.
  const std::size_t From = 77 + 41, To = From + 22 + 62 + 35;
  EXPECT_EQ(std::vector<uint8_t>(Again.begin() + From, Again.begin() + To),
            std::vector<uint8_t>(File.B.begin() + From, File.B.begin() + To));
}
