/*
 * Asks the device-error question on a scripted platform for both answers, recording the bottom row
 * at every flush so that the prompt and the row put back can be compared.
 */
#include "views/device_error_prompt.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "runtime/files/device_errors.h"
#include "scripted_platform.h"
#include "views/program.h"

namespace {

// Notes the bottom row at every flush.
class TRowRecorder : public TScriptedPlatform {
 public:
  void Flush() override {
    Texts.push_back(RowText(Screen(), 24));
    Attrs.push_back(RowAttrs(Screen(), 24));
    TScriptedPlatform::Flush();
  }
  std::vector<std::string> Texts;
  std::vector<std::string> Attrs;
};

TEST(DeviceErrorPrompt, TheApplicationAsksEnterRetriesEscCancelsAndTheRowComesBack) {
  struct TCase {
    std::uint16_t Key;
    bool Retry;
  };
  for (TCase c : {TCase{kbEnter, true}, TCase{kbEsc, false}}) {
    TRowRecorder platform;
    for (int x = 0; x < 80; ++x) platform.Screen().Put(x, 24, TCell{'x', 0x1E});
    TApplication app(platform);
    // This key is neither answer: the prompt has to pass over it without another flush and wait
    // for the next one.
    platform.Key('a');
    platform.Key(c.Key);
    EXPECT_EQ(RetryAfterDeviceError(EIO), c.Retry) << c.Key;
    ASSERT_EQ(platform.Texts.size(), 2u);
    EXPECT_EQ(platform.Texts[0],
              " Device error 005   Enter Retry  Esc Cancel" + std::string(37, ' '));
    // Attribute and run length in pairs: 20 + 5 + 8 + 3 + 44 makes the 80 cells, with 74 on the
    // two key names.
    EXPECT_EQ(platform.Attrs[0], "70*20 74*5 70*8 74*3 70*44");
    EXPECT_EQ(platform.Texts[1], std::string(80, 'x'));
    EXPECT_EQ(platform.Attrs[1], "1E*80");
  }
  EXPECT_FALSE(RetryAfterDeviceError(EIO));  // no application, no prompt
}

}  // namespace
