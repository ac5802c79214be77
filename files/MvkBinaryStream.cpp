/*
 * Reads and writes fields in little-endian order one byte at a time, so neither the host's byte
 * order nor alignment matters. Reads go through Take, which checks the remaining length; after one
 * failure, later reads return zero or empty text. Written fields get their room from Grow, and
 * Flush passes the filled buffer through Emit to the vector or device. In counting mode only Count
 * moves.
 */
#include "files/MvkBinaryStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "files/MvkFieldText.h"

namespace {

uint32_t LoadLe(const uint8_t* P, int Bytes) {
  uint32_t V = 0;
  // Starts at the highest byte: 34 12 in hex becomes 0x12, then 0x1234. The result holds at most
  // four bytes.
  for (int i = Bytes - 1; i >= 0; --i) V = (V << 8) | P[i];
  return V;
}

void StoreLe(uint8_t* P, uint64_t V, int Bytes) {
  for (int i = 0; i < Bytes; ++i) {
    P[i] = static_cast<uint8_t>(V & 0xFF);
    V >>= 8;
  }
}

}  // namespace

// ---------------------------------------------------------------- reader

void TMvkBinaryReader::Fail() {
  Error = true;
  // Moving to the end makes Remaining zero and Rest empty, so a nested reader gets nothing either.
  At = Data.size();
}

bool TMvkBinaryReader::Need(std::size_t N) {
  if (Error) return false;
  if (Remaining() < N) {
    Fail();
    return false;
  }
  return true;
}

bool TMvkBinaryReader::Fits(int64_t Count, std::size_t Each) {
  if (Error) return false;
  if (Count < 0) {
    Fail();
    return false;
  }
  if (Each == 0 || Count == 0) return true;
  // Dividing avoids a product that could overflow. With 100 bytes left and 12 per record, 8
  // records fit and 9 set the error. Nothing is consumed.
  if (static_cast<uint64_t>(Count) > Remaining() / Each) {
    Fail();
    return false;
  }
  return true;
}

const uint8_t* TMvkBinaryReader::Take(std::size_t N) {
  if (!Need(N)) return nullptr;
  // Points into the caller's bytes, which must outlive the reader.
  const uint8_t* P = Data.data() + At;
  At += N;
  return P;
}

uint8_t TMvkBinaryReader::U8() {
  const uint8_t* P = Take(1);
  return P ? *P : 0;
}

uint16_t TMvkBinaryReader::U16() {
  const uint8_t* P = Take(2);
  return P ? static_cast<uint16_t>(LoadLe(P, 2)) : 0;
}

int16_t TMvkBinaryReader::I16() { return static_cast<int16_t>(U16()); }

uint32_t TMvkBinaryReader::U32() {
  const uint8_t* P = Take(4);
  return P ? LoadLe(P, 4) : 0;
}

int32_t TMvkBinaryReader::I32() { return static_cast<int32_t>(U32()); }

float TMvkBinaryReader::F32() { return std::bit_cast<float>(U32()); }

double TMvkBinaryReader::F64() {
  const uint8_t* P = Take(8);
  if (!P) return 0.0;
  // LoadLe yields 32 bits, so the value is joined from two halves, the low one first.
  const uint64_t V = LoadLe(P, 4) | (static_cast<uint64_t>(LoadLe(P + 4, 4)) << 32);
  return std::bit_cast<double>(V);
}

void TMvkBinaryReader::Skip(std::size_t N) { Take(N); }

std::string TMvkBinaryReader::Chars(std::size_t N) {
  const uint8_t* P = Take(N);
  return P ? std::string(reinterpret_cast<const char*>(P), N) : std::string();
}

std::string TMvkBinaryReader::NameField(std::size_t N) {
  const uint8_t* P = Take(N);
  if (!P) return {};
  // All N bytes are consumed whatever the text length: 41 42 00 43 in hex gives "AB" and moves on
  // by four. Without a zero byte the whole field is text.
  const void* Zero = std::memchr(P, 0, N);
  const std::size_t Len =
      Zero ? static_cast<std::size_t>(static_cast<const uint8_t*>(Zero) - P) : N;
  return std::string(reinterpret_cast<const char*>(P), Len);
}

// ---------------------------------------------------------------- writer

TMvkBinaryWriter::TMvkBinaryWriter() : CountOnly(true) {}

TMvkBinaryWriter::TMvkBinaryWriter(std::vector<uint8_t>& Buffer) : Target(&Buffer), Own(FirstSize) {}

TMvkBinaryWriter::TMvkBinaryWriter(QIODevice& Device) : Device(&Device), Own(FirstSize) {}

// The result of this last flush is lost, so a caller writing to a device must call Flush itself to
// learn of a failure.
TMvkBinaryWriter::~TMvkBinaryWriter() { Flush(); }

uint8_t* TMvkBinaryWriter::GrowSlow(std::size_t N) {
  // Counted before the mode test: a counting writer has an empty buffer, so its fields all come
  // through here.
  Count += N;
  if (CountOnly) return nullptr;
  if (OwnUsed + N <= FlushSize) {
    // Doubles up to the limit: 4096 bytes with 4090 used and 8 wanted becomes 8192. Resizing may
    // move the buffer, so the pointer is taken afterwards and holds only until the next Grow.
    Own.resize(std::min(FlushSize, std::max(Own.size() * 2, OwnUsed + N)));
    uint8_t* P = Own.data() + OwnUsed;
    OwnUsed += N;
    return P;
  }
  Flush();
  if (N > Own.size()) Own.resize(N);  // only Fill asks for more than the buffer
  OwnUsed = N;
  return Own.data();
}

void TMvkBinaryWriter::Emit(const uint8_t* Bytes, std::size_t N) {
  if (Target) {
    Target->insert(Target->end(), Bytes, Bytes + N);
    return;
  }
  const auto Size = static_cast<qint64>(N);
  // A short write counts as a failure. After the first one nothing more reaches the device, so no
  // later piece can follow a gap.
  if (!Error && Device->write(reinterpret_cast<const char*>(Bytes), Size) != Size) Error = true;
}

bool TMvkBinaryWriter::Flush() {
  if (OwnUsed != 0) Emit(Own.data(), OwnUsed);
  OwnUsed = 0;
  return !Error;
}

void TMvkBinaryWriter::U8(uint8_t V) {
  if (uint8_t* P = Grow(1)) *P = V;
}

void TMvkBinaryWriter::U16(uint16_t V) {
  if (uint8_t* P = Grow(2)) StoreLe(P, V, 2);
}

void TMvkBinaryWriter::I16(int16_t V) { U16(static_cast<uint16_t>(V)); }

void TMvkBinaryWriter::U32(uint32_t V) {
  if (uint8_t* P = Grow(4)) StoreLe(P, V, 4);
}

void TMvkBinaryWriter::I32(int32_t V) { U32(static_cast<uint32_t>(V)); }

void TMvkBinaryWriter::F32(float V) { U32(std::bit_cast<uint32_t>(V)); }

void TMvkBinaryWriter::F64(double V) {
  if (uint8_t* P = Grow(8)) StoreLe(P, std::bit_cast<uint64_t>(V), 8);
}

void TMvkBinaryWriter::Raw(std::span<const uint8_t> Bytes) {
  if (Bytes.empty()) return;
  // A counting writer has neither target nor device, so it must take the Grow path whatever the
  // size.
  if (!CountOnly && Bytes.size() > FlushSize) {
    // A large piece (an OLE object) goes out as it is.
    Flush();
    // Earlier fields were flushed first to keep the order. Grow is bypassed here, so the bytes are
    // counted by hand.
    Count += Bytes.size();
    Emit(Bytes.data(), Bytes.size());
    return;
  }
  if (uint8_t* P = Grow(Bytes.size())) std::memcpy(P, Bytes.data(), Bytes.size());
}

void TMvkBinaryWriter::Raw(std::string_view Bytes) {
  Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size()));
}

void TMvkBinaryWriter::Fill(std::size_t N, uint8_t Byte) {
  if (N == 0) return;
  if (uint8_t* P = Grow(N)) std::memset(P, Byte, N);
}

void TMvkBinaryWriter::NameField(const std::string& Text, std::size_t N, std::size_t MaxBytes) {
  const std::string Cut = FieldValue(TTextField::NativeField, Text, MaxBytes);
  // MaxBytes limits the text and N the field, so the subtraction below cannot go negative. Five
  // bytes of text in a field of 16 are followed by 11 zero bytes.
  const std::size_t Len = std::min(Cut.size(), N);
  Raw(std::string_view(Cut.data(), Len));
  Fill(N - Len);
}
