// The drawing savings a window makes on a machine without a GPU, each of which can be switched off
// to measure it or compare pictures: GRIDIRON_SAVINGS_OFF names them, comma-separated ("changes":
// only what changed since the frame on screen is redrawn; "rows": big images drawn in bands of
// rows; "sky": the sky hidden behind the ground; "art": the art quality chosen for the window's own
// pixels when it shows a larger frame scaled down). The rasteriser's thread count is the player's
// own LP_NUM_THREADS when set.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>

namespace host {

struct Savings {
    bool changes = true;
    bool rows = true;
    bool sky = true;
    bool art = true;

    static Savings fromText(const char* off) {
        Savings s;
        std::istringstream in(off ? off : "");
        for (std::string name; std::getline(in, name, ',');) {
            if (name == "changes") s.changes = false;
            if (name == "rows") s.rows = false;
            if (name == "sky") s.sky = false;
            if (name == "art") s.art = false;
        }
        return s;
    }
    static Savings fromEnvironment() { return fromText(std::getenv("GRIDIRON_SAVINGS_OFF")); }
};

}  // namespace host
