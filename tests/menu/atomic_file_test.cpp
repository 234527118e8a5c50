// The shared writer on targets that are no regular file: a FIFO takes the contents in place
// (or fails the save when its reader goes), a socket is refused, and a rename never puts a
// plain file where such a node stands. A regular file replaced keeps its owner, group and mode.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "common/temp_folder.h"
#include "menu/ini/atomic_file.h"
#include "menu/ini/ini.h"

namespace {

namespace fs = std::filesystem;

class SpecialTarget : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }

    size_t FilesInFolder() const {
        return size_t(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()));
    }

    testfiles::TempFolder folder_;
};

// Everything the FIFO holds now, read without waiting.
std::string Drain(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    return text;
}

// The launcher's settings saved through a link to a FIFO that someone reads.
TEST_F(SpecialTarget, AFifoWithAReaderTakesTheContentsInPlace) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0666), 0);
    fs::create_symlink(Path("fifo"), Path("settings.ini"));
    const int reader = open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ornast::Ini ini(Path("settings.ini"));
    ini.set("features", "preset", "pure");
    std::string message;
    EXPECT_TRUE(ini.save(&message)) << message;
    EXPECT_EQ(Drain(reader), "[features]\npreset=pure\n");
    close(reader);
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));
    EXPECT_TRUE(fs::is_symlink(Path("settings.ini")));
    EXPECT_EQ(FilesInFolder(), 2u);
}

// The reader takes one byte and goes away: the save fails, and the program goes on.
TEST_F(SpecialTarget, AFifoWhoseReaderGoesAwayFailsTheSave) {
    const std::string path = Path("fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETFL, 0);
    const int other_writer = open(path.c_str(), O_WRONLY);  // the reader waits for data, not for EOF
    ASSERT_GE(other_writer, 0);
    std::thread reading([reader] {
        char byte;
        (void)read(reader, &byte, 1);
        close(reader);
    });
    std::string message;
    const bool saved = ornast::write_file_atomically(path, std::string(size_t(1) << 20, 'x'), message);
    close(other_writer);  // a save that never reached the FIFO leaves the reader at its end, not waiting
    reading.join();
    EXPECT_FALSE(saved);
    EXPECT_EQ(message, "cannot write " + path + ": " + std::strerror(EPIPE));
    EXPECT_TRUE(fs::is_fifo(path));
}

TEST_F(SpecialTarget, ASocketIsRefused) {
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = Path("socket");
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::string message;
    EXPECT_FALSE(ornast::write_file_atomically(path, "text", message));
    EXPECT_EQ(message, "cannot write " + path + ": a socket is not written over");
    EXPECT_TRUE(fs::is_socket(path));
    EXPECT_EQ(FilesInFolder(), 1u);
    close(listener);
}

// A FIFO made where the file was to go, between the write and the rename.
TEST_F(SpecialTarget, ARenameNeverLandsOnANodeThatAppearedMeanwhile) {
    const std::string path = Path("eeprom.bin");
    {
        ornast::PendingFile pending;
        std::string message;
        ASSERT_TRUE(pending.write(path, "words", message)) << message;
        ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
        EXPECT_FALSE(pending.commit(message));
        EXPECT_EQ(message, "cannot write " + path + ": it is no longer a file that can be replaced");
    }
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(FilesInFolder(), 1u);
}

// Two links naming each other: nothing is written, and both stay links.
TEST_F(SpecialTarget, LinksThatNeverEndAreRefused) {
    fs::create_symlink("b", Path("a"));
    fs::create_symlink("a", Path("b"));
    std::string message;
    EXPECT_FALSE(ornast::write_file_atomically(Path("a"), "text", message));
    EXPECT_EQ(message, "cannot write " + Path("a") + ": " + std::strerror(ELOOP));
    EXPECT_TRUE(fs::is_symlink(Path("a")));
    EXPECT_TRUE(fs::is_symlink(Path("b")));
    EXPECT_EQ(FilesInFolder(), 2u);
}

// A file replaced by root (a run with sudo) keeps its owner, group and mode, set-id bits too:
// chown clears them, so the mode must be given after the owner.
TEST(ReplacedFile, KeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    testfiles::TempFolder folder;
    const std::string path = folder.Path() + "/settings.ini";
    const struct {
        uid_t owner;
        gid_t group;
        mode_t mode;
    } cases[] = {{65534, 65533, 0640}, {65534, 65534, 06750}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.owner) + ":" + std::to_string(c.group) + " " + std::to_string(c.mode));
        std::string message;
        ASSERT_TRUE(ornast::write_file_atomically(path, "old", message)) << message;
        ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        EXPECT_TRUE(ornast::write_file_atomically(path, "new", message)) << message;
        struct stat there {};
        ASSERT_EQ(stat(path.c_str(), &there), 0);
        EXPECT_EQ(there.st_uid, c.owner);
        EXPECT_EQ(there.st_gid, c.group);
        EXPECT_EQ(there.st_mode & 07777, c.mode);
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
        fs::remove(path);
    }
}

}  // namespace
