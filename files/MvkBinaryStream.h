#pragma once
// Little-endian field-by-field access to the binary drawing formats.
//
// The reader works over bytes already in memory and never trusts a count or
// a length taken from them: every read first checks what remains, and the
// first read that does not fit sets a sticky error, after which every read
// gives zero and moves nothing. A caller can therefore read a whole record
// and test Failed() once, and a hostile count is caught by Fits() before
// anything is allocated for it.
//
// The writer puts fields into a byte vector, into a device through a buffer,
// or only counts them, so that the exact size of a file can be known before
// it is written by running the same code that writes it.

#include <QIODevice>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TMvkBinaryReader {
 public:
  explicit TMvkBinaryReader(std::span<const uint8_t> Bytes) : Data(Bytes) {}

  std::size_t Pos() const { return At; }
  std::size_t Size() const { return Data.size(); }
  std::size_t Remaining() const { return Data.size() - At; }
  bool Failed() const { return Error; }
  // Marks the data as damaged: every later read fails.
  void Fail();

  // True when N more bytes are there; otherwise the error is set.
  bool Need(std::size_t N);
  // True when Count records of Each bytes can still be there (a negative
  // count never fits); otherwise the error is set. No overflow whatever the
  // values.
  bool Fits(int64_t Count, std::size_t Each);

  uint8_t U8();
  uint16_t U16();
  int16_t I16();
  uint32_t U32();
  int32_t I32();
  float F32();
  double F64();
  void Skip(std::size_t N);
  // N bytes as they stand.
  std::string Chars(std::size_t N);
  // A name field of N bytes: the text up to its first zero byte.
  std::string NameField(std::size_t N);
  // The unread bytes, for a nested reader that reports what it used.
  std::span<const uint8_t> Rest() const { return Data.subspan(At); }

 private:
  std::span<const uint8_t> Data;
  std::size_t At = 0;
  bool Error = false;

  // The next N bytes, or null (error set) when they are not all there.
  const uint8_t* Take(std::size_t N);
};

class TMvkBinaryWriter {
 public:
  // Only counts what would be written.
  TMvkBinaryWriter();
  // Appends to Buffer, in pieces: Buffer holds everything written once the
  // writer has been flushed or destroyed.
  explicit TMvkBinaryWriter(std::vector<uint8_t>& Buffer);
  // Writes to Device through a buffer; Flush() at the end.
  explicit TMvkBinaryWriter(QIODevice& Device);
  ~TMvkBinaryWriter();

  TMvkBinaryWriter(const TMvkBinaryWriter&) = delete;
  TMvkBinaryWriter& operator=(const TMvkBinaryWriter&) = delete;

  void U8(uint8_t V);
  void U16(uint16_t V);
  void I16(int16_t V);
  void U32(uint32_t V);
  void I32(int32_t V);
  void F32(float V);
  void F64(double V);
  void Raw(std::span<const uint8_t> Bytes);
  void Raw(std::string_view Bytes);
  // N copies of Byte (reserved areas, fillers).
  void Fill(std::size_t N, uint8_t Byte = 0);
  // Text in a field of N bytes: cut to MaxBytes (never inside a double-byte
  // character), without a zero byte of its own (FieldText's rule of this
  // program's own files) and padded with zero bytes.
  void NameField(const std::string& Text, std::size_t N, std::size_t MaxBytes);

  // Bytes written (or counted) so far.
  uint64_t Written() const { return Count; }
  // Hands buffered bytes to the device; false once the device refused any.
  bool Flush();
  bool Failed() const { return Error; }

 private:
  static constexpr std::size_t FlushSize = 1u << 18;
  // Most files written are small (environment and setting files, pieces
  // of a drawing): the buffer starts at this and doubles up to FlushSize
  // as it fills, so a small file costs no quarter-megabyte buffer.
  static constexpr std::size_t FirstSize = 1u << 12;

  QIODevice* Device = nullptr;
  std::vector<uint8_t>* Target = nullptr;
  std::vector<uint8_t> Own;  // the buffer, of at most FlushSize bytes but for Fill
  std::size_t OwnUsed = 0;
  bool CountOnly = false;
  uint64_t Count = 0;
  bool Error = false;

  // Room for N bytes at the end of the buffer; null when only counting.
  // Fields are written one by one, so the common case stays inline.
  uint8_t* Grow(std::size_t N) {
    if (N <= Own.size() - OwnUsed) {
      Count += N;
      uint8_t* P = Own.data() + OwnUsed;
      OwnUsed += N;
      return P;
    }
    return GrowSlow(N);
  }
  uint8_t* GrowSlow(std::size_t N);
  // Hands Bytes to the device or the target buffer.
  void Emit(const uint8_t* Bytes, std::size_t N);
};
