#include "catalogue/title_loader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/catalogue.h"
#include "failing_thread_starter.h"
#include "line_model.h"
#include "runtime/files/device_errors.h"
#include "runtime/files/kept_stream.h"
#include "runtime/files/read_watch.h"
#include "runtime/threads/main_thread_wake.h"
#include "temp_dir.h"
#include "terminal/console_output.h"

namespace {

// A catalogue of random lines: titles from a small pool with shared
// prefixes, NUL and high bytes, every kind of line end, lines over 255 bytes
// and lines without a title.
std::string RandomCatalogue(unsigned seed, int lines) {
  std::mt19937 random(seed);
  const std::string prefixes[] = {"Title 00", "The Legend of ", std::string("\0\x01", 2), "\xFF",
                                  "Z"};
  const char* const ends[] = {"\r\n", "\r", "\r\n\n", "\r\r\n"};
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string name = "NAME" + std::to_string(i % 1000);
    name.resize(11, ' ');
    text += name;
    switch (random() % 20) {
      case 0: text += std::string(300, 'L'); break;
      case 1: text.resize(text.size() - 5); break;  // no title
      default:
        text += prefixes[random() % 5];
        for (std::size_t k = random() % 4; k != 0; --k) text += "ab \0\x80"[random() % 5];
    }
    text += ends[random() % 4];
  }
  return text;
}

std::vector<std::string> Entries(const TStringCollection& titles, std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) out.emplace_back(titles.At(i));
  return out;
}

// A catalogue file whose first reads fail, whoever reads them, and whose
// build can be held or failed: the build is told from the first pass by
// its second read at offset 0 (by worker 0, which every round waits for).
// Files of a few bytes, whose shares begin at byte 1, are read at 0 twice
// in the first pass.
class TGatedFile : public TBytesAt {
 public:
  explicit TGatedFile(const char* name) : File(open(name, O_RDONLY | O_CLOEXEC)) {}

  long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (FirstFailures > 0 && FirstFailures.fetch_sub(1) > 0) {
      errno = FailWith;
      return -1;
    }
    if (offset == 0 && ++ReadsAtStart > 1) {
      std::unique_lock<std::mutex> hold(Lock);
      Gate.wait(hold, [this] { return !Held; });
      if (Failures > 0) {
        --Failures;
        errno = FailWith;
        return -1;
      }
    }
    return File.ReadAt(offset, buffer, size);
  }
  long long Size() const override { return File.Size(); }
  void NoteVersion() override { File.NoteVersion(); }
  bool ChangedSinceNoted() const override { return File.ChangedSinceNoted(); }

  /// Lets the held build go on.
  void Release() {
    std::lock_guard<std::mutex> hold(Lock);
    Held = false;
    Gate.notify_all();
  }

  bool Held = false;
  int FailWith = 0;
  int Failures = 0;                   // reads of the build that fail with FailWith
  std::atomic<int> FirstFailures{0};  // the first reads of all, that fail with FailWith

 private:
  TFileBytesAt File;
  std::atomic<int> ReadsAtStart{0};
  std::mutex Lock;
  std::condition_variable Gate;
};

// Four threads reading 4 KiB blocks and merging every 4 KiB into ranges of
// 64 titles: a build of many rounds and ranges even over a small catalogue.
const TLoadPlan SmallPieces = {4, 4096, 1, 1 << 12, 1 << 12, 64};

struct TPlanCase {
  const char* Name;
  TLoadPlan Plan;
};

// Shares that split lines, blocks of a few bytes, rounds and key ranges of
// a few lines: the first page at once and then the whole list are those of
// the model.
TEST(TitleLoader, FirstPageAndWholeListMatchTheModelWhateverThePieces) {
  const TPlanCase plans[] = {
      {"one thread, the machine's blocks", {1, 64 * 1024, 1, 2 << 20, 256 << 10}},
      {"four threads, blocks of 7 bytes", {4, 7, 1, 50, 64, 16}},
      {"fifteen threads, blocks of 100 bytes", {15, 100, 1, 3000, 500, 100}},
      {"eight threads, half the rounds", {8, 100, 1, 1000, 64, 16, 0}},
      {"more threads than lines' worth of bytes", {15, 4096, 1 << 20, 1 << 20, 1 << 20}},
  };
  TTempDir directory;
  struct {
    const char* Name;
    std::string Catalogue;
  } catalogues[] = {
      {"random lines", RandomCatalogue(1, 3000)},
      {"a Ctrl-Z late in the file", RandomCatalogue(2, 2000) + "\x1A" + RandomCatalogue(3, 500)},
      {"a Ctrl-Z inside a line",
       RandomCatalogue(4, 1500) + "CTRLZ      Cut\x1A here\r\n" + RandomCatalogue(5, 500)},
      {"fewer than 42 distinct titles", "A          One\r\nB          Two\r\nC          One"},
      {"no titles", "SHORT\r\n\r\n"},
  };
  for (const auto& catalogue : catalogues) {
    WriteFile("games.cat", catalogue.Catalogue);
    std::vector<std::string> model = ModelTitles(catalogue.Catalogue);
    for (const TPlanCase& plan : plans) {
      std::string what = std::string(catalogue.Name) + ", " + plan.Name;
      // The page is checked while the build is held. Only catalogues with
      // more titles than the page have one; without, the file is closed at
      // once.
      auto file = std::make_unique<TGatedFile>("games.cat");
      TGatedFile& gate = *file;
      bool built = model.size() > FirstPageLength;
      gate.Held = built;
      TStringCollection titles;
      LoadCatalogueTitles(std::move(file), plan.Plan, FirstPageLength, titles, "test");
      std::size_t page = std::min(model.size(), FirstPageLength);
      EXPECT_EQ(titles.ReadyCount(), page) << what;
      if (titles.ReadyCount() == page) {
        EXPECT_EQ(Entries(titles, page),
                  std::vector<std::string>(model.begin(), model.begin() + page))
            << what;
      }
      if (built) {
        EXPECT_FALSE(titles.Complete()) << what;
        gate.Release();
      }
      // With all titles on the first page there is nothing left to build.
      if (model.size() <= FirstPageLength) {
        EXPECT_TRUE(titles.Complete()) << what;
      }
      ASSERT_EQ(titles.Count(), model.size()) << what;
      EXPECT_EQ(Entries(titles, model.size()), model) << what;
    }
  }
}

// games.cat given `text` in place, as an editor that keeps the file's inode
// writes it.
void RewriteInPlace(const std::string& text) {
  int fd = open("games.cat", O_WRONLY | O_TRUNC | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
}

std::vector<std::string> Page(const std::vector<std::string>& model) {
  return {model.begin(),
          model.begin() + static_cast<std::ptrdiff_t>(std::min(model.size(), FirstPageLength))};
}

// The list is one reading of the catalogue: a change while the rest is read,
// or before the list is first waited for, loads it again from the start.
// Until then the page served is the one shown at first.
TEST(TitleLoader, ACatalogueChangedBeforeTheListIsTakenIsReadAgain) {
  TTempDir directory;
  const std::string before = RandomCatalogue(7, 60000);
  const std::string rewritten = RandomCatalogue(8, 50000);
  struct {
    const char* Name;
    bool AfterTheBuild;
    std::string Now;  // the file after the change
  } changes[] = {
      {"cut to a third during the build", false, before.substr(0, before.size() / 3)},
      {"cut to one line during the build", false, "ONE        Only\r\n"},
      {"rewritten during the build", false, rewritten},
      {"rewritten after the build, before the wait", true, rewritten},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.Name);
    WriteFile("games.cat", before);
    auto file = std::make_unique<TGatedFile>("games.cat");
    TGatedFile& gate = *file;
    gate.Held = !change.AfterTheBuild;
    TStringCollection titles;
    LoadCatalogueTitles(std::move(file), SmallPieces, FirstPageLength, titles, "test");
    if (change.AfterTheBuild) {
      while (!titles.Complete()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NO_FATAL_FAILURE(RewriteInPlace(change.Now));
    EXPECT_EQ(Entries(titles, FirstPageLength), Page(ModelTitles(before)));
    gate.Release();
    EXPECT_EQ(Entries(titles, titles.Count()), ModelTitles(change.Now));
  }
}

// A reading begun again by the build gives its first page to the reading
// thread as soon as it has it, and wakes that thread; an unchanged file
// never does, and once the whole list has been waited for it is the new
// reading already, with no first page left to take.
TEST(TitleLoader, ANewReadingWakesTheReadingThreadWithItsFirstPage) {
  TTempDir directory;
  const std::string before = RandomCatalogue(11, 20000);
  // Random catalogues share their smallest titles: this one's are its own.
  std::string rewritten;
  for (int i = 0; i < 3000; ++i)
    rewritten += "NOW        Now " + std::to_string(10000 + i) + "\r\n";
  static std::atomic<int> wakes;
  SetMainThreadWake([] { ++wakes; });
  struct {
    const char* Name;
    bool Rewritten;
    bool WholeWaitedFor;
    bool NewPageToTake;
  } cases[] = {
      {"rewritten during the build", true, false, true},
      {"rewritten during the build, the whole waited for", true, true, false},
      {"unchanged", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile("games.cat", before);
    auto file = std::make_unique<TGatedFile>("games.cat");
    TGatedFile& gate = *file;
    gate.Held = true;
    TStringCollection titles;
    LoadCatalogueTitles(std::move(file), SmallPieces, FirstPageLength, titles, "test");
    if (c.Rewritten) {
      ASSERT_NO_FATAL_FAILURE(RewriteInPlace(rewritten));
    }
    wakes = 0;
    gate.Release();
    if (c.WholeWaitedFor) titles.Count();
    // A new reading's first page comes before its whole list.
    while (!titles.Complete()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(wakes, c.Rewritten ? 1 : 0);
    EXPECT_EQ(titles.TakeNewReading(), c.NewPageToTake);
    EXPECT_FALSE(titles.TakeNewReading());
    const std::string& now = c.Rewritten ? rewritten : before;
    EXPECT_EQ(Entries(titles, FirstPageLength), Page(ModelTitles(now)));
    EXPECT_EQ(Entries(titles, titles.Count()), ModelTitles(now));
  }
  SetMainThreadWake(nullptr);
}

// A thread that cannot be started, in the first pass or for the build,
// leaves its work to the threads that did start, the calling one at least.
TEST(TitleLoader, ThreadsThatCannotStartStillGiveTheWholeList) {
  TTempDir directory;
  std::string catalogue = RandomCatalogue(9, 20000);
  WriteFile("games.cat", catalogue);
  for (unsigned allowed : {0u, 1u, 2u, 5u}) {
    SCOPED_TRACE(allowed);
    TLoadPlan plan = SmallPieces;
    auto started = std::make_shared<std::atomic<unsigned>>(0);
    plan.StartThread = FailingAfter(allowed, started);
    TStringCollection titles;
    LoadCatalogueTitles(std::make_unique<TGatedFile>("games.cat"), plan, FirstPageLength, titles,
                        "test");
    EXPECT_EQ(Entries(titles, titles.Count()), ModelTitles(catalogue));
    // Some start did fail.
    EXPECT_GT(started->load(), allowed);
  }
}

// A device error while the rest is read is asked about on the thread that
// waits for the list, as one in the first pass is: Enter retries the read.
TEST(TitleLoader, ADeviceErrorInTheBuildIsAskedAboutWhenTheListIsWaitedFor) {
  TTempDir directory;
  std::string catalogue = RandomCatalogue(10, 20000);
  WriteFile("games.cat", catalogue);
  static std::vector<int> asked;
  static std::thread::id askedOn;
  asked.clear();
  SetCriticalErrorHandler([](int error) {
    asked.push_back(error);
    askedOn = std::this_thread::get_id();
    return true;
  });
  auto file = std::make_unique<TGatedFile>("games.cat");
  file->FailWith = EIO;
  file->Failures = 2;
  TStringCollection titles;
  LoadCatalogueTitles(std::move(file), SmallPieces, FirstPageLength, titles, "test");
  EXPECT_EQ(Entries(titles, titles.Count()), ModelTitles(catalogue));
  SetCriticalErrorHandler(nullptr);
  EXPECT_EQ(asked, (std::vector<int>{EIO, EIO}));
  EXPECT_EQ(askedOn, std::this_thread::get_id());
}

// A device error in the first pass is asked about once the pass has
// stopped, on the calling thread, and Enter reads the catalogue again: the
// list is the whole one, for a catalogue of one page and for one built
// after its first page.
TEST(TitleLoader, ADeviceErrorInTheFirstPassAnsweredRetryIsReadAgain) {
  TTempDir directory;
  static std::vector<int> asked;
  SetCriticalErrorHandler([](int error) {
    asked.push_back(error);
    return true;
  });
  for (int lines : {30, 20000}) {
    SCOPED_TRACE(lines);
    std::string catalogue = RandomCatalogue(12, lines);
    WriteFile("games.cat", catalogue);
    asked.clear();
    TStringCollection titles;
    auto file = std::make_unique<TGatedFile>("games.cat");
    file->FailWith = EIO;
    file->FirstFailures = 1;
    LoadCatalogueTitles(std::move(file), SmallPieces, FirstPageLength, titles, "test");
    EXPECT_EQ(asked, std::vector<int>{EIO});
    EXPECT_EQ(Entries(titles, titles.Count()), ModelTitles(catalogue));
  }
  SetCriticalErrorHandler(nullptr);
}

// A read of the build that fails and is not retried (another error, or Esc
// on the prompt) ends the process with its number once the list is needed.
TEST(TitleLoaderDeathTest, AFailedReadInTheBuildIsFatalWhenTheListIsWaitedFor) {
  TTempDir directory;
  WriteFile("games.cat", RandomCatalogue(11, 20000));
  for (auto [error, digits] : {std::pair{EACCES, "013"}, std::pair{EIO, "005"}}) {
    EXPECT_EXIT(
        {
          ConsoleOutput::SetOutput(OpenAppendFile("console.log"));
          SetCriticalErrorHandler([](int) { return false; });
          auto file = std::make_unique<TGatedFile>("games.cat");
          file->FailWith = error;
          file->Failures = 1;
          TStringCollection titles;
          LoadCatalogueTitles(std::move(file), SmallPieces, FirstPageLength, titles, "LoadTitles");
          titles.Count();
        },
        testing::ExitedWithCode(error), "");
    EXPECT_NE(ReadFile("console.log")
                  .find(std::string("Runtime error ") + digits + " at LoadTitles.\r\n"),
              std::string::npos);
  }
}

// A catalogue that cannot be read by position is read once as a stream: the
// first page and the whole list come from that one reading, across the
// kept copy's chunks, and a later reading of the name sees the same bytes.
TEST(TitleLoader, AFifoIsReadOnceAsAStream) {
  TTempDir directory;
  std::string catalogue = RandomCatalogue(12, 12000);
  ASSERT_GT(catalogue.size(), 300u * 1024);
  ASSERT_EQ(mkfifo("games.fifo", 0600), 0);
  std::thread writer([&] {
    int fd = open("games.fifo", O_WRONLY | O_CLOEXEC);
    for (std::size_t at = 0; fd >= 0 && at < catalogue.size();) {
      ssize_t count =
          write(fd, catalogue.data() + at, std::min<std::size_t>(1000, catalogue.size() - at));
      if (count <= 0) break;
      at += static_cast<std::size_t>(count);
    }
    close(fd);
  });
  TOpenedFile opened = OpenKeepingStreams("games.fifo");
  ASSERT_NE(opened.Stream, nullptr);
  TStringCollection titles;
  LoadCatalogueTitles(std::make_unique<TKeptStreamBytesAt>(*opened.Stream), SmallPieces,
                      FirstPageLength, titles, "test");
  writer.join();
  std::vector<std::string> model = ModelTitles(catalogue);
  EXPECT_EQ(Entries(titles, FirstPageLength), Page(model));
  EXPECT_EQ(Entries(titles, titles.Count()), model);
  // Past one 256 KiB chunk; lines over 255 bytes are kept cut.
  EXPECT_GT(KeptCopySize(*opened.Stream), 256u * 1024);
  EXPECT_LT(KeptCopySize(*opened.Stream), catalogue.size());
  TTextFile again(TTextFile::KeepStreams);
  again.Assign("games.fifo");
  ASSERT_EQ(again.Reset(), 0);
  ShortString line;
  std::size_t lines = 0;
  while (!again.Eof()) {
    again.ReadLn(line);
    ++lines;
  }
  EXPECT_EQ(lines, ModelLines(catalogue).size());
}

// The read watch reads the terminal, so only the thread that installed it
// runs it: never one of the load's workers, in the first pass or the build.
TEST(TitleLoader, OnlyTheWatchedThreadRunsTheReadWatch) {
  TTempDir directory;
  const std::string catalogue = RandomCatalogue(14, 20000);
  WriteFile("games.cat", catalogue);
  static std::mutex lock;
  static std::set<std::thread::id> watching;
  watching.clear();
  SetReadWatch(
      [](void*) {
        std::lock_guard<std::mutex> hold(lock);
        watching.insert(std::this_thread::get_id());
      },
      nullptr);
  TStringCollection titles;
  LoadCatalogueTitles(std::make_unique<TFileBytesAt>(open("games.cat", O_RDONLY | O_CLOEXEC)),
                      SmallPieces, FirstPageLength, titles, "test");
  EXPECT_EQ(titles.Count(), ModelTitles(catalogue).size());
  SetReadWatch(nullptr, nullptr);
  EXPECT_EQ(watching, std::set<std::thread::id>{std::this_thread::get_id()});
}

// The standard input on a regular file is read by position like a named
// file, on several threads, from where it stood; its own position ends past
// the farthest byte read, as plain reads would leave it.
TEST(TitleLoaderDeathTest, AStandardInputFileListsTheTitlesFromWhereItStood) {
  TTempDir directory;
  const std::string skipped = "SKIPPED    Not listed\r\n";
  const std::string catalogue = RandomCatalogue(15, 20000);
  WriteFile("games.cat", skipped + catalogue);
  EXPECT_EXIT(
      {
        if (freopen("games.cat", "rb", stdin) == nullptr) _exit(2);
        auto start = static_cast<off_t>(skipped.size());
        if (lseek(STDIN_FILENO, start, SEEK_SET) != start) _exit(3);
        TStringCollection titles;
        LoadCatalogueTitles(OpenedBytesAt(OpenKeepingStreams("")), SmallPieces, FirstPageLength,
                            titles, "test");
        if (Entries(titles, titles.Count()) != ModelTitles(catalogue)) _exit(4);
        if (lseek(STDIN_FILENO, 0, SEEK_CUR) !=
            static_cast<off_t>(skipped.size() + catalogue.size()))
          _exit(5);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
