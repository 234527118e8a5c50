/*
 * Puts the launcher into the Steam library. add_to_steam writes two desktop entries under
 * ~/.local/share/applications, both starting the same target file (one with --play), and copies an
 * icon when the application image carries one. It then hands each entry to Steam through
 * hand_to_steam. shortcut_target picks the file the entries run, and steam_add_url builds the URL
 * that is used when only the steam program is on PATH. Each failure is reported through the
 * message text.
 */
#include "launcher/core/steam_shortcuts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "launcher/core/desktop_entry.h"
#include "launcher/core/path_search.h"
#include "launcher/core/run_and_wait.h"

namespace fs = std::filesystem;

namespace {

constexpr const char kAddTool[] = "steamos-add-to-steam";

const char* nonempty_environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and one set to the empty string both count as absent.
    return value && *value ? value : nullptr;
}

// Created empty when missing; an existing file, or a link placed there, is left alone.
void make_marker(const std::string& marker) {
    // With O_CREAT, O_EXCL makes the open fail on any name that already exists, so only a
    // descriptor for a file created here is closed again; a failure is not reported.
    const int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
}

// Copies the application image's icon; the icon path, or empty when there is none.
std::string install_icon(const fs::path& data_share) {
    const char* appdir = nonempty_environment("APPDIR");
    if (!appdir) return {};
    const fs::path source = fs::path(appdir) / "vtrl.png";
    std::error_code error;
    // An image without vtrl.png, or an APPDIR that can't be read, gives an empty icon path.
    if (!fs::exists(source, error)) return {};
    const fs::path icon = data_share / "icons" / "vtrl.png";
    fs::copy_file(source, icon, fs::copy_options::overwrite_existing, error);
    return icon.string();
}

}  // namespace

std::string steam_add_url(const std::string& path) {
    std::string url = "steam://addnonsteamgame/";
    for (unsigned char c : path) {
        if (std::isalnum(c) && c < 0x80) {
            url += char(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            url += char(c);
        } else {
            char escaped[4];
            // Four bytes hold '%', two hex digits and the terminator; %02X pads, so byte 0x0A
            // gives %0A.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

std::string shortcut_target() {
    if (const char* image = nonempty_environment("APPIMAGE")) return image;
    std::error_code error;
    // /proc/self/exe is the Linux link to the running executable; when it can't be read, error is
    // set and the result is empty.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

bool steam_tools_present() { return find_on_path("steam") || find_on_path(kAddTool); }

bool hand_to_steam(const std::string& entry_path, const std::string& marker) {
    // Only the tool's exit status counts, and the marker is not made on this path.
    if (find_on_path(kAddTool)) return run_and_wait({kAddTool, entry_path}) == 0;
    make_marker(marker);
    return run_and_wait({"steam", steam_add_url(entry_path)}) == 0;
}

bool add_to_steam(std::string& message) {
    const char* home = nonempty_environment("HOME");
    if (!home) {
        message = "No home folder.";
        return false;
    }
    const std::string target = shortcut_target();
    if (target.empty()) {
        message = "Can't tell where the launcher is.";
        return false;
    }
    std::string play_command, launcher_command;
    // Both Exec lines are built before anything is written, so a path that can't be carried leaves
    // no shortcut files behind.
    if (!desktop_exec_command(target, "--play", play_command) || !desktop_exec_command(target, "", launcher_command)) {
        message = "The launcher's path holds characters a shortcut can't carry.";
        return false;
    }

    const fs::path share = fs::path(home) / ".local" / "share";
    const fs::path applications = share / "applications";
    std::error_code ignored;
    // Errors are ignored here; a folder that is still missing shows up as a failed write below.
    fs::create_directories(applications, ignored);
    fs::create_directories(share / "icons", ignored);
    const std::string icon = install_icon(share);

    const std::string game_entry = (applications / "vtrl.desktop").string();
    const std::string launcher_entry = (applications / "vtrl-launcher.desktop").string();
    const bool written =
        write_desktop_entry(game_entry, "Vantorel", "Play Vantorel", play_command, icon) &&
        write_desktop_entry(launcher_entry, "Vantorel Launcher", "Game file, features and controllers for Vantorel",
                            launcher_command, icon);
    if (!written) {
        message = "Can't write the shortcuts in " + applications.string() + ".";
        return false;
    }
    // && stops at the first refusal, so the launcher entry is not handed over when Steam refused
    // the game entry.
    if (hand_to_steam(game_entry) && hand_to_steam(launcher_entry)) {
        message = "Added \"Vantorel\" and \"Vantorel Launcher\" to Steam (Library, Non-Steam). If you move this "
                  "file, add them again.";
        return true;
    }
    message = "Steam didn't take the shortcuts. Is Steam running? You can add " + fs::path(target).filename().string() +
              " with Steam's \"Add a Non-Steam Game\" instead (launch option --play to skip the launcher).";
    return false;
}
