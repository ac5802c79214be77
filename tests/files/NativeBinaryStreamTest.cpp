// The little-endian field reader and writer under the binary formats.

#include <gtest/gtest.h>

#include <QBuffer>
#include <cstdint>
#include <limits>

#include "files/MvkBinaryStream.h"
#include "platform/Cp932.h"

namespace {

// Writes fields with TMvkBinaryWriter and reads them with TMvkBinaryReader, in the same order and
// with the same widths, since the bytes carry no type marks. The tests also cover how a reader
// stays failed after a short read or an impossible count, how names are cut and padded, and how a
// writer behaves over a buffer, over a device or merely counting.
TEST(NativeBinaryStream, WritesAndReadsLittleEndianFields) {
  std::vector<uint8_t> Bytes;
  {
    // No Flush is called, so Bytes is looked at only once the scope has ended the writer.
    TMvkBinaryWriter Out(Bytes);
    Out.U8(0xAB);
    Out.I16(-2);
    Out.U32(0x01020304);
    Out.F32(1.5f);
    Out.F64(-0.25);
    Out.NameField("abc", 5, 5);
  }
  const std::vector<uint8_t> Expected = {0xAB, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x00,
                                         0x00, 0xC0, 0x3F, 0,    0,    0,    0,    0,
                                         0,    0xD0, 0xBF, 'a',  'b',  'c',  0,    0};
  EXPECT_EQ(Bytes, Expected);
  TMvkBinaryReader In(Bytes);
  EXPECT_EQ(In.U8(), 0xAB);
  EXPECT_EQ(In.I16(), -2);
  EXPECT_EQ(In.U32(), 0x01020304u);
  EXPECT_EQ(In.F32(), 1.5f);
  EXPECT_EQ(In.F64(), -0.25);
  EXPECT_EQ(In.NameField(5), "abc");
  EXPECT_EQ(In.Remaining(), 0u);
  EXPECT_FALSE(In.Failed());
}

// The first read that does not fit fails for good: every later read gives
// zero, even one that would fit in what was left.
TEST(NativeBinaryStream, AShortReadIsStickyAndReadsNothing) {
  const std::vector<uint8_t> Bytes = {1, 2, 3};
  TMvkBinaryReader In(Bytes);
  EXPECT_EQ(In.U16(), 0x0201);
  // One byte is left and four are needed.
  EXPECT_EQ(In.U32(), 0u);
  EXPECT_TRUE(In.Failed());
  EXPECT_EQ(In.U8(), 0);
  EXPECT_EQ(In.Chars(0), "");
  // The third byte was not consumed, yet nothing counts as remaining after a failure.
  EXPECT_EQ(In.Remaining(), 0u);
}

TEST(NativeBinaryStream, FitsRejectsCountsThatCannotBeThere) {
  const std::vector<uint8_t> Bytes(100);
  // 10 x 10 fills the 100 bytes exactly. The two largest cases would overflow or turn negative in
  // a plain signed product, so the check must not depend on one.
  const struct {
    int64_t Count;
    std::size_t Each;
    bool Fits;
  } Cases[] = {{10, 10, true},
               {11, 10, false},
               {0, 1000, true},
               {-1, 1, false},
               {std::numeric_limits<int64_t>::max(), 2, false},
               {1, std::numeric_limits<std::size_t>::max(), false}};
  for (const auto& C : Cases) {
    // Each case needs its own reader because a rejected count leaves it failed.
    TMvkBinaryReader In(Bytes);
    EXPECT_EQ(In.Fits(C.Count, C.Each), C.Fits) << C.Count << " x " << C.Each;
    EXPECT_EQ(In.Failed(), !C.Fits);
  }
}

TEST(NativeBinaryStream, NameFieldsCutWholeCharactersAndStopAtZero) {
  std::vector<uint8_t> Bytes;
  {
    TMvkBinaryWriter Out(Bytes);
    // "図面" is four bytes; cut to three it keeps only the first character.
    Out.NameField(mvk::Utf8ToCp932("図面"), 4, 3);
    // Eight characters fill the field with no closing zero, so reading must also stop at the
    // width.
    Out.NameField("12345678", 8, 8);
  }
  ASSERT_EQ(Bytes.size(), 12u);
  TMvkBinaryReader In(Bytes);
  EXPECT_EQ(In.NameField(4), mvk::Utf8ToCp932("図"));
  EXPECT_EQ(In.NameField(8), "12345678");
}

TEST(NativeBinaryStream, CountingAndDeviceWritersAgreeWithTheBuffer) {
  auto WriteAll = [](TMvkBinaryWriter& Out) {
    for (int i = 0; i < 100000; ++i) Out.I32(i);
    Out.Fill(7, 0x63);
  };
  std::vector<uint8_t> Bytes;
  {
    TMvkBinaryWriter Out(Bytes);
    WriteAll(Out);
  }
  // Without a target the writer only counts: 100000 x 4 + 7 = 400007 bytes.
  TMvkBinaryWriter Counter;
  WriteAll(Counter);
  EXPECT_EQ(Counter.Written(), Bytes.size());
  QBuffer Device;
  Device.open(QIODevice::WriteOnly);
  TMvkBinaryWriter Out(Device);
  WriteAll(Out);
  // The device's data is complete only after the flush.
  ASSERT_TRUE(Out.Flush());
  EXPECT_EQ(Device.data(), QByteArray(reinterpret_cast<const char*>(Bytes.data()),
                                      static_cast<qsizetype>(Bytes.size())));
}

TEST(NativeBinaryStream, ADeviceThatRefusesBytesFailsTheFlush) {
  QBuffer Device;
  Device.open(QIODevice::ReadOnly);
  TMvkBinaryWriter Out(Device);
  Out.U32(1);
  // The refusal of a device opened for reading is checked at the flush, not at the field write.
  EXPECT_FALSE(Out.Flush());
  EXPECT_TRUE(Out.Failed());
}

}  // namespace
