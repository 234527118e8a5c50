// The shared writer on targets that are no regular file: a FIFO takes the contents in place,
// a socket is refused, and a rename never puts a plain file where such a node stands.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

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

}  // namespace
