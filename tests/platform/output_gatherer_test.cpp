#include "platform/output_gatherer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system_failure.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;

// Records every system write; fails when told to.
class RecordingSink : public ByteSink {
 public:
  // One entry for each call, so a test can check where writes were split as well as their bytes.
  std::vector<std::string> writes;
  bool fail = false;
  void write_all(std::string_view bytes) override {
    // Throws before recording, so refused bytes do not appear in writes.
    if (fail) throw SystemFailure{27, 28, "scripted"};
    writes.emplace_back(bytes);
  }
  std::string joined() const {
    std::string all;
    for (const auto& w : writes) all += w;
    return all;
  }
};

class Gathering : public ::testing::Test {
 protected:
  Clock::time_point now_{};
  RecordingSink sink_;
  // The returned function reads now_ through this, so a gatherer must not outlive the fixture.
  OutputGatherer::Now clock() {
    return [this] { return now_; };
  }
  void advance(milliseconds by) { now_ += by; }
};

TEST_F(Gathering, ManySmallWritesBecomeOneSystemWrite) {
  OutputGatherer gatherer(sink_, OutputGatherer::kDefaultCapacity, clock());
  std::string expected;
  for (int i = 0; i < 500; ++i) {
    const std::string line = "line " + std::to_string(i) + "\r\n";
    gatherer.write(line);
    expected += line;
  }
  // The 500 lines come to 4890 bytes, so this holds only while the default capacity is larger than
  // that.
  EXPECT_TRUE(sink_.writes.empty());
  gatherer.flush();
  ASSERT_EQ(sink_.writes.size(), 1u);
  EXPECT_EQ(sink_.writes[0], expected);
  EXPECT_TRUE(gatherer.held().empty());
  gatherer.flush();
  EXPECT_EQ(sink_.writes.size(), 1u);  // nothing held, nothing written
}

TEST_F(Gathering, AFullBufferIsHandedOnInOrder) {
  OutputGatherer gatherer(sink_, 16, clock());
  gatherer.write("abcde");
  gatherer.write("fghij");
  gatherer.write("klmno");
  EXPECT_TRUE(sink_.writes.empty());
  // 15 held and 5 new make 20, over the 16 that fit. The new bytes stay whole and wait: with "u"
  // they are 6, and ten more make exactly 16.
  gatherer.write("pqrst");  // no room: the 15 held go first
  ASSERT_EQ(sink_.writes, std::vector<std::string>{"abcdefghijklmno"});
  gatherer.write("u");
  gatherer.write("0123456789");  // exactly full: handed on at once
  EXPECT_EQ(sink_.writes, (std::vector<std::string>{"abcdefghijklmno", "pqrstu0123456789"}));
  EXPECT_TRUE(gatherer.held().empty());
}

TEST_F(Gathering, AWriteLargerThanTheBufferGoesStraightThrough) {
  OutputGatherer gatherer(sink_, 16, clock());
  gatherer.write("abc");
  const std::string big(40, 'x');
  // The held "abc" must go first to keep the order; the 40 bytes then follow as one write, not cut
  // to the buffer's size.
  gatherer.write(big);
  EXPECT_EQ(sink_.writes, (std::vector<std::string>{"abc", big}));
  EXPECT_TRUE(gatherer.held().empty());
  gatherer.write(std::string(16, 'y'));  // as large as the buffer
  EXPECT_EQ(sink_.writes.back(), std::string(16, 'y'));
}

TEST_F(Gathering, NoByteIsHeldLongerThanTheHoldTime) {
  OutputGatherer gatherer(sink_, OutputGatherer::kDefaultCapacity, clock());
  gatherer.write("a");
  advance(OutputGatherer::kMaxHold - milliseconds(1));
  gatherer.write("b");
  EXPECT_TRUE(sink_.writes.empty());
  advance(milliseconds(1));
  // Age is tested during a write, and the new byte goes out along with the old ones.
  gatherer.write("c");  // "a" has waited the hold time
  EXPECT_EQ(sink_.writes, std::vector<std::string>{"abc"});
  // The next oldest byte starts a new hold.
  advance(milliseconds(10));
  gatherer.write("d");
  advance(OutputGatherer::kMaxHold - milliseconds(1));
  // Counted from the last hand-over this would already be 9 ms past the hold time; counted from
  // "d" it is 1 ms short, so nothing goes out.
  gatherer.write("e");
  EXPECT_EQ(sink_.writes.size(), 1u);
  advance(milliseconds(1));
  gatherer.write("f");
  EXPECT_EQ(sink_.writes, (std::vector<std::string>{"abc", "def"}));
}

// A line and its end in one call are gathered as the two writes would be:
// in order, the buffer handed on when full, no byte held past the hold time.
TEST_F(Gathering, ALineAndItsEndInOneCall) {
  OutputGatherer gatherer(sink_, 16, clock());
  gatherer.write("abcde", "\r\n");
  gatherer.write("fghij", "\r\n");
  EXPECT_TRUE(sink_.writes.empty());
  EXPECT_EQ(gatherer.held(), "abcde\r\nfghij\r\n");
  gatherer.write("xy", "\r\n");  // the line fills the buffer, its end waits
  EXPECT_EQ(sink_.writes, std::vector<std::string>{"abcde\r\nfghij\r\nxy"});
  EXPECT_EQ(gatherer.held(), "\r\n");
  advance(OutputGatherer::kMaxHold);
  gatherer.write("z", "\r\n");
  EXPECT_EQ(sink_.writes, (std::vector<std::string>{"abcde\r\nfghij\r\nxy", "\r\nz\r\n"}));
  gatherer.write("", "\r\n");  // an empty line
  gatherer.flush();
  EXPECT_EQ(sink_.writes.back(), "\r\n");
}

TEST_F(Gathering, BytesTheSystemRefusedAreNotOfferedAgain) {
  OutputGatherer gatherer(sink_, OutputGatherer::kDefaultCapacity, clock());
  gatherer.write("abc");
  sink_.fail = true;
  // The buffer must be emptied even though the sink throws; otherwise the later flush would give
  // "abcdef".
  EXPECT_THROW(gatherer.flush(), SystemFailure);
  EXPECT_TRUE(gatherer.held().empty());
  sink_.fail = false;
  gatherer.write("def");
  gatherer.flush();
  EXPECT_EQ(sink_.joined(), "def");
}

TEST_F(Gathering, HeldBytesCanBeDropped) {
  OutputGatherer gatherer(sink_, OutputGatherer::kDefaultCapacity, clock());
  gatherer.write("abc");
  EXPECT_EQ(gatherer.held(), "abc");
  gatherer.drop();
  gatherer.flush();
  EXPECT_TRUE(sink_.writes.empty());
}

}  // namespace
}  // namespace tolvern
