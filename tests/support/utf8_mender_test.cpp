#include "utf8_mender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Well-formed characters pass, also split between reads; each ill-formed
// sequence becomes one U+FFFD and the byte that broke it is read afresh.
TEST(Utf8Mender, IllFormedSequencesBecomeOneReplacementEach) {
  const std::string R = "\xEF\xBF\xBD";
  struct {
    std::vector<std::string> Reads;
    std::string Shown;
  } cases[] = {
      {{"a\xE2\x94\x80\xE2\x82\xAC\xF0\x9F\x98\x80\x1B[0m"},
       "a\xE2\x94\x80\xE2\x82\xAC\xF0\x9F\x98\x80\x1B[0m"},
      {{"x\xE2", "\x94", "\x80y"}, "x\xE2\x94\x80y"},
      {{"\xFB\x08\xE5L"}, R + "\x08" + R + "L"},
      {{"\xE2\x94", "x"}, R + "x"},
      {{"\xC0\x80"}, R + R},
      {{"\xE0\x80\x80"}, R + R + R},
      {{"\xED\xA0\x80"}, R + R + R},
      {{"\xF4\x90\x80\x80"}, R + R + R + R},
      {{"\xF0\x9F\x98\xF0\x9F\x98\x80"}, R + "\xF0\x9F\x98\x80"},
      {{"\x80\xBF\xFF"}, R + R + R},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.Shown);
    TUtf8Mender mender;
    std::string shown;
    for (const std::string& read : each.Reads) shown += mender.Mend(read);
    EXPECT_EQ(shown, each.Shown);
  }
}

}  // namespace
