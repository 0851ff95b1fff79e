#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>

#include "terminal/key_codes.h"
#include "terminal/terminal_kind.h"

// Failures name the key code or the mouse report.
void PrintTo(const TInput& input, std::ostream* out) {
  if (!input.IsMouse) {
    *out << "key 0x" << std::hex << input.KeyCode << std::dec;
    return;
  }
  *out << "mouse " << int(input.Mouse.Action) << " button " << int(input.Mouse.Button) << " at "
       << input.Mouse.Where.X << "," << input.Mouse.Where.Y;
}

namespace {

TInput Key(std::uint16_t code) {
  return TInput::Key(code);
}
TInput Mouse(TMouseReport::TAction action, std::uint8_t button, int x, int y) {
  return TInput::Pointer(TMouseReport{action, button, {x, y}});
}

// Feeds the chunks 10 ms apart, then lets every wait run out.
std::vector<TInput> Decode(const std::vector<std::string>& chunks,
                           const TInputCharset& charset = {}) {
  TKeyDecoder decoder(charset);
  std::vector<TInput> out;
  std::int64_t now = 0;
  for (const std::string& chunk : chunks) decoder.Feed(chunk, now += 10, out);
  decoder.Expire(now + 1000, out);
  EXPECT_FALSE(decoder.Deadline());
  return out;
}

struct TCase {
  std::string Bytes;
  std::vector<TInput> Expected;
};

using enum TMouseReport::TAction;

// Complete inputs: each decodes the same whole, split anywhere and joined.
const TCase Complete[] = {
    {"\x1b[A", {Key(kbUp)}},
    {"\x1bOA", {Key(kbUp)}},
    {"\x1b[B", {Key(kbDown)}},
    {"\x1bOC", {Key(kbRight)}},
    {"\x1b[D", {Key(kbLeft)}},
    {"\x1b[H", {Key(kbHome)}},
    {"\x1bOF", {Key(kbEnd)}},
    {"\x1b[1~", {Key(kbHome)}},
    {"\x1b[4~", {Key(kbEnd)}},
    {"\x1b[7~", {Key(kbHome)}},
    {"\x1b[8~", {Key(kbEnd)}},
    {"\x1b[5~", {Key(kbPgUp)}},
    {"\x1b[6~", {Key(kbPgDn)}},
    {"\x1b[2~", {Key(kbIns)}},
    {"\x1b[3~", {Key(kbDel)}},
    {"\x1b[1;5A", {Key(0x8D00)}},
    {"\x1b[1;5D", {Key(kbCtrlLeft)}},
    {"\x1b[1;2B", {Key(kbDown)}},
    {"\x1b[1;3A", {Key(0x9800)}},
    {"\x1b[1;5H", {Key(kbCtrlHome)}},
    {"\x1b[5;5~", {Key(kbCtrlPgUp)}},
    {"\x1b[6;5~", {Key(kbCtrlPgDn)}},
    {"\x1b[5^", {Key(kbCtrlPgUp)}},
    {"\x1b[6^", {Key(kbCtrlPgDn)}},
    {"\x1b[5$", {Key(kbPgUp)}},
    {"\x1bOa", {Key(0x8D00)}},
    {"\x1b[Z", {Key(kbShiftTab)}},
    {"\x1b[[A", {Key(kbF1)}},
    {"\x1b[[E", {Key(kbF5)}},
    {"\x1bOP", {Key(kbF1)}},
    {"\x1bOS", {Key(kbF4)}},
    {"\x1b[11~", {Key(kbF1)}},
    {"\x1b[15~", {Key(kbF5)}},
    {"\x1b[17~", {Key(kbF6)}},
    {"\x1b[21~", {Key(kbF10)}},
    {"\x1b[23~", {Key(0x8500)}},
    {"\x1b[24~", {Key(0x8600)}},
    {"\x1b[1;5P", {Key(0x5E00)}},
    {"\x1bO5P", {Key(0x5E00)}},
    {"\x1b[21;2~", {Key(0x5D00)}},
    {"\x1b[21;3~", {Key(0x7100)}},
    {"\x1bg", {Key(kbAltG)}},
    {"\x1bG", {Key(kbAltG)}},
    {"\x1bx", {Key(kbAltX)}},
    {"\x1b"
     "1",
     {Key(kbAlt1)}},
    {"\x1b"
     "9",
     {Key(kbAlt9)}},
    {"\x03", {Key(0x2E03)}},
    {"\x05", {Key(0x1205)}},
    {"\x01", {Key(0x1E01)}},
    {"\x1a", {Key(0x2C1A)}},
    {"\x13", {Key(0x1F13)}},
    {"\x11", {Key(0x1011)}},
    {"\r", {Key(kbEnter)}},
    {"\n", {Key(kbCtrlJ)}},
    {"\t", {Key(kbTab)}},
    {"\x7f", {Key(kbBack)}},
    {"\x1b\x7f", {Key(kbAltBack)}},
    {"\x08", {Key(kbBack)}},
    {" ", {Key(kbSpace)}},
    {"a", {Key(0x1E61)}},
    {"A", {Key(0x1E41)}},
    {"1", {Key(0x0231)}},
    {"~", {Key(0x297E)}},
    {"\xc3\xa0", {Key(0x0085)}},      // U+00E0 is 133 in code page 437
    {"\xe2\x96\x91", {Key(0x00B0)}},  // U+2591
    {"\xe2\x82\xac", {}},             // U+20AC has no byte there
    {"\x80", {}},
    {"\xff", {}},
    {"\x1b[<0;1;1M", {Mouse(Press, mbLeftButton, 0, 0)}},
    {"\x1b[<0;10;5m", {Mouse(Release, mbLeftButton, 9, 4)}},
    {"\x1b[<32;3;4M", {Mouse(Move, mbLeftButton, 2, 3)}},
    {"\x1b[<2;80;25M", {Mouse(Press, mbRightButton, 79, 24)}},
    {"\x1b[<1;2;2M", {Mouse(Press, mbMiddleButton, 1, 1)}},
    {"\x1b[<64;1;1M", {}},  // wheel
    {"\x1b[<0;0;5M", {}},   // column 0 and row 0 lie outside the screen
    {"\x1b[<0;5;0m", {}},
    {"\x1b[M !!", {Mouse(Press, mbLeftButton, 0, 0)}},
    {"\x1b[M#*+", {Mouse(Release, 0, 9, 10)}},
    {"\x1b[99~", {}},
    {"\x1b[?1;2c", {}},
    {"\x1b[1;5X", {}},
    {"\x1b[201~", {}},
    {"\x1bOZ", {}},
};

// The kitty keyboard protocol's and xterm's modifyOtherKeys key forms, and
// the eighth-bit Meta form of Alt+letter: the same PC keys.
const TCase Extended[] = {
    {"\x1b[13u", {Key(kbEnter)}},
    {"\x1b[13;2u", {Key(kbEnter)}},
    {"\x1b[13;5u", {Key(kbCtrlEnter)}},
    {"\x1b[13;6u", {Key(kbCtrlEnter)}},
    {"\x1b[57414;5u", {Key(kbCtrlEnter)}},  // keypad Enter
    {"\x1bOM", {Key(kbEnter)}},
    {"\x1bO5M", {Key(kbCtrlEnter)}},
    {"\x1b[106;5u", {Key(kbCtrlJ)}},
    {"\x1b[27u", {Key(kbEsc)}},
    {"\x1b[9u", {Key(kbTab)}},
    {"\x1b[9;2u", {Key(kbShiftTab)}},
    {"\x1b[127u", {Key(kbBack)}},
    {"\x1b[127;3u", {Key(0x0E00)}},
    {"\x1b[32u", {Key(kbSpace)}},
    {"\x1b[32;5u", {Key(0x0300)}},
    {"\x1b[97u", {Key(0x1E61)}},
    {"\x1b[97;2u", {Key(0x1E41)}},
    {"\x1b[49:33;2u", {Key(0x0221)}},  // Shift+1 with its shifted key: !
    {"\x1b[99;65u", {Key(0x2E63)}},    // Caps Lock changes nothing
    {"\x1b[97;;97u", {Key(0x1E61)}},   // with the text it types
    {"\x1b[120;5u", {Key(0x2D18)}},
    {"\x1b[103;3u", {Key(kbAltG)}},
    {"\x1b[120;3u", {Key(kbAltX)}},
    {"\x1b[49;3u", {Key(kbAlt1)}},
    {"\x1b[103;3:1u", {Key(kbAltG)}},  // press
    {"\x1b[103;3:2u", {Key(kbAltG)}},  // repeat
    {"\x1b[103;3:3u", {}},             // release
    {"\x1b[1;1:3B", {}},
    {"\x1b[5;1:3~", {}},
    {"\x1b[1;1:1B", {Key(kbDown)}},
    {"\x1b[57441;2u", {}},  // Shift alone
    {"\x1b[57414u", {Key(kbEnter)}},
    {"\x1b[57420u", {Key(kbDown)}},
    {"\x1b[57399u", {Key(0x0B30)}},
    {"\x1b[233u", {}},
    {"\x1b[27;5;120~", {Key(0x2D18)}},
    {"\x1b[27;3;103~", {Key(kbAltG)}},
    {"\x1b[27;2;9~", {Key(kbShiftTab)}},
    {"\x1b[27;5;13~", {Key(kbCtrlEnter)}},
    {"\x1b[27;2;13~", {Key(kbEnter)}},
    {"\x1b[27;5;106~", {Key(kbCtrlJ)}},
    {"\x1b[27;1;27~", {Key(kbEsc)}},
    {"\x1b[27;5~", {}},
    {"\xc3\xa1", {Key(0x1E00)}},  // U+00E1: Alt+A
    {"\xc3\xa7", {Key(kbAltG)}},
    {"\xc3\xa9", {Key(0x1700)}},
    {"\xc3\xb8", {Key(kbAltX)}},
    {"\xc3\xba", {Key(0x2C00)}},  // U+00FA: Alt+Z
    {"\xc3\xbb", {Key(0x0096)}},  // U+00FB is a character again
    // A bracketed paste is dropped whole, keys around it stay.
    {"a\x1b[200~a\rb\r\x1b[201~b", {Key(0x1E61), Key(0x3062)}},
    {"\x1b[200~\x1b[B\x1b[201~\x1b[B", {Key(kbDown)}},
};

TEST(KeyDecoder, EveryFormWholeAndSplitAtEveryByte) {
  for (std::span<const TCase> table :
       {std::span<const TCase>(Complete), std::span<const TCase>(Extended)})
    for (const TCase& c : table) {
      EXPECT_EQ(Decode({c.Bytes}), c.Expected) << testing::PrintToString(c.Bytes);
      for (std::size_t cut = 1; cut < c.Bytes.size(); ++cut)
        EXPECT_EQ(Decode({c.Bytes.substr(0, cut), c.Bytes.substr(cut)}), c.Expected)
            << testing::PrintToString(c.Bytes) << " cut at " << cut;
    }
}

TEST(KeyDecoder, AllFormsInOneReadWithGarbageBetween) {
  const std::string garbage[] = {"\x1b[12;34;56X", "\x1b[?6c", "\xe2\x82", "\x1b[<64;5;5M", "\x80"};
  std::string joined, byteByByte;
  std::vector<TInput> expected;
  std::size_t i = 0;
  for (std::span<const TCase> table :
       {std::span<const TCase>(Complete), std::span<const TCase>(Extended)})
    for (const TCase& c : table) {
      joined += c.Bytes + garbage[i++ % std::size(garbage)];
      expected.insert(expected.end(), c.Expected.begin(), c.Expected.end());
    }
  EXPECT_EQ(Decode({joined}), expected);
  std::vector<std::string> bytes;
  for (char b : joined) bytes.emplace_back(1, b);
  EXPECT_EQ(Decode(bytes), expected);
}

// A terminal in newline mode sends CR LF for Enter: one Enter when both
// come in one read. A lone LF is Ctrl+J.
TEST(KeyDecoder, CrLfInOneReadIsOneEnterAndALoneLfIsCtrlJ) {
  const struct {
    std::vector<std::string> Chunks;
    std::vector<TInput> Expected;
  } cases[] = {
      {{"\r\n"}, {Key(kbEnter)}},
      {{"\r\n\r\n"}, {Key(kbEnter), Key(kbEnter)}},
      {{"\r\r\n"}, {Key(kbEnter), Key(kbEnter)}},
      {{"\r\n\n"}, {Key(kbEnter), Key(kbCtrlJ)}},
      {{"\n\r"}, {Key(kbCtrlJ), Key(kbEnter)}},
      {{"\r", "\n"}, {Key(kbEnter), Key(kbCtrlJ)}},
      {{"\x1b[1", "\r\n"}, {Key(kbEnter)}},  // an unfinished sequence before them
      {{"\x1b\r\n"}, {Key(kbEsc), Key(kbEnter)}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Decode(c.Chunks), c.Expected) << testing::PrintToString(c.Chunks);
}

// In a one-byte locale each byte from 0x80 is one character of the set,
// and 0xE1-0xFA are the eighth-bit Alt letters; UTF-8 is not read there.
TEST(KeyDecoder, OneByteSetsReadEachByteAsACharacterAndTheEighthBitAltLetters) {
  TInputCharset latin1 = TInputCharset::ForCodeset(ProbeCodeset("ISO-8859-1"));
  TInputCharset ascii = TInputCharset::ForCodeset(ProbeCodeset("ANSI_X3.4-1968"));
  const struct {
    std::string Bytes;
    std::vector<TInput> Latin1;
    std::vector<TInput> Ascii;
  } cases[] = {
      {"\xe7", {Key(kbAltG)}, {Key(kbAltG)}},
      {"\xf8", {Key(kbAltX)}, {Key(kbAltX)}},
      {"\xe1\xfa", {Key(0x1E00), Key(0x2C00)}, {Key(0x1E00), Key(0x2C00)}},  // Alt+A, Alt+Z
      {"\xa3", {Key(0x009C)}, {}},                                           // £
      {"\xc7", {Key(0x0080)}, {}},                                           // Ç
      {"\xfc", {Key(0x0081)}, {}},      // ü, past the Alt letters
      {"\xe0", {Key(0x0085)}, {}},      // à, just before them
      {"\x80\x9f", {}, {}},             // C1 controls
      {"\xb6", {}, {}},                 // ¶ is code page 437's byte 0x14, no key
      {"\xc2\xa3", {Key(0x009C)}, {}},  // Â then £: no UTF-8 here
      {"\x1bg\xe7"
       "a",
       {Key(kbAltG), Key(kbAltG), Key(0x1E61)},
       {Key(kbAltG), Key(kbAltG), Key(0x1E61)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode({c.Bytes}, latin1), c.Latin1) << testing::PrintToString(c.Bytes);
    EXPECT_EQ(Decode({c.Bytes}, ascii), c.Ascii) << testing::PrintToString(c.Bytes);
  }
}

TEST(KeyDecoder, LoneEscapeWaitsThenIsEsc) {
  TKeyDecoder decoder;
  std::vector<TInput> out;
  decoder.Feed("\x1b", 100, out);
  EXPECT_TRUE(out.empty());
  decoder.Expire(140, out);
  EXPECT_TRUE(out.empty());
  decoder.Feed("x", 140, out);  // within the wait: Alt+X
  EXPECT_EQ(out, std::vector<TInput>{Key(kbAltX)});

  out.clear();
  decoder.Feed("\x1b", 200, out);
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_LE(*decoder.Deadline(), 260);
  decoder.Expire(260, out);
  decoder.Feed("x", 300, out);  // after it: Esc, then x
  EXPECT_EQ(out, (std::vector<TInput>{Key(kbEsc), Key(0x2D78)}));
}

// A slow link: each byte of a sequence 40 ms after the one before.
TEST(KeyDecoder, SequenceWhoseBytesArrive40MsApartStillDecodes) {
  for (std::string bytes : {"\x1b[B", "\x1b[21~", "\x1b[<0;5;3M", "\x1bOA", "\x1b[27;5;120~"}) {
    TKeyDecoder decoder;
    std::vector<TInput> out;
    std::int64_t now = 1000;
    for (char byte : bytes) {
      decoder.Expire(now, out);
      decoder.Feed(std::string(1, byte), now, out);
      now += 40;
    }
    decoder.Expire(now + 1000, out);
    EXPECT_EQ(out.size(), 1u) << testing::PrintToString(bytes);
    EXPECT_TRUE(out.empty() || out[0] != Key(kbEsc)) << testing::PrintToString(bytes);
  }
}

TEST(KeyDecoder, PastedTextIsDroppedAcrossReadsAndPauses) {
  TKeyDecoder decoder;
  std::vector<TInput> out;
  decoder.Feed("\x1b[200~a\r", 0, out);
  decoder.Expire(600, out);
  decoder.Feed("b\r\x1b[2", 600, out);
  decoder.Expire(1200, out);
  decoder.Feed("01~x", 1200, out);
  EXPECT_EQ(out, std::vector<TInput>{Key(0x2D78)});
}

// An end marker that never comes swallows keys only until the link has
// been quiet for a second.
TEST(KeyDecoder, PasteWithoutItsEndEndsAfterASecondWithoutBytes) {
  TKeyDecoder decoder;
  std::vector<TInput> out;
  decoder.Feed("\x1b[200~a\r", 0, out);
  decoder.Feed("\r", 900, out);
  decoder.Expire(1800, out);
  EXPECT_EQ(decoder.Deadline(), 1900);
  decoder.Expire(1900, out);
  EXPECT_FALSE(decoder.Deadline());
  decoder.Feed("x\r", 2000, out);
  EXPECT_EQ(out, (std::vector<TInput>{Key(0x2D78), Key(kbEnter)}));
}

TEST(KeyDecoder, UnfinishedSequencesAfterTheWait) {
  const TCase cases[] = {
      {"\x1b", {Key(kbEsc)}},
      {"\x1b[", {Key(0x1A00)}},  // Alt+[
      {"\x1bO", {Key(0x1800)}},  // Alt+O
      {"\x1b\x1b", {Key(kbEsc), Key(kbEsc)}},
      {"\x1b[1;5", {}},
      {"\x1b[M!", {}},
      {"\xe2\x96", {}},
      {"\x1b\r", {Key(kbEsc), Key(kbEnter)}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Decode({c.Bytes}), c.Expected) << testing::PrintToString(c.Bytes);
}

TEST(KeyDecoder, BrokenAndOverlongSequencesAreDroppedWithoutSwallowingKeys) {
  std::string overlong = "\x1b[" + std::string(200, '1') + "A";
  const TCase cases[] = {
      {"\x1b[1\x03", {Key(0x2E03)}},   // a control byte ends the sequence and stands
      {"\x1b[12\x1b[A", {Key(kbUp)}},  // so does ESC
      {overlong + "b", {Key(0x3062)}},
      {"\x1b[" + std::string(100, ';') + "~q", {Key(0x1071)}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Decode({c.Bytes}), c.Expected) << testing::PrintToString(c.Bytes);
    std::vector<std::string> bytes;
    for (char b : c.Bytes) bytes.emplace_back(1, b);
    EXPECT_EQ(Decode(bytes), c.Expected) << "byte by byte " << testing::PrintToString(c.Bytes);
  }
}

}  // namespace
