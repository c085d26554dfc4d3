#pragma once
// `cutpath sheet --out SHEET.png [--columns N] [--title TEXT] [--assets DIR] PICTURE.png...`:
// lays PNG pictures out on one contact sheet, in the order given, left to right and
// top to bottom, each in a cell the size of the largest one and labelled under it
// with its file's name without the extension ("03-start"). For scripts/play.sh,
// which draws every level at its start and its end. The exit code is 0 when the
// sheet is written, 1 when a picture cannot be read or the sheet written, 2 for a
// bad command line.

#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace cutpath {

struct SheetOptions {
    std::string out;                    // --out: the sheet to write (required)
    int columns = 6;                    // --columns: cells a row
    std::string title;                  // --title: a line above the cells ("" none)
    std::vector<std::string> pictures;  // the PNGs, in order (at least one)
    RunOptions run;                     // --assets: where the label font is found
};

// Parses the words after `sheet`. False with a one-line error.
bool ParseSheetOptions(const std::vector<std::string>& args, SheetOptions& out, std::string& error);

int RunSheet(const std::vector<std::string>& args);

}  // namespace cutpath
