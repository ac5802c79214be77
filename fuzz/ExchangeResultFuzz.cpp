// libFuzzer target: any bytes as the result an outside program leaves in
// the exchange file of an external transform. The reading either refuses
// the file whole, with a message and no operation, or gives operations
// whose numbers are finite and in range and whose context names a group,
// layer and text kind that exist. Nothing may crash, leak, hang or
// allocate without bound.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "macros/ExchangeParse.h"

namespace {

bool InRange(const TExchangeContext& C) {
  return C.Group >= 0 && C.Group <= 15 && C.Layer >= 0 && C.Layer <= 15 && C.TextKind >= 1 && C.TextKind <= 10;
}

void Check(const TExchangeResult& Result) {
  for (const TExchangeOp& Op : Result.Ops) {
    if (!InRange(Op.Context()) || Op.Count > 7 || Op.At + Op.Count > Result.Numbers.size() ||
        Op.TextAt + Op.TextSize > static_cast<std::size_t>(Result.Texts.size()))
      std::abort();
    for (int i = 0; i < Op.Count; ++i) {
      const double V = Result.Number(Op, i);
      if (!std::isfinite(V)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  TExchangeResult Result;
  QString Error;
  if (ParseExchangeResult(Bytes, TExchangeContext{}, Result, Error)) {
    Check(Result);
  } else if (!Result.Ops.empty() || Error.isEmpty()) {
    std::abort();
  }
  return 0;
}
