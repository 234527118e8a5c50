#include "launcher/core/desktop_entry.h"

#include "menu/ini/atomic_file.h"

namespace {

bool has_control_character(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Escapes of a string value: a backslash is written twice.
std::string string_value(const std::string& text) {
    std::string value;
    for (char c : text) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

}  // namespace

bool desktop_exec_command(const std::string& program, const std::string& extra, std::string& command) {
    if (has_control_character(program)) return false;
    // Inside the quotes " ` $ \ take a backslash; '%' would start a field code. The string
    // escapes apply first, so each of those backslashes is written twice.
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += "\\";
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    command = string_value(quoted);
    if (!extra.empty()) command += " " + extra;
    return true;
}

bool write_desktop_entry(const std::string& path, const std::string& name, const std::string& comment,
                         const std::string& command, const std::string& icon) {
    for (const std::string* value : {&name, &comment, &command, &icon}) {
        if (has_control_character(*value)) return false;
    }
    std::string text = "[Desktop Entry]\nType=Application\nName=" + name + "\nComment=" + comment + "\nExec=" + command + "\n";
    if (!icon.empty()) text += "Icon=" + string_value(icon) + "\n";
    text += "Terminal=false\nCategories=Game;\n";
    std::string ignored;
    return ornast::write_file_atomically(path, text, ignored);
}
