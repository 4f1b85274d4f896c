#pragma once

#include "tests/shell/window_fixture.h"

#include "shell/tray_menu.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace tavrin::testing {

// The window started as the program starts it, with quendar.cfg in a folder of its own and a
// program folder holding the sounds and pictures.
class ShellTest : public WindowTest {
protected:
    ShellTest() { preferencesFolder_ = preferences_.path(); }

    std::filesystem::path cfg() const { return preferences_ / "quendar.cfg"; }
    std::string cfgBytes() const { return readFile(cfg()); }
    // A file of `length` zero bytes with the given bytes at their 1-based positions.
    void writeCfg(std::size_t length,
                  std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes = {});
    // The byte at a 1-based position of quendar.cfg.
    unsigned byteAt(std::size_t position) const;
    std::int32_t numberAt(std::size_t position) const; // 32-bit signed

    // The program folder with the tables, every sound (null_.wav too) and the example pictures.
    std::filesystem::path fullProgramFolder();

    TrayMenu& menu() const { return window_->menu(); }
    // The checked item of a submenu, -1 for none.
    template <std::size_t N> static int checked(const std::array<QAction*, N>& items) {
        for (std::size_t i = 0; i < N; ++i)
            if (items[i]->isChecked())
                return static_cast<int>(i);
        return -1;
    }

    TempDir preferences_;
};

} // namespace tavrin::testing
