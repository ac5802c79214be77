// A drawing that another program cuts short, extends, rewrites or removes
// while it is read from its mapping: the read is refused with its message
// and the process lives on, at every moment the change may come. The change
// is made from the reader's own gauge reports, so each moment is the same on
// every run; one case makes it from another thread as another program would.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "DxfTestSupport.h"
#include "NativeTestDocs.h"
#include "files/MvkDxfReader.h"
#include "files/MvkNativeFormat.h"
#include "platform/MappedFile.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Large enough for many gauge reports, small enough for many reads.
constexpr std::size_t LargeBytes = 2 << 20;

std::string LargeDxf() {
  TDxfPairs Entities;
  std::size_t Bytes = 0;
  for (int i = 0; Bytes < LargeBytes; ++i) {
    const std::string X = std::to_string(i % 1000) + ".25", Y = std::to_string(i / 1000) + ".5";
    Entities.insert(Entities.end(), {{0, "LINE"}, {8, "0"}, {10, X}, {20, Y}, {11, Y}, {21, X}});
    Bytes += 48 + 2 * (X.size() + Y.size());
  }
  return DxfFile({}, Entities);
}

std::string LargeNative() {
  auto Doc = EveryKindDoc();
  const int Count = static_cast<int>(LargeBytes / LineRecordSize / 2);
  for (int i = 0; i < Count; ++i) {
    const float X = static_cast<float>(i % 1000), Y = static_cast<float>(i / 1000);
    Put(*Doc, lkLines, 0, i % 16, Line({X, Y}, {Y, X}));
    if (i % 4 == 0) Put(*Doc, lkTexts, 0, 0, Label("text " + std::to_string(i), {X, Y}));
  }
  const std::vector<uint8_t> Bytes = WriteBytes(*Doc);
  return std::string(Bytes.begin(), Bytes.end());
}

void Write(const QString& Name, const std::string& Text) {
  QFile F(Name);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(F.write(Text.data(), static_cast<qint64>(Text.size())), static_cast<qint64>(Text.size()));
}

// What another program does to the file.
struct TChange {
  const char* Name;
  std::function<void(const QString& File, const std::string& Text)> Apply;
};

const TChange Changes[] = {
    {"cut to half", [](const QString& F, const std::string& T) { QFile(F).resize(static_cast<qint64>(T.size() / 2)); }},
    {"cut to nothing", [](const QString& F, const std::string&) { QFile(F).resize(0); }},
    {"grown", [](const QString& F, const std::string& T) { QFile(F).resize(static_cast<qint64>(T.size()) + 100); }},
    {"removed", [](const QString& F, const std::string&) { QFile::remove(F); }},
    {"replaced", [](const QString& F, const std::string& T) {
       QFile::remove(F);
       Write(F, T);
     }},
};

// The gauge reports at which the change is made: the first, one in the
// middle, the last but one.
std::vector<int> Moments(int Reports) { return {1, Reports / 2, std::max(1, Reports - 1)}; }

// A reader run on the file: its result, whether it was the refusal of a
// changed file, and a gauge to hook.
struct TRun {
  int Result = 0;
  QString Message;
};

using TReader = std::function<TRun(const QString& File, std::function<void()> OnReport)>;

TRun ReadNative(const QString& Name, std::function<void()> OnReport) {
  QFile F(Name);
  EXPECT_TRUE(F.open(QIODevice::ReadOnly));
  auto Doc = NewDoc();
  TNativeReadContext Ctx;
  Ctx.OnGaugeProgress = [&](int32_t) { OnReport(); };
  TRun Run;
  Run.Result = ReadNativeDrawing(F, *Doc, NativeModeOpen, Ctx);
  Run.Message = Ctx.ErrorText;
  return Run;
}

TRun ReadDxf(const QString& Name, std::function<void()> OnReport) {
  auto Doc = DxfTestDoc(100);
  TDxfReadContext Ctx;
  Ctx.Quiet = true;
  Ctx.OnGaugeProgress = [&](int32_t) { OnReport(); };
  TRun Run;
  Run.Result = ReadDxfFile(Name, *Doc, Ctx);
  Run.Message = Ctx.Message;
  return Run;
}

struct TFormat {
  const char* Name;
  std::string (*Make)();
  TReader Read;
  int Refused;
};

const TFormat Formats[] = {{"mvk", LargeNative, ReadNative, NativeReadChanged},
                           {"dxf", LargeDxf, ReadDxf, drChanged}};

// Runs Test on each format's large file, named Name, with its bytes Text.
void ForEachFormat(const std::function<void(const TFormat&, const std::string& Text, const QString& Name)>& Test) {
  mvk::TScopedScriptedUi Ui;
  for (const TFormat& Format : Formats) {
    QTemporaryDir Dir;
    Test(Format, Format.Make(), Dir.filePath(QStringLiteral("large.") + QLatin1String(Format.Name)));
  }
}

TEST(ChangedWhileRead, EveryChangeAtEveryMomentIsRefused) {
  ForEachFormat([](const TFormat& Format, const std::string& Text, const QString& Name) {
    Write(Name, Text);
    int Reports = 0;
    const TRun Whole = Format.Read(Name, [&] { ++Reports; });
    ASSERT_EQ(Whole.Result, 0) << Format.Name;
    ASSERT_GE(Reports, 3) << Format.Name;
    for (const TChange& Change : Changes) {
      for (const int Moment : Moments(Reports)) {
        Write(Name, Text);
        int Seen = 0;
        const TRun Run = Format.Read(Name, [&] {
          if (++Seen == Moment) Change.Apply(Name, Text);
        });
        EXPECT_EQ(Run.Result, Format.Refused) << Format.Name << ", " << Change.Name << " at report " << Moment;
        EXPECT_EQ(Run.Message, QString::fromUtf8(mvk::FileChangedWhileReadText)) << Format.Name << ", " << Change.Name;
      }
    }
  });
}

// Another thread cuts the file at moments the reader does not choose: each
// read is either whole (the cut came after it) or refused.
TEST(ChangedWhileRead, ACutFromAnotherThreadIsRefusedOrComesTooLate) {
  ForEachFormat([](const TFormat& Format, const std::string& Text, const QString& Name) {
    for (const int DelayMs : {0, 5, 20, 60}) {
      Write(Name, Text);
      std::atomic<bool> Started{false};
      std::thread Cutter([&] {
        while (!Started.load()) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(DelayMs));
        QFile(Name).resize(static_cast<qint64>(Text.size() / 3));
      });
      const TRun Run = Format.Read(Name, [&] { Started.store(true); });
      Started.store(true);
      Cutter.join();
      EXPECT_TRUE(Run.Result == 0 || Run.Result == Format.Refused) << Format.Name << " " << DelayMs << ": " << Run.Result;
    }
  });
}

}  // namespace
