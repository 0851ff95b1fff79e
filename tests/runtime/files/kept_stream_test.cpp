#include "runtime/files/kept_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "line_cases.h"
#include "runtime/files/read_watch.h"
#include "runtime/files/text_file.h"
#include "temp_dir.h"

namespace {

// The writing end of a FIFO that hands out its bytes a piece at a time:
// whenever the reader watches its input and the FIFO is empty, the next
// piece goes in, and after the last the end. So every read of the stream
// gets exactly one piece.
struct TPieceWriter {
  int Fd;
  std::string Bytes;
  std::size_t Piece;
  std::size_t At = 0;

  static void Watch(void* context) {
    auto& writer = *static_cast<TPieceWriter*>(context);
    int waiting = 0;
    if (writer.Fd < 0 || ::ioctl(writer.Fd, FIONREAD, &waiting) != 0 || waiting != 0) return;
    if (writer.At == writer.Bytes.size()) return writer.Close();
    std::size_t count = std::min(writer.Piece, writer.Bytes.size() - writer.At);
    if (::write(writer.Fd, writer.Bytes.data() + writer.At, count) > 0) writer.At += count;
  }
  void Close() {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
  }
};

std::vector<std::string> ReadLines(const std::string& name) {
  TTextFile file(TTextFile::KeepStreams);
  file.Assign(name);
  if (file.Reset() != 0) return {"cannot be opened"};
  return LinesOf(file);
}

// A FIFO read in pieces of any size keeps what its lines can give, across
// the pieces: the first reading and a later one from the copy both see the
// lines of the table.
TEST(KeptStream, AFifoReadInPiecesOfAnySizeKeepsItsLines) {
  TTempDir directory;
  int fifos = 0;
  for (const TLineCase& test : LineCases()) {
    for (std::size_t piece :
         {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(16), std::size_t(4096)}) {
      std::string what = std::string(test.Name) + ", pieces of " + std::to_string(piece);
      // Kept streams are kept by name for the process: each FIFO is new.
      std::string name = directory.Path() + "/" + std::to_string(++fifos);
      ASSERT_LE(name.size(), MaxFileNameLength);
      ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
      // Opened for reading too, so that the stream's open does not wait.
      TPieceWriter writer{::open(name.c_str(), O_RDWR | O_CLOEXEC), test.Input, piece};
      ASSERT_GE(writer.Fd, 0);
      SetReadWatch(TPieceWriter::Watch, &writer);
      EXPECT_EQ(ReadLines(name), test.Lines) << what;
      SetReadWatch(nullptr, nullptr);
      writer.Close();
      EXPECT_EQ(ReadLines(name), test.Lines) << what << ", read again";
    }
  }
}

}  // namespace
