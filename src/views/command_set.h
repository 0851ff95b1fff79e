#pragma once

#include <bitset>
#include <cstdint>

/// Which of the commands 0 to 255 are enabled; larger commands always are.
class TCommandSet {
 public:
  /// Everything enabled but the window commands cmClose to cmPrev (4 to 8).
  TCommandSet();
  bool Has(std::uint16_t command) const { return command > 255 || Bits[command]; }
  void Enable(std::uint16_t command) {
    if (command <= 255) Bits.set(command);
  }
  void Disable(std::uint16_t command) {
    if (command <= 255) Bits.reset(command);
  }

 private:
  std::bitset<256> Bits;
};
