#pragma once
// The digitizer's records: the received bytes are cut into records at the
// terminator and read as status answers, pen-up records and coordinates. The
// first reading fixes the origin, the second the direction of the x axis, and
// every later one becomes a point offset (paper millimetres) from the origin
// in the frame those two readings set.
//
// The record buffer holds at most MaxRecordBytes: a longer record (line noise,
// a wrong terminator) is dropped whole and counted, and reading goes on with
// the next terminator.

#include <array>
#include <cstdint>
#include <string>

#include "core/MvkTypes.h"
#include "digitizer/DigitizerDef.h"

// What the records lead to.
class TDigitizerSink {
 public:
  virtual ~TDigitizerSink() = default;
  virtual void Send(const std::string& Command) = 0;
  // A coordinate record that does not read (its text, CP932).
  virtual void RecordRefused(const std::string& Record) = 0;
  virtual void OriginRead() = 0;
  virtual void AxisRead() = 0;
  // A point reading as an offset from the origin's drawing position.
  virtual void PointRead(TDPoint Offset) = 0;
  // The device's pen-up record.
  virtual void PenUp() = 0;
};

// Where the bytes come from: false when none is waiting.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual bool Next(uint8_t& Byte) = 0;
};

class TDigitizerInput {
 public:
  static constexpr std::size_t MaxRecordBytes = 255;

  explicit TDigitizerInput(TDigitizerSink& Sink) : Sink(Sink) {}

  TDigitizerDef Def;
  // 0 the next reading is the origin, 1 the x axis, 2 and more points.
  int Counter = 0;

  // The port opened: nothing half-read is kept.
  void ClearBuffer() { Buffer.clear(); Overlong = false; }
  // The set-up ended: calibration starts; the first status request when the
  // device is polled.
  void StartReading();
  // Reads what Source has waiting; stops early after a pen-up record or a
  // refused coordinate (the rest waits for the next call).
  void Receive(TByteSource& Source);

  // "１点戻る": the last point reading no longer counts.
  void TakeBack() { if (Counter > 2) --Counter; }

  int DroppedRecords() const { return Dropped; }
  double AxisAngle() const { return Axis; }

 private:
  // True when reading is to stop.
  bool RecordEnded();
  bool StatusAnswer();
  bool Coordinates();
  bool ParseValue(double& Value);
  void ReadingDone();
  void Append(uint8_t Byte);
  void SendIf(const std::string& Command) { if (!Command.empty()) Sink.Send(Command); }
  std::array<double, 2>& Slot() { return Readings[static_cast<std::size_t>(Counter < 2 ? Counter : 2)]; }

  TDigitizerSink& Sink;
  std::string Buffer;
  bool Overlong = false;
  int Dropped = 0;
  int Phase = 0;
  bool StatusAccepted = true;
  std::array<std::array<double, 2>, 3> Readings{};
  double Axis = 0;
};

// The direction angle, in [0, 2pi), of reading Q seen from reading P: 0 along
// growing second coordinate, pi/2 along growing first coordinate.
double ReadingAngle(const std::array<double, 2>& P, const std::array<double, 2>& Q);
