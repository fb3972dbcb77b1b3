// Whole files replaced, flushed in order, beside what else shares their folder: another
// copy of the game saving the same file, and what killed saves and strangers left there.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_file.h"
#include "tests/support/pipe_deadline.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Holds a save at its flush to the disk, the moment its whole text is written and not
// yet in place, until the test lets it go. A save that ends without a flush counts as
// having arrived, so a broken save cannot keep the test waiting.
class FlushGate {
public:
    void Arrive()
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    // The save ended, flushed or not: nothing is held any more.
    void Leave()
    {
        std::lock_guard<std::mutex> lock(mutex);
        arrived = open = true;
        changed.notify_all();
    }
    void WaitForArrival()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return arrived; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool open = false;
};

thread_local FlushGate* tGate = nullptr;

// What each flush of a thread's save was of, and whether the new text was in place yet.
class FlushLog {
public:
    FlushLog(const fs::path& target, std::string text)
        : folder(fs::canonical(target.parent_path())), target(target), text(std::move(text))
    {
    }

    void Record(int descriptor)
    {
        const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor));
        std::string what = path == folder ? "the folder" : path.string();
        const std::string name = path.filename().string();
        if (path.parent_path() == folder && name.rfind(target.filename().string() + ".", 0) == 0 &&
            path.extension() == ".part")
            what = "the temporary file";
        struct stat status = {};
        if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
            what += " with " + std::to_string(status.st_size) + " bytes";
        flushes.push_back(what + (ReadFile(target) == text ? ", after the rename" : ", before the rename"));
    }

    std::vector<std::string> flushes;

private:
    fs::path folder;
    fs::path target;
    std::string text;
};

thread_local FlushLog* tFlushLog = nullptr;

// A file system that cannot lock (some network and FUSE ones) fails every lock of a
// thread with this reason, when it is set.
thread_local int tLockFailure = 0;

}  // namespace

extern "C" int flock(int descriptor, int operation)
{
    if (tLockFailure != 0) {
        errno = tLockFailure;
        return -1;
    }
    return static_cast<int>(syscall(SYS_flock, descriptor, operation));
}

// Every flush of this program passes here: a thread with a gate stops at it first.
extern "C" int fsync(int descriptor)
{
    if (tGate)
        tGate->Arrive();
    if (tFlushLog)
        tFlushLog->Record(descriptor);
    return static_cast<int>(syscall(SYS_fsync, descriptor));
}

namespace {

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/text_file_XXXXXX";
        root = mkdtemp(pattern);
        folder = root / "saves";
        fs::create_directory(folder);
    }
    void TearDown() override
    {
        SetTemporaryNameSource(getrandom);
        fs::remove_all(root);
    }

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename());
        return names;
    }

    fs::path root;
    fs::path folder;
};

// One copy of the game saving a file.
struct Writer {
    explicit Writer(const std::string& text) : text(text) {}

    void Start(const fs::path& file, bool held)
    {
        thread = std::thread([this, file, held] {
            tGate = held ? &gate : nullptr;
            std::string error;
            saved = ReplaceTextFile(file.string(), text, error);
            this->error = error;
            tGate = nullptr;
            gate.Leave();
        });
        if (held)
            gate.WaitForArrival();
    }
    void Finish()
    {
        gate.Open();
        thread.join();
    }

    std::string text;
    FlushGate gate;
    std::thread thread;
    bool saved = false;
    std::string error;
};

// Whose whole text the file holds, if anyone's.
std::string Whose(const std::string& text, const Writer& first, const Writer& second)
{
    if (text == first.text)
        return "the first's";
    if (text == second.text)
        return "the second's";
    return "no one's: " + std::to_string(text.size()) + " bytes";
}

// Two copies of the game save one file at once, each held at its flush while the other
// goes on, in both orders. Each save succeeds, and the file is whole: the text of the
// one that finished last. No temporary file is left.
TEST_F(TextFileTest, TwoWritersOfOneFileLeaveTheWholeTextOfTheLastOne)
{
    const struct {
        const char* order;
        bool secondHeld;     // the second waits at its flush too, and the first goes on first
        bool firstIsLast;
    } orders[] = {
        {"the second saves whole while the first waits", false, true},
        {"both wait, the first goes on first", true, false},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.order);
        const fs::path file = folder / "gamestate.db";
        std::ofstream(file) << "the old file\n";
        Writer first(std::string(64 * 1024, 'a') + "\n");
        Writer second(std::string(1000, 'b') + "\n");

        first.Start(file, true);
        second.Start(file, order.secondHeld);
        if (order.secondHeld) {
            first.Finish();
            second.Finish();
        } else {
            second.Finish();
            first.Finish();
        }

        EXPECT_TRUE(first.saved) << first.error;
        EXPECT_TRUE(second.saved) << second.error;
        EXPECT_EQ(Whose(ReadFile(file), first, second), order.firstIsLast ? "the first's" : "the second's");
        EXPECT_EQ(Names(), std::set<std::string>{"gamestate.db"});
    }
}

// What killed saves and strangers left beside the file. A save sweeps away only what a
// killed save of that file left: a regular file named as its temporary files are, that
// no living save holds. Everything else stays as it was, and no link is followed out of
// the folder.
TEST_F(TextFileTest, ASaveRemovesOnlyWhatKilledSavesOfItsFileLeft)
{
    const fs::path outside = root / "outside.txt";
    std::ofstream(outside) << "not the game's\n";
    const auto regular = [](const fs::path& path) { std::ofstream(path) << "left over\n"; };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool kept;
    } entries[] = {
        {"save.txt.Ab12Cd.part", regular, false},  // a killed save's
        {"save.txt.Xy34Zw.part", regular, true},   // a living save's: locked below
        {"save.txt.Qw56Er.part", [](const fs::path& path) { fs::create_directories(path / "inside"); }, true},
        {"save.txt.Ty78Ui.part", [&](const fs::path& path) { fs::create_symlink(outside, path); }, true},
        {"save.txt.part", [&](const fs::path& path) { fs::create_symlink(outside, path); }, true},
        {"save.txt.Ab12C.part", regular, true},
        {"save.txt.Ab-2Cd.part", regular, true},
        {"save.txt.Ab12Cd.part~", regular, true},
        {"other.txt.Ab12Cd.part", regular, true},
    };
    std::set<std::string> kept{"save.txt"};
    for (const auto& entry : entries) {
        entry.make(folder / entry.name);
        if (entry.kept)
            kept.insert(entry.name);
    }
    const int living = open((folder / "save.txt.Xy34Zw.part").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(living, LOCK_EX), 0);

    std::string error;
    EXPECT_TRUE(ReplaceTextFile((folder / "save.txt").string(), "the new file\n", error)) << error;

    EXPECT_EQ(ReadFile(folder / "save.txt"), "the new file\n");
    EXPECT_EQ(Names(), kept);
    EXPECT_EQ(ReadFile(outside), "not the game's\n");
    EXPECT_EQ(ReadFile(folder / "save.txt.Xy34Zw.part"), "left over\n");
    EXPECT_TRUE(fs::is_directory(folder / "save.txt.Qw56Er.part" / "inside"));
    EXPECT_TRUE(fs::is_symlink(folder / "save.txt.part"));
    close(living);
}

// Where no file can be locked, a save fails with that reason at once: the old file stays
// as it was and no temporary file is left behind.
TEST_F(TextFileTest, ASaveWhereNothingCanBeLockedFailsWithTheReasonAndLeavesNothing)
{
    for (const int reason : {ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(std::strerror(reason));
        std::ofstream(folder / "save.txt") << "the old file\n";
        std::string error;
        tLockFailure = reason;
        const bool saved = ReplaceTextFile((folder / "save.txt").string(), "the new file\n", error);
        tLockFailure = 0;
        EXPECT_FALSE(saved);
        EXPECT_EQ(error, std::strerror(reason));
        EXPECT_EQ(ReadFile(folder / "save.txt"), "the old file\n");
        EXPECT_EQ(Names(), std::set<std::string>{"save.txt"});
    }
}

// One save's flushes, in order: the temporary file with the whole text, before it is
// renamed into place, so that a power cut cannot leave the name on an empty or partial
// file; then the folder, so that the rename itself is on the disk.
TEST_F(TextFileTest, ASaveFlushesItsTextBeforeTheRenameAndTheFolderAfter)
{
    const fs::path file = folder / "save.txt";
    std::ofstream(file) << "the old file\n";
    const std::string text = "the new file\n";
    FlushLog log(file, text);
    std::string error;
    tFlushLog = &log;
    const bool saved = ReplaceTextFile(file.string(), text, error);
    tFlushLog = nullptr;

    EXPECT_TRUE(saved) << error;
    EXPECT_EQ(log.flushes, (std::vector<std::string>{"the temporary file with 13 bytes, before the rename",
                                                     "the folder, after the rename"}));
}

// What a save's first name draws: "AAAAAA" (bytes of 0), then "BBBBBB". At the first
// draw, after the save's sweep of what killed saves left, something of another's appears
// at that name.
std::function<void()> gAtFirstDraw;
int gDraws = 0;

ssize_t FirstNameTaken(void* buffer, size_t length, unsigned int)
{
    if (gDraws++ == 0)
        gAtFirstDraw();
    std::memset(buffer, gDraws == 1 ? 0 : 1, length);
    return static_cast<ssize_t>(length);
}

// What stands at a path, as far as a save could change it: its kind, its inode and what
// it holds (a file's text, a link's target, a folder's names); "nothing" for no entry.
std::string Standing(const fs::path& path)
{
    struct stat status = {};
    if (lstat(path.c_str(), &status) != 0)
        return "nothing";
    std::string holds;
    if (S_ISREG(status.st_mode))
        holds = "file holding \"" + ReadFile(path) + "\"";
    else if (S_ISLNK(status.st_mode))
        holds = "link to " + fs::read_symlink(path).string();
    else if (S_ISDIR(status.st_mode)) {
        holds = "folder of";
        for (const auto& entry : fs::directory_iterator(path))
            holds += " " + entry.path().filename().string();
    } else if (S_ISFIFO(status.st_mode))
        holds = "pipe";
    return holds + ", inode " + std::to_string(status.st_ino);
}

// Whatever is done to the entry at a path from now on: opened, read, written, changed,
// moved or removed; a link is watched itself, not followed.
class EntryWatch {
public:
    EntryWatch() : handle(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~EntryWatch() { close(handle); }

    void Watch(const fs::path& path)
    {
        EXPECT_GE(inotify_add_watch(handle, path.c_str(),
                                    IN_DONT_FOLLOW | IN_OPEN | IN_ACCESS | IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF |
                                        IN_DELETE_SELF),
                  0)
            << path;
    }

    std::string Done()
    {
        const struct {
            uint32_t mask;
            const char* word;
        } words[] = {{IN_OPEN, " opened"},     {IN_ACCESS, " read"},    {IN_MODIFY, " written"},
                     {IN_ATTRIB, " changed"}, {IN_MOVE_SELF, " moved"}, {IN_DELETE_SELF, " removed"}};
        std::string done;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = read(handle, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                for (const auto& word : words) {
                    if (event->mask & word.mask)
                        done += word.word;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return done;
    }

private:
    int handle;
};

// The first name a save draws is taken, between its sweep and its making of the file, by
// what another program may put there. The save makes its file only where nothing is: it
// lands whole on its next name, and what was at the first is exactly as it was, neither
// opened, followed, written nor moved, a running save's lock notwithstanding.
TEST_F(TextFileTest, ASaveWhoseFirstNameIsTakenLeavesWhatIsThereAndLandsOnTheNext)
{
    const fs::path outside = root / "outside.txt";
    std::ofstream(outside) << "not the game's\n";
    int running = -1;
    const struct {
        const char* what;
        std::function<void(const fs::path&)> put;
    } taken[] = {
        {"a folder",
         [](const fs::path& path) {
             fs::create_directory(path);
             std::ofstream(path / "inside") << "kept\n";
         }},
        {"a pipe", [](const fs::path& path) { EXPECT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a link out of the folder", [&](const fs::path& path) { fs::create_symlink(outside, path); }},
        {"another program's file", [](const fs::path& path) { std::ofstream(path) << "another program's\n"; }},
        {"a running save's file",
         [&](const fs::path& path) {
             std::ofstream(path) << "a running save's\n";
             running = open(path.c_str(), O_RDONLY | O_CLOEXEC);
             EXPECT_EQ(flock(running, LOCK_EX), 0);
         }},
    };
    const fs::path file = folder / "save.txt", first = folder / "save.txt.AAAAAA.part";
    SetTemporaryNameSource(FirstNameTaken);
    PipeDeadline deadline;
    for (const auto& thing : taken) {
        SCOPED_TRACE(thing.what);
        std::ofstream(file) << "the old file\n";
        std::string before;
        EntryWatch watch;
        gDraws = 0;
        gAtFirstDraw = [&] {
            thing.put(first);
            before = Standing(first);
            watch.Watch(first);
        };

        std::string error;
        EXPECT_TRUE(ReplaceTextFile(file.string(), "the new file\n", error)) << error;

        EXPECT_EQ(ReadFile(file), "the new file\n");
        EXPECT_EQ(Names(), (std::set<std::string>{"save.txt", "save.txt.AAAAAA.part"}));
        EXPECT_EQ(watch.Done(), "");
        EXPECT_EQ(Standing(first), before);
        EXPECT_EQ(ReadFile(outside), "not the game's\n");
        fs::remove_all(first);
        if (running >= 0)
            close(running);
        running = -1;
    }
    std::set<std::string> besideTheFolder;
    for (const auto& entry : fs::directory_iterator(root))
        besideTheFolder.insert(entry.path().filename());
    EXPECT_EQ(besideTheFolder, (std::set<std::string>{"outside.txt", "saves"}));
}

}  // namespace
