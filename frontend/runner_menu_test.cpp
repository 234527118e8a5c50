#include <cstdlib>
#include <string>

#include "board/png_writer.h"
#include "frontend/runner.h"

namespace port {

namespace {

// The game's pressed bits for a key of the --menu test: u d l r, and a for a punch.
uint16_t MenuTestBits(char key) {
    switch (key) {
    case 'u':
        return 0x08;
    case 'd':
        return 0x04;
    case 'l':
        return 0x02;
    case 'r':
        return 0x01;
    case 'a':
        return 0x10;
    default:
        return 0;
    }
}

}  // namespace

// --menu F:KEYS[:FILE]: before frame F runs, open the menu, feed it the keys, write its
// picture when a file is named and the menu is still open, then close it.
void Runner::MenuTest(uint64_t frame) {
    const std::string& text = options.menu;
    if (text.empty() || std::strtoull(text.c_str(), nullptr, 10) != frame) return;
    std::string keys = text, file;
    bool has_file = false;
    const size_t first = text.find(':');
    if (first != std::string::npos) {
        keys = text.substr(first + 1);
        const size_t second = keys.find(':');
        if (second != std::string::npos) {
            has_file = true;
            file = keys.substr(second + 1);
            keys.resize(second);
        }
    }
    menu.Open(true);
    for (char key : keys) MenuAction(menu.HandleGameInput(MenuTestBits(key)));
    if (has_file && menu.open) {
        std::vector<uint32_t> canvas;
        int width = 0, height = 0;
        MenuBackdrop(canvas, width, height);
        menu.Draw(canvas.data(), width, height);
        std::string ignored;  // a picture that cannot be written is skipped silently
        korvex::WritePng(file, canvas.data(), width, height, width, ignored);
    }
    menu.open = false;
}

}  // namespace port
