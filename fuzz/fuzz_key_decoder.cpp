// Feeds arbitrary bytes to the key decoder in chunks whose sizes and arrival
// times come from the input itself, then lets every wait run out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/event_source.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_kind.h"

namespace {

class TInputClock : public TClock {
 public:
  std::int64_t NowMs() const override { return Now; }
  std::int64_t Now = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TKeyDecoder decoder;
  // The same bytes as a one-byte locale reads them.
  static const TInputCharset Latin1 = TInputCharset::ForCodeset(ProbeCodeset("ISO-8859-1"));
  TKeyDecoder oneByte(Latin1);
  std::vector<TInput> oneByteInputs;
  TInputClock clock;
  TEventSource events(clock);
  std::vector<TInput> inputs;
  std::size_t at = 0;
  while (at < size) {
    // One control byte: chunk length (low 4 bits) and time step (high 4 bits).
    std::uint8_t control = data[at++];
    std::size_t length = control & 0x0F;
    if (length > size - at) length = size - at;
    clock.Now += (control >> 4) * 7;
    decoder.Expire(clock.Now, inputs);
    std::string_view chunk(reinterpret_cast<const char*>(data + at), length);
    decoder.Feed(chunk, clock.Now, inputs);
    oneByte.Expire(clock.Now, oneByteInputs);
    oneByte.Feed(chunk, clock.Now, oneByteInputs);
    oneByteInputs.clear();
    at += length;
    for (const TInput& input : inputs) events.Put(input);
    inputs.clear();
    TEvent event;
    if (control & 0x08) {
      while (events.GetMouseEvent(event)) {}
    }
  }
  decoder.Expire(clock.Now + 1000, inputs);
  oneByte.Expire(clock.Now + 1000, oneByteInputs);
  // Nothing may stay held after the wait.
  if (decoder.Deadline() || oneByte.Deadline()) __builtin_trap();
  return 0;
}
