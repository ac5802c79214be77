// The digitizer's records: cutting at the terminator, coordinates, status
// polling, pen up, and the frame the first two readings set.

#include <gtest/gtest.h>

#include "digitizer/DigitizerInput.h"

namespace {

class RecordingSink : public TDigitizerSink {
 public:
  std::vector<std::string> Sent;
  std::vector<std::string> Refused;
  std::vector<TDPoint> Points;
  int Origins = 0;
  int Axes = 0;
  int PenUps = 0;
  void Send(const std::string& C) override { Sent.push_back(C); }
  void RecordRefused(const std::string& R) override { Refused.push_back(R); }
  void OriginRead() override { ++Origins; }
  void AxisRead() override { ++Axes; }
  void PointRead(TDPoint Offset) override { Points.push_back(Offset); }
  void PenUp() override { ++PenUps; }
};

class TextBytes : public TByteSource {
 public:
  explicit TextBytes(std::string S) : Text(std::move(S)) {}
  bool Next(uint8_t& B) override {
    if (At >= Text.size()) return false;
    B = static_cast<uint8_t>(Text[At++]);
    return true;
  }
  std::string Rest() const { return Text.substr(At); }

 private:
  std::string Text;
  std::size_t At = 0;
};

class DigitizerInputTest : public ::testing::Test {
 protected:
  DigitizerInputTest() {
    Input.Def.Mode = 1;
    Input.Def.Damy = 1;
    Input.Def.Ecod = ",";
    Input.Def.Term = "\r";
    Input.Def.Unit = 0.1;
  }
  void Feed(const std::string& S) {
    TextBytes B(S);
    Input.Receive(B);
  }
  RecordingSink Sink;
  TDigitizerInput Input{Sink};
};

TEST_F(DigitizerInputTest, PointsLandInTheFrameOfTheFirstTwoReadings) {
  const struct {
    const char* Axis;
    const char* Point;
    TDPoint Offset;
  } kCases[] = {
    {"2000,1000", "1000,1500", {0, 50}},   // x axis along the device's x: y stays y
    {"2000,1000", "1500,1000", {50, 0}},
    {"1000,2000", "1000,1500", {50, 0}},   // x axis along the device's y
    {"1000,2000", "1500,1000", {0, -50}},
    {"0,0", "1000,1300", {0, 0}},          // x axis towards the device's -x, -y: checked below
  };
  for (const auto& C : kCases) {
    RecordingSink S;
    TDigitizerInput In{S};
    In.Def = Input.Def;
    TextBytes B(std::string("1000,1000\r") + C.Axis + "\r" + C.Point + "\r");
    In.Receive(B);
    ASSERT_EQ(S.Points.size(), 1u) << C.Point;
    if (std::string(C.Axis) == "0,0") {
      // The axis runs at 225 degrees of the device frame; the point lies
      // 30 mm along the device's y: turned into the frame it keeps its length.
      EXPECT_NEAR(std::hypot(S.Points[0].X, S.Points[0].Y), 30, 1e-9);
      EXPECT_NEAR(S.Points[0].X, -30 / std::sqrt(2.0), 1e-9);
      continue;
    }
    EXPECT_NEAR(S.Points[0].X, C.Offset.X, 1e-9) << C.Axis << " " << C.Point;
    EXPECT_NEAR(S.Points[0].Y, C.Offset.Y, 1e-9) << C.Axis << " " << C.Point;
    EXPECT_EQ(In.Counter, 3);
  }
}

TEST_F(DigitizerInputTest, RecordsWithoutSeparatorReadBothFromTheFirstTwelve) {
  Feed("1000,1000\r1000,2000\r300\r");
  ASSERT_EQ(Sink.Points.size(), 1u);
  // (30, 30) from an origin at (100, 100), axis along the device's y.
  EXPECT_NEAR(Sink.Points[0].X, -70, 1e-9);
  EXPECT_NEAR(Sink.Points[0].Y, 70, 1e-9);
}

TEST_F(DigitizerInputTest, TwoRecordModeRestartsAfterABadSecondCoordinate) {
  Input.Def.Mode = 0;
  Input.Def.Ecod.clear();
  Feed("10\rxx\r");
  EXPECT_EQ(Sink.Refused, (std::vector<std::string>{"xx"}));
  Feed("20\r30\r");
  EXPECT_EQ(Sink.Origins, 1);
  EXPECT_EQ(Input.Counter, 1);
}

TEST_F(DigitizerInputTest, StatusIsPolledUntilAReadingIsReady) {
  Input.Def.Stat = "S\r";
  Input.Def.Stck = 0x02;
  Input.Def.Getd = "G\r";
  Input.Def.Rset = "R\r";
  Input.StartReading();
  Feed("1\r");      // 1 AND 2 = 0: not ready
  Feed("abc\r");    // no number: asked again
  Feed("3\r");      // ready: the reading is asked for
  Feed("10,20\r");  // read as coordinates
  EXPECT_EQ(Sink.Sent, (std::vector<std::string>{"S\r", "S\r", "S\r", "G\r", "R\r"}));
  EXPECT_EQ(Sink.Origins, 1);
  Feed("3\r");  // after a reading the status is awaited again
  EXPECT_EQ(Sink.Sent.back(), "G\r");
}

TEST_F(DigitizerInputTest, PenUpRecordStopsTheReadingUntilTheNextEvent) {
  Input.Def.Penu = "PU";
  Input.Def.Ctrl = "K\r";
  TextBytes B("PU\r10,20\r");
  Input.Receive(B);
  EXPECT_EQ(Sink.PenUps, 1);
  EXPECT_EQ(Sink.Sent, (std::vector<std::string>{"K\r"}));
  EXPECT_EQ(B.Rest(), "10,20\r");
}

TEST_F(DigitizerInputTest, DoubleByteCharactersStayWholeAndControlsAreDropped) {
  Feed("\x82\r\t1\r");  // 0x82 0x0D is one character; the tab is dropped
  ASSERT_EQ(Sink.Refused.size(), 1u);
  EXPECT_EQ(Sink.Refused[0], "\x82\r" "1");
}

TEST_F(DigitizerInputTest, OverlongRecordsAreDroppedWithACount) {
  Feed(std::string(5000, '7') + "\r" + std::string(TDigitizerInput::MaxRecordBytes + 1, '8') + "\r10,20\r");
  EXPECT_EQ(Input.DroppedRecords(), 2);
  EXPECT_TRUE(Sink.Refused.empty());
  EXPECT_EQ(Sink.Origins, 1);
}

}  // namespace
