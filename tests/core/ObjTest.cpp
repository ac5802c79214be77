/*
 * Checks the reader of OLE compound files and TMvkObj, the drawing object that carries such a file
 * as its content. Input is built in memory: PresStream makes a cached presentation,
 * BuildCompoundFile wraps it into a file, and BdocStream adds the header under which the object is
 * stored. The same bytes then go through loading, extent lookup, sizing, copying and saving, and
 * results are compared byte for byte. Damaged variants are made by patching fields of a good file
 * at fixed offsets, so these tests depend on the layout that BuildCompoundFile produces.
 */
#include "core/MvkObj.h"
#include "core/OleCompoundFile.h"
#include "tests/core/OleTestFiles.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace oletest;

// The three ways a presentation can begin: a marker and a format number, a length and a name, or a
// single zero. They differ in size, which shifts the extent behind them.
enum TFormat { fmStandard, fmNamed, fmNone };

// A cached presentation stream with the given extent.
TBytes PresStream(uint32_t Cx, uint32_t Cy, TFormat Format = fmStandard, uint32_t DeviceBytes = 0,
                  std::size_t DataBytes = 16) {
  TBytes B;
  if (Format == fmStandard) {
    Append32(B, 0xFFFFFFFF);
    Append32(B, 3);  // a metafile picture
  } else if (Format == fmNamed) {
    // The explicit length 13 takes in the terminating null, which the length field written next
    // has to count.
    const std::string Name("Embed Source", 13);
    Append32(B, static_cast<uint32_t>(Name.size()));
    B.insert(B.end(), Name.begin(), Name.end());
  } else {
    Append32(B, 0);
  }
  // The size of the device block includes its own four bytes, so 4 means no target device.
  Append32(B, 4 + DeviceBytes);
  B.insert(B.end(), DeviceBytes, 0x55);
  // The extent is the fifth and sixth value. In the standard form without a device it starts at
  // byte 28: 8 for the format, 4 for the device size, 16 for the four values before it.
  for (uint32_t V : {1u, 0xFFFFFFFFu, 2u, 0u, Cx, Cy, static_cast<uint32_t>(DataBytes)}) Append32(B, V);
  B.insert(B.end(), DataBytes, 0xAB);
  return B;
}

TBytes ObjectFile(uint32_t Cx, uint32_t Cy) {
  // The literals are split after the escape because C is a hexadecimal digit: written in one
  // piece, \x01C would be read as a single longer escape.
  return BuildCompoundFile({{u"\x01" u"CompObj", TBytes(80, 1)}, {u"\x02" u"OlePres000", PresStream(Cx, Cy)}});
}

TBytes BdocStream(uint32_t Aspect, const TBytes& Data) {
  // A 12-byte header: signature at 0, aspect at 4, data length at 8. The tests for bad streams
  // patch and cut at these offsets.
  TBytes B = {'B', 'D', 'O', 'C'};
  Append32(B, Aspect);
  Append32(B, static_cast<uint32_t>(Data.size()));
  B.insert(B.end(), Data.begin(), Data.end());
  return B;
}

QString Utf8(const char* S) { return QString::fromUtf8(S); }

}  // namespace

// ---------------------------------------------------------------- compound files

TEST(OleCompoundFile, ReadsSmallAndLargeStreamsByName) {
  // The sizes lie on both sides of the 4096-byte cutoff: 100 bytes go into the mini stream as two
  // 64-byte pieces, 5000 bytes take ten sectors of their own. The two are found through different
  // allocation tables.
  TBytes Small(100), Large(5000);
  for (std::size_t I = 0; I < Small.size(); ++I) Small[I] = static_cast<uint8_t>(I * 3);
  for (std::size_t I = 0; I < Large.size(); ++I) Large[I] = static_cast<uint8_t>(I * 7 + 1);
  const TBytes Bytes = BuildCompoundFile({{u"Small", Small}, {u"Large", Large}});
  TOleCompoundFile File;
  ASSERT_TRUE(File.Open(Bytes));
  TBytes Out;
  EXPECT_TRUE(File.ReadStream(u"Small", Out));
  EXPECT_EQ(Out, Small);
  EXPECT_TRUE(File.ReadStream(u"LARGE", Out));  // names compare without case
  EXPECT_EQ(Out, Large);
  EXPECT_FALSE(File.ReadStream(u"Other", Out));
  EXPECT_FALSE(File.ReadStream(u"Root Entry", Out));  // a storage, not a stream
}

TEST(OleCompoundFile, ExtentComesFromTheCachedPresentation) {
  // Each case moves the extent to another offset, so a reader that assumes a fixed position fails.
  // The 6000 data bytes also push the second stream over the cutoff into regular sectors.
  struct Case { const char* What; TBytes Pres; int32_t Cx, Cy; };
  for (const Case& C : {Case{"small stream", PresStream(2000, 1000), 2000, 1000},
                        Case{"large stream, named format", PresStream(2540, 5080, fmNamed, 0, 6000), 2540, 5080},
                        Case{"target device, no format", PresStream(700, 900, fmNone, 40), 700, 900}}) {
    const TBytes Bytes = BuildCompoundFile({{u"\x01" u"Ole", TBytes(20, 0)}, {u"\x02" u"OlePres000", C.Pres}});
    // Reset for each case, so that values from the case before can't pass.
    int32_t Cx = 0, Cy = 0;
    EXPECT_TRUE(OlePresentationExtent(Bytes, Cx, Cy)) << C.What;
    EXPECT_EQ(Cx, C.Cx) << C.What;
    EXPECT_EQ(Cy, C.Cy) << C.What;
  }
}

TEST(OleCompoundFile, DamagedFilesHaveNoExtent) {
  // Long enough to take several mini sectors, so that a looping chain shows.
  const TBytes Good = BuildCompoundFile({{u"\x02" u"OlePres000", PresStream(2000, 1000, fmStandard, 0, 200)}});
  // 6040 bytes, above the cutoff, so this one is chained through the FAT; Good has 240 bytes and
  // uses four mini sectors.
  const TBytes GoodLarge = BuildCompoundFile({{u"\x02" u"OlePres000", PresStream(2000, 1000, fmStandard, 0, 6000)}});
  int32_t Cx = 0, Cy = 0;
  // Both files must be readable before the damage, otherwise the refusals below would prove
  // nothing.
  ASSERT_TRUE(OlePresentationExtent(Good, Cx, Cy));
  ASSERT_TRUE(OlePresentationExtent(GoodLarge, Cx, Cy));
  // Directory entries are 128 bytes and the root comes first. Within an entry 0x74 holds the first
  // sector and 0x78 the size.
  const std::size_t Pres = DirAt + 128;  // the stream's directory entry
  struct Case { const char* What; TBytes Base; std::function<void(TBytes&)> Damage; };
  // Sector n starts at 512 * (n + 1). So 512 + 4 * n is the FAT entry of sector n, and writing n
  // there makes the chain point to itself; 1536 is the first mini FAT entry, looped the same way.
  // In the header 0x1E is the sector size as a power of two, 0x30 the first directory sector and
  // 0x4C the first FAT sector. A reader has to bound its steps, or the looping cases would never
  // return.
  const std::vector<Case> Cases = {
      {"cut short", Good, [](TBytes& B) { B.resize(600); }},
      {"no signature", Good, [](TBytes& B) { B[0] = 0; }},
      {"odd sector size", Good, [](TBytes& B) { Put16(B, 0x1E, 10); }},
      {"directory beyond the end", Good, [](TBytes& B) { Put32(B, 0x30, 999); }},
      {"directory chain loops", Good, [](TBytes& B) { Put32(B, 512 + 4, 1); }},
      {"FAT beyond the end", Good, [](TBytes& B) { Put32(B, 0x4C, 5000); }},
      {"stream larger than the file", GoodLarge, [=](TBytes& B) { Put32(B, Pres + 0x78, 1000000); }},
      {"large stream chain loops", GoodLarge,
       [=](TBytes& B) { const uint32_t S = B[Pres + 0x74]; Put32(B, 512 + 4 * S, S); }},
      {"mini stream start out of range", Good, [=](TBytes& B) { Put32(B, Pres + 0x74, 500); }},
      {"mini chain loops", Good, [](TBytes& B) { Put32(B, 1536, 0); }},
      {"zero extent", BuildCompoundFile({{u"\x02" u"OlePres000", PresStream(0, 0)}}), [](TBytes&) {}},
      {"presentation cut short", BuildCompoundFile({{u"\x02" u"OlePres000", TBytes(10, 0)}}), [](TBytes&) {}},
      {"no presentation", BuildCompoundFile({{u"\x01" u"CompObj", TBytes(50, 0)}}), [](TBytes&) {}},
  };
  for (const Case& C : Cases) {
    TBytes Bytes = C.Base;
    C.Damage(Bytes);
    EXPECT_FALSE(OlePresentationExtent(Bytes, Cx, Cy)) << C.What;
    TMvkObj Obj({0, 0}, 0, 0, 0);
    // The object takes bytes it can't read an extent from; the failure shows just in the default
    // extent.
    Obj.SetObject(1, Bytes);
    EXPECT_FALSE(Obj.HasPresentationExtent()) << C.What;
    EXPECT_EQ(Obj.ExtentX(), DefaultOleExtentX);
    EXPECT_EQ(Obj.ExtentY(), DefaultOleExtentY);
  }
}

// ---------------------------------------------------------------- the object's stream

TEST(MvkObj, StreamRoundTripsByteForByte) {
  // Content that is no compound file still has to be kept and written back unchanged, merely
  // without an extent.
  const TBytes NotCompound = {'a', 'n', 'y', 0, 1, 2, 0xFF};
  struct Case { const char* What; uint32_t Aspect; TBytes Data; bool HasExtent; };
  for (const Case& C : {Case{"compound file", 1, ObjectFile(2000, 1000), true},
                        Case{"icon aspect", 4, ObjectFile(300, 400), true},
                        Case{"bytes of another kind", 1, NotCompound, false},
                        Case{"empty", 1, TBytes(), false}}) {
    const TBytes Stream = BdocStream(C.Aspect, C.Data);
    // Bytes after the object stand for whatever follows it in a larger stream. Loading must stop
    // at the length in the header, and Used tells the caller where to go on.
    TBytes WithTail = Stream;
    WithTail.insert(WithTail.end(), {'t', 'a', 'i', 'l'});

    TMvkObj Obj({0, 0}, 0, 0, 0);
    std::size_t Used = 0;
    QString Error;
    ASSERT_TRUE(Obj.LoadFromBytes(WithTail, Used, Error)) << C.What;
    EXPECT_EQ(Used, Stream.size()) << C.What;
    EXPECT_EQ(Obj.DrawAspect(), C.Aspect);
    EXPECT_EQ(Obj.HasPresentationExtent(), C.HasExtent) << C.What;
    EXPECT_EQ(Obj.SaveToBytes(), Stream) << C.What;
    EXPECT_EQ(Obj.StreamSize(), Stream.size());

    QByteArray Buffer(reinterpret_cast<const char*>(WithTail.data()), static_cast<int>(WithTail.size()));
    QBuffer Device(&Buffer);
    ASSERT_TRUE(Device.open(QIODevice::ReadOnly));
    TMvkObj FromDevice({0, 0}, 0, 0, 0);
    ASSERT_TRUE(FromDevice.LoadFromStream(Device, Error)) << C.What;
    // The device must be left right behind the object, so that the next reader starts at the tail.
    EXPECT_EQ(Device.pos(), static_cast<qint64>(Stream.size()));
    QBuffer Written;
    ASSERT_TRUE(Written.open(QIODevice::WriteOnly));
    ASSERT_TRUE(FromDevice.SaveToStream(Written));
    EXPECT_EQ(Written.data(), QByteArray(reinterpret_cast<const char*>(Stream.data()), static_cast<int>(Stream.size())));
  }
  TMvkObj Obj({0, 0}, 0, 0, 0);
  std::size_t Used = 0;
  QString Error;
  ASSERT_TRUE(Obj.LoadFromBytes(BdocStream(1, ObjectFile(2000, 1000)), Used, Error));
  EXPECT_EQ(Obj.ExtentX(), 2000);
  EXPECT_EQ(Obj.ExtentY(), 1000);
}

TEST(MvkObj, BadStreamsAreRefusedAndLeaveTheObjectAlone) {
  TBytes WrongSignature = BdocStream(1, {1, 2, 3});
  WrongSignature[3] = 'X';
  TBytes TooLong = BdocStream(1, {1, 2, 3});
  // The largest 32-bit length: adding the 12-byte header in 32 bits would wrap to 11 and pass a
  // check against the 15 bytes present.
  Put32(TooLong, 8, 0xFFFFFFFF);
  TBytes Short = BdocStream(1, {1, 2, 3});
  // Cuts the header before its length field.
  Short.resize(8);
  struct Case { const char* What; TBytes Bytes; QString Message; };
  for (const Case& C : {Case{"signature", WrongSignature, Utf8("不正なストリーム フォーマット")},
                        Case{"length beyond the data", TooLong, Utf8("ストリームの読み込みエラー")},
                        Case{"header cut short", Short, Utf8("ストリームの読み込みエラー")}}) {
    const TBytes Original = BdocStream(1, ObjectFile(2000, 1000));
    TMvkObj Obj({0, 0}, 0, 0, 0);
    std::size_t Used = 99;
    QString Error;
    // Gives the object content that a failed load could spoil, and sets Used to a non-zero value,
    // so the 0 expected below must come from the failing call.
    ASSERT_TRUE(Obj.LoadFromBytes(Original, Used, Error));
    EXPECT_FALSE(Obj.LoadFromBytes(C.Bytes, Used, Error)) << C.What;
    EXPECT_EQ(Used, 0u);
    EXPECT_EQ(Error, C.Message) << C.What;
    QByteArray Buffer(reinterpret_cast<const char*>(C.Bytes.data()), static_cast<int>(C.Bytes.size()));
    QBuffer Device(&Buffer);
    ASSERT_TRUE(Device.open(QIODevice::ReadOnly));
    // Cleared so that the message checked next comes from the device path, not from the call
    // before.
    Error.clear();
    EXPECT_FALSE(Obj.LoadFromStream(Device, Error)) << C.What;
    EXPECT_EQ(Error, C.Message) << C.What;
    // A load is all or nothing: header and length are to be checked before the old content is
    // replaced.
    EXPECT_EQ(Obj.SaveToBytes(), Original) << C.What;
  }
}

// ---------------------------------------------------------------- frame and size

TEST(MvkObj, ControlIsMadeHiddenInsideThePanel) {
  TMvkObj Obj({5, 6}, 0, 2, 3);
  Obj.CreateControl(800, 600);
  EXPECT_TRUE(Obj.Control.Created);
  EXPECT_FALSE(Obj.Control.Visible);
  EXPECT_TRUE(Obj.Control.Stretch);
  // The control is 16 smaller than the panel each way and starts at the panel's origin; the
  // object's own position {5, 6} plays no part.
  EXPECT_EQ(Obj.Control.Bounds(), QRect(0, 0, 784, 584));
  EXPECT_EQ(Obj.Control.Cursor, CommonDragCursor);
}

TEST(MvkObj, FitSizeFollowsTheExtentAndFallsBackToTheDefault) {
  // A wide extent gets a quarter of the panel width and its height from the ratio: 400 / 4 = 100,
  // and 2000 to 1000 gives 50. A tall or square one gets half the panel height and its width from
  // the ratio: 300 / 2 = 150, and 1000 to 2000 gives 75. Without a usable extent the default ratio
  // applies, giving 100 x 75.
  struct Case { const char* What; TBytes Data; QSize Expect; };
  for (const Case& C : {Case{"wide", ObjectFile(2000, 1000), {100, 50}},
                        Case{"tall", ObjectFile(1000, 2000), {75, 150}},
                        Case{"square", ObjectFile(3000, 3000), {150, 150}},
                        Case{"0 x 0 extent", ObjectFile(0, 0), {100, 75}},
                        Case{"no presentation", BuildCompoundFile({}), {100, 75}}}) {
    TMvkObj Obj({0, 0}, 0, 0, 0);
    Obj.SetObject(1, C.Data);
    // FitSize must keep this position and replace just the 1 x 1 size.
    Obj.SetBounds(11, 12, 1, 1);
    Obj.FitSize(400, 300);
    EXPECT_EQ(Obj.Control.Bounds(), QRect(QPoint(11, 12), C.Expect)) << C.What;
  }
  TMvkObj Empty({0, 0}, 0, 0, 0);
  Empty.FitSize(400, 300);
  EXPECT_EQ(Empty.GetWidth(), 100);
  EXPECT_EQ(Empty.GetHeight(), 75);
}

TEST(MvkObj, MoveAndMirrorCarryBothCorners) {
  TMvkObj Obj({10, 40}, 0, 0, 0);
  Obj.SetEndPos({30, 20});
  Obj.Move({1, 2});
  EXPECT_EQ(Obj.Pos, (TFPoint{11, 42}));
  EXPECT_EQ(Obj.EndPos, (TFPoint{31, 22}));
  // Mirrors at the vertical line x = 50, so 11 becomes 89 and 31 becomes 69. The x values then
  // change places between the corners: Pos stays the left one at 69 and EndPos the right one at
  // 89, while the y values are untouched.
  Obj.Mirror({50, 0}, {50, 10});
  EXPECT_NEAR(Obj.Pos.X, 69, 1e-4);
  EXPECT_NEAR(Obj.EndPos.X, 89, 1e-4);
  EXPECT_NEAR(Obj.Pos.Y, 42, 1e-4);
  EXPECT_NEAR(Obj.EndPos.Y, 22, 1e-4);
  TFRect R;
  Obj.GetExtent(R);
  EXPECT_NEAR(R.x1, 69, 1e-4);
  EXPECT_NEAR(R.y2, 42, 1e-4);
}

// ---------------------------------------------------------------- copies and events

TEST(MvkObj, CloneAndAssignCopyTheObjectDeeply) {
  TMvkObj Obj({10, 40}, 0, 4, 5);
  Obj.SetEndPos({30, 20});
  // Aspect 4 differs from the 1 used in most other tests, so a copy that loses the aspect fails
  // the byte comparison.
  const TBytes Stream = BdocStream(4, ObjectFile(2000, 1000));
  std::size_t Used = 0;
  QString Error;
  ASSERT_TRUE(Obj.LoadFromBytes(Stream, Used, Error));
  Obj.CreateControl(400, 300);
  Obj.Control.Visible = true;
  Obj.OnObjectChange = [](TMvkData*) {};

  const auto Copy = Obj.Clone();
  auto* C = dynamic_cast<TMvkObj*>(Copy.get());
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Pos, Obj.Pos);
  EXPECT_EQ(C->EndPos, Obj.EndPos);
  EXPECT_EQ(C->Layer, 4);
  EXPECT_EQ(C->LayerGroup, 5);
  EXPECT_EQ(C->SaveToBytes(), Stream);
  EXPECT_EQ(C->ExtentX(), 2000);
  // Visibility and the change handler belong to the one object on screen and are not cloned;
  // otherwise a copy would notify the original's owner.
  EXPECT_FALSE(C->Control.Visible);
  EXPECT_FALSE(C->OnObjectChange);

  // Changes the original after cloning. Were the content shared, the copy would now save {9, 9,
  // 9}.
  Obj.SetObject(1, {9, 9, 9});
  Obj.Move({5, 5});
  EXPECT_EQ(C->SaveToBytes(), Stream);
  EXPECT_EQ(C->Pos, (TFPoint{10, 40}));

  // Assign brings back content and position but leaves the target's own control and handler,
  // although those of the source are hidden and empty.
  Obj.Assign(*C);
  EXPECT_EQ(Obj.SaveToBytes(), Stream);
  EXPECT_EQ(Obj.Pos, (TFPoint{10, 40}));
  EXPECT_TRUE(Obj.Control.Visible);
  EXPECT_TRUE(Obj.OnObjectChange);
}

TEST(MvkObj, EditingIsRefusedWithAMessageAndChangesAreForwarded) {
  TMvkObj Obj({0, 0}, 0, 0, 0);
  QString Message;
  EXPECT_FALSE(Obj.OpenForEditing(Message));
  EXPECT_EQ(Message, Utf8("このプラットフォームではOLEオブジェクトを編集できません"));
  TMvkData* Sender = nullptr;
  Obj.ObjectChanged();  // no handler: nothing happens
  Obj.OnObjectChange = [&](TMvkData* S) { Sender = S; };
  Obj.ObjectChanged();
  // The handler gets the address of the object that changed, so one handler can serve several
  // objects.
  EXPECT_EQ(Sender, &Obj);
}
