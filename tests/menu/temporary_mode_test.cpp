// A save's temporary file as other users could meet it: one that replaces a file is its owner's
// alone until it has that file's owner and mode, and holds no bytes before; one for a new file
// gets the usual mode less the umask.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/temp_folder.h"
#include "menu/ini/atomic_file.h"

namespace {

// The temporary as the writer's owner and mode calls find it.
struct Seen {
    bool called = false;
    mode_t mode = 0;
    off_t size = -1;
};
Seen at_owner;
Seen at_mode;

Seen Look(int fd) {
    struct stat there {};
    fstat(fd, &there);
    return {true, mode_t(there.st_mode & 07777), there.st_size};
}

std::string Octal(mode_t mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode));
    return text;
}

template <typename Call>
Call Real(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// This program's own fchown and fchmod, seen by the writer linked into it, look at the file
// and pass the call on to the C library's.
extern "C" int fchown(int fd, uid_t owner, gid_t group) noexcept {
    at_owner = Look(fd);
    static const auto real = Real<int (*)(int, uid_t, gid_t)>("fchown");
    return real(fd, owner, group);
}

extern "C" int fchmod(int fd, mode_t mode) noexcept {
    at_mode = Look(fd);
    static const auto real = Real<int (*)(int, mode_t)>("fchmod");
    return real(fd, mode);
}

namespace {

class TemporaryMode : public testing::Test {
protected:
    void TearDown() override { umask(umask_before_); }

    // Saves `path` under `mask`, watching its temporary; the saved file's mode.
    mode_t SaveUnder(mode_t mask, const std::string& path) {
        umask(mask);
        at_owner = {};
        at_mode = {};
        std::string message;
        EXPECT_TRUE(ornast::write_file_atomically(path, "new contents", message)) << message;
        struct stat there {};
        EXPECT_EQ(stat(path.c_str(), &there), 0);
        return there.st_mode & 07777;
    }

    testfiles::TempFolder folder_;
    std::string path_ = folder_.Path() + "/settings.ini";
    mode_t umask_before_ = umask(022);
};

TEST_F(TemporaryMode, OneThatReplacesAFileIsPrivateUntilItHasThatFilesOwnerAndMode) {
    const struct {
        mode_t old_mode;
        mode_t mask;
    } cases[] = {{0600, 022}, {0644, 0}, {0660, 002}, {0640, 077}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + Octal(c.old_mode) + ", umask " + Octal(c.mask));
        std::string message;
        ASSERT_TRUE(ornast::write_file_atomically(path_, "old", message)) << message;
        ASSERT_EQ(chmod(path_.c_str(), c.old_mode), 0);
        EXPECT_EQ(SaveUnder(c.mask, path_), c.old_mode);
        ASSERT_TRUE(at_owner.called);
        EXPECT_EQ(at_owner.mode, 0600u);  // nobody else may open it
        EXPECT_EQ(at_owner.size, 0);
        ASSERT_TRUE(at_mode.called);
        EXPECT_EQ(at_mode.size, 0);  // the bytes come once it has its mode
        unlink(path_.c_str());
    }
}

TEST_F(TemporaryMode, OneForANewFileHasTheUsualModeLessTheUmask) {
    const struct {
        mode_t mask;
        mode_t mode;
    } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}};
    for (const auto& c : cases) {
        SCOPED_TRACE("umask " + Octal(c.mask));
        EXPECT_EQ(SaveUnder(c.mask, path_), c.mode);
        EXPECT_FALSE(at_owner.called);
        EXPECT_FALSE(at_mode.called);
        unlink(path_.c_str());
    }
}

}  // namespace
