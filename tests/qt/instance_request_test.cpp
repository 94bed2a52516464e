// The single-instance request parser: the four requests are taken exactly,
// everything else (other messages, other numbers, damaged, padded, overlong
// or random lines) is refused.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/qt/instance_request.h"

namespace {

using R = InstanceRequest;

// Each line is paired with the parse it must give. Spaces, tabs, CR and LF at either end are
// dropped, but the words and numbers inside must match exactly, so a doubled space, a leading zero
// or sign, an extra field, or an embedded NUL or newline is refused. Leading blanks of any length
// still leave "raise" accepted, while a line longer than MaxInstanceRequestLength without blanks
// is not.
TEST(InstanceRequestTest, TakesTheFourRequestsAndNothingElse) {
  const struct {
    std::string line;
    R expected;
  } cases[] = {
      {"foreground", R::Foreground},
      {"raise", R::Raise},
      {"message 12 119 0", R::IndexCommand},
      {"message 1023 0 0", R::Close},
      {"  raise\r\n", R::Raise},
      {"\tmessage 1023 0 0 ", R::Close},
      // Other messages from outside: a size, a paint, a key, another command.
      {"message 3 0 0", R::Invalid},
      {"message 5 0 0", R::Invalid},
      {"message 10 39 0", R::Invalid},
      {"message 12 40005 0", R::Invalid},
      {"message 12 120 0", R::Invalid},
      {"message 12 119 1", R::Invalid},
      {"message 1023 0 1", R::Invalid},
      {"message 1023 1 0", R::Invalid},
      // Spelled differently.
      {"message 012 119 0", R::Invalid},
      {"message +12 119 0", R::Invalid},
      {"message 12  119 0", R::Invalid},
      {"message 12 119 0 0", R::Invalid},
      {"message 12 119", R::Invalid},
      {"message 1023", R::Invalid},
      {"message", R::Invalid},
      {"Raise", R::Invalid},
      {"raise now", R::Invalid},
      {"foreground\nraise", R::Invalid},
      {std::string("raise\0", 6), R::Invalid},
      {"", R::Invalid},
      {"\r\n", R::Invalid},
      {std::string(MaxInstanceRequestLength + 1, 'x'), R::Invalid},
      {std::string(100000, ' ') + "raise", R::Raise},
      {"raise" + std::string(1000, 'x'), R::Invalid},
  };
  for (const auto& c : cases) {
    // Only the first 40 bytes go into the trace, so the 100000-byte lines do not flood a failure
    // report.
    SCOPED_TRACE(c.line.substr(0, 40));
    EXPECT_EQ(ParseInstanceRequest(c.line), c.expected);
  }
}

TEST(InstanceRequestTest, DamagedRequestsAreRefused) {
  // Each request with bytes changed, dropped or added at random: a result
  // other than Invalid only for a line that is, blanks aside, a request.
  const struct {
    std::string line;
    R request;
  } requests[] = {{"foreground", R::Foreground},
                  {"raise", R::Raise},
                  {"message 12 119 0", R::IndexCommand},
                  {"message 1023 0 0", R::Close}};
  // Applies the same blank rule independently of the parser: spaces, tabs, CR and LF are stripped
  // from both ends. An all-blank line becomes empty, because find_first_not_of gives npos and the
  // whole size is erased.
  auto trimmed = [](std::string line) {
    const char* blanks = " \t\r\n";
    line.erase(0, line.find_first_not_of(blanks) == std::string::npos ? line.size() : line.find_first_not_of(blanks));
    line.erase(line.find_last_not_of(blanks) + 1);
    return line;
  };
  // The fixed seed makes all 20000 rounds the same on every run, so a failure can be reproduced.
  std::mt19937 random(1234);
  // Digits, blanks, the requests' letters, '+', '-', NUL and 0xFF let edits turn one request into
  // another or into a near miss such as a signed number.
  std::string alphabet = "0123456789 \t\r\nmesagforundix+-";
  alphabet += '\0';
  alphabet += '\xff';
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string line = requests[random() % 4].line;
    // One to three edits, each inserting, deleting or replacing one byte. A position equal to the
    // size appends on insert and does nothing on delete or replace.
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = line.empty() ? 0 : random() % (line.size() + 1);
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0: line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), c); break;
        case 1: if (at < line.size()) line.erase(at, 1); break;
        default: if (at < line.size()) line[at] = c; break;
      }
    }
    const R parsed = ParseInstanceRequest(line);
    // Expected result: Invalid unless the trimmed line equals a request exactly, so "raise\t" must
    // give Raise and "rise" must give Invalid.
    const std::string core = trimmed(line);
    R expected = R::Invalid;
    for (const auto& request : requests)
      if (core == request.line) expected = request.request;
    ASSERT_EQ(parsed, expected) << "line \"" << line << "\"";
    if (parsed != R::Invalid) ++accepted;
  }
  // Proves the edits reached the accepting case, such as a single blank added at one end.
  EXPECT_GT(accepted, 0) << "some edits only add blanks around a request";
}

}  // namespace
