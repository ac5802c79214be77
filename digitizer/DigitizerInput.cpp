#include "digitizer/DigitizerInput.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/NumberText.h"

namespace {

bool IsLeadByte(uint8_t C) { return (C >= 0x81 && C <= 0x9F) || (C >= 0xE0 && C <= 0xFC); }

std::string TrimBlanks(const std::string& S) {
  std::size_t B = 0;
  std::size_t E = S.size();
  while (B < E && S[B] == ' ') ++B;
  while (E > B && S[E - 1] == ' ') --E;
  return S.substr(B, E - B);
}

bool ToNumber(const std::string& Text, double& Value) {
  const std::optional<double> V = mvk::ParseNumber(Text);
  if (!V) return false;
  Value = *V;
  return true;
}

bool ToInteger(const std::string& Text, long& Value) {
  const std::string T = TrimBlanks(Text);
  if (T.empty()) return false;
  char* End = nullptr;
  Value = std::strtol(T.c_str(), &End, 10);
  return End == T.c_str() + T.size();
}

}  // namespace

double ReadingAngle(const std::array<double, 2>& P, const std::array<double, 2>& Q) {
  double A = std::atan2(Q[0] - P[0], Q[1] - P[1]);
  if (A < 0) A += 2 * std::numbers::pi;
  return A;
}

void TDigitizerInput::StartReading() {
  Counter = 0;
  Phase = 0;
  ClearBuffer();
  StatusAccepted = true;
  if (!Def.Stat.empty()) {
    StatusAccepted = false;
    Sink.Send(Def.Stat);
  }
}

void TDigitizerInput::Receive(TByteSource& Source) {
  uint8_t C = 0;
  while (Source.Next(C)) {
    if (IsLeadByte(C)) {
      Append(C);
      uint8_t Trail = 0;
      if (Source.Next(Trail)) Append(Trail);
      continue;
    }
    if (Def.Term.size() == 1 && C == static_cast<uint8_t>(Def.Term[0]) && (!Buffer.empty() || Overlong)) {
      if (Overlong) {
        ++Dropped;
        ClearBuffer();
        continue;
      }
      if (RecordEnded()) return;
      continue;
    }
    if (C > 31) Append(C);
  }
}

void TDigitizerInput::Append(uint8_t Byte) {
  if (Overlong) return;
  if (Buffer.size() >= MaxRecordBytes) {
    Buffer.clear();
    Overlong = true;
    return;
  }
  Buffer.push_back(static_cast<char>(Byte));
}

bool TDigitizerInput::RecordEnded() {
  if (!Def.Stat.empty() && !StatusAccepted) return StatusAnswer();
  if (!Def.Penu.empty() && Buffer == Def.Penu) {
    Buffer.clear();
    Sink.PenUp();
    SendIf(Def.Ctrl);
    return true;
  }
  return Coordinates();
}

bool TDigitizerInput::StatusAnswer() {
  long N = 0;
  const bool IsNumber = ToInteger(Buffer, N);
  Buffer.clear();
  // An answer that is no number is asked for again, as a "not ready" one.
  if (IsNumber && (N & Def.Stck) != 0) {
    StatusAccepted = true;
    SendIf(Def.Getd);
  } else {
    SendIf(Def.Stat);
  }
  return false;
}

bool TDigitizerInput::Coordinates() {
  double First = 0;
  double Second = 0;
  if (Def.Mode == 1) {
    if (!ParseValue(First)) return true;
    if (!Def.Ecod.empty()) {
      if (const auto At = Buffer.find(Def.Ecod); At != std::string::npos) Buffer.erase(0, At + Def.Ecod.size());
    }
    if (!ParseValue(Second)) return true;
    Slot() = {First * Def.Unit, Second * Def.Unit};
    ReadingDone();
  } else if (Phase == 0) {
    if (!ParseValue(First)) return true;
    Phase = 1;
    Slot()[0] = First * Def.Unit;
    Buffer.clear();
  } else {
    Phase = 0;
    if (!ParseValue(Second)) return true;
    Slot()[1] = Second * Def.Unit;
    ReadingDone();
  }
  SendIf(Def.Ctrl);
  return false;
}

bool TDigitizerInput::ParseValue(double& Value) {
  std::size_t P = 0;
  if (!Def.Ecod.empty()) {
    if (const auto At = Buffer.find(Def.Ecod); At != std::string::npos) P = At + 1;
  }
  const long Start = Def.Damy < 1 ? 1 : Def.Damy;
  const long Count = P > 0 ? static_cast<long>(P) - Start : 12;
  std::string Text;
  if (Count > 0 && static_cast<std::size_t>(Start - 1) < Buffer.size()) {
    Text = Buffer.substr(static_cast<std::size_t>(Start - 1), static_cast<std::size_t>(Count));
  }
  if (ToNumber(Text, Value)) return true;
  Sink.RecordRefused(Buffer);
  Buffer.clear();
  return false;
}

void TDigitizerInput::ReadingDone() {
  if (Counter == 0) {
    Sink.OriginRead();
  } else if (Counter == 1) {
    Axis = ReadingAngle(Readings[0], Readings[1]);
    Sink.AxisRead();
  } else {
    const double D = std::hypot(Readings[2][0] - Readings[0][0], Readings[2][1] - Readings[0][1]);
    const double Phi = Axis - ReadingAngle(Readings[0], Readings[2]);
    Sink.PointRead(TDPoint{D * std::cos(Phi), D * std::sin(Phi)});
  }
  Buffer.clear();
  ++Counter;
  if (!Def.Stat.empty()) StatusAccepted = false;
  SendIf(Def.Rset);
}
