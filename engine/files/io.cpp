#include "engine/files/io.h"

#include <string>

#include "engine/base/text.h"
#include "engine/bridge/stubs.h"
#include "engine/command/files.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/pool.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/records.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/files/defaultgrid.h"
#include "engine/files/gridfile.h"
#include "engine/files/solution.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"

namespace zyfon {

namespace {

enum class Selection { Solution, Grid, Both, Difference, Layout, LayoutAndGrid, None };

Selection selectionOf(char answer) {
    switch (matchupchar(answer)) {
        case 'S':
            return Selection::Solution;
        case 'G':
            return Selection::Grid;
        case 'B':
            return Selection::Both;
        case 'D':
            return Selection::Difference;
        case 'L':
            return Selection::Layout;
        case 'P':
            return Selection::LayoutAndGrid;
        default:
            return Selection::None;
    }
}

// The file of the command: its pool unit, closed and given back once. A file to be written goes
// to a temporary beside it and takes its name only when it is complete; until then the old file
// stands.
class CommandFile {
  public:
    ~CommandFile() { close(); }

    // A file to be written is not opened when mayWrite, asked once its name is read, refuses.
    bool take(bool write, Logical (*mayWrite)() = nullptr) {
        std::int32_t error = 0;
        write_ = write;
        unit_ = lugetunit(1, error);
        if (error != 0) {
            unit_ = 0;
            return false;
        }
        if (write) {
            lucreatereplacing(unit_, 1, error, kPrefixSave, replacing_, mayWrite);
        } else {
            luopenold(unit_, 1, error, kPrefixRead);
        }
        if (error == 0) return true;
        // No file was opened: the unit goes back to the pool (and a temporary made is removed).
        if (write) {
            luabandonfile(unit_, replacing_);
        } else {
            lufreeunit(unit_, 1, error);
        }
        unit_ = 0;
        return false;
    }

    // The transfer succeeded: a file written takes its name, a file read is closed. The status
    // (reported when it failed).
    std::int32_t finish() {
        if (!write_) return close();
        std::int32_t status = 0;
        lucommitfile(unit_, replacing_, status);
        unit_ = 0;
        if (status != 0) iofilemessage(" IN CLOSING FILE ", status);
        return status;
    }

    // Closes the file and gives the unit back (a file being written is dropped); the status of
    // the closing (reported when it failed).
    std::int32_t close() {
        if (unit_ == 0) return 0;
        std::int32_t status = 0;
        if (write_) {
            luabandonfile(unit_, replacing_);
        } else {
            lufreeunit(unit_, 1, status);
        }
        unit_ = 0;
        if (status != 0) {
            iofilemessage(" IN CLOSING FILE ", status);
        }
        return status;
    }

    std::int32_t unit() const { return unit_; }

  private:
    std::int32_t unit_ = 0;
    bool write_ = false;
    ReplacingFile replacing_;
};

// The grid changed: the default grid file follows it and the front end redraws.
void gridReplaced(bool clearContours) {
    mngridsavedefault();
    if (clearContours && isTrue(lfdwautoclear())) CLEARGUICONTOURS();
    GUIGRIDCHANGED();
}

// After a refused choice or a failed transfer: whether the selection is asked again (only at
// the console; a command file's next line is its next command).
bool choiceAskedAgain() {
    return luasksagain(kSiteSaveOrReadAskedAgain);
}

}  // namespace

void IO(std::span<float> values, std::int32_t s, std::int32_t mode) {
    bool write = mode == kIoWrite;
    std::int32_t error = 0;
    CommandFile file;
    for (;;) {
        // After a refused choice or a failed transfer the selection is asked again, at the
        // console; a command file's next line is its next command (choiceAskedAgain).
        if (error != 0) {
            luwrite(kErrors, {"+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"});
            file.close();
            error = 0;
            if (!choiceAskedAgain()) return;
        }
        luwrite(kMessages, {write ? "<SOLUTION><GRID><BOTH><RETURN>"
                                  : "<SOLUTION><GRID><BOTH><DIFGRID><RETURN>"});
        char answer = ' ';
        matchreadfirstchar(kSiteSaveOrReadChoice, kSiteSaveOrReadChoiceAgain, answer,
                           "THE SAVE OR READ SELECTION");
        if (matchupchar(answer) == 'R') return;
        Selection selection = selectionOf(answer);
        if (selection == Selection::None) {
            luwrite(kErrors, {"+++ ILLEGAL COMMAND IN IO +++"});
            if (!choiceAskedAgain()) return;
            continue;
        }
        if (selection == Selection::Difference && write) {
            luwrite(kErrors, {"+++DIFGRID ALLOWED ONLY IN READ+++"});
            return;
        }
        bool layout = selection == Selection::Layout || selection == Selection::LayoutAndGrid;
        const bool gridWritten =
            write && (selection == Selection::Grid || selection == Selection::Both ||
                      selection == Selection::LayoutAndGrid);
        // The set-ups that share the grid's storage may have used it since the grid was computed.
        // (Before the file is named: the default file's name takes AFILE.)
        if (gridWritten || selection == Selection::Difference) mngridreaddefault(values);
        // A file that would hold the grid is written only when there is one: after a solution
        // file was read the head holds its settings, the coordinates and values those of the grid
        // before. The file named stays as it was.
        if (!file.take(write, gridWritten ? lfgrwritable : nullptr)) return;
        if (layout && !write) {
            luwrite(kErrors, {"+++LAYOUT CANNOT BE READ; READ SOLUTION INSTEAD+++"});
            file.close();
            if (!choiceAskedAgain()) return;
            continue;
        }
        if (selection == Selection::Difference) {
            if (isTrue(lfdwautoclear())) CLEARGUICONTOURS();
            grdifgrid(values, s, file.unit(), error);
            file.close();
            if (error != 0) {
                luwrite(kErrors, {"SUBTRACTION OF GRIDFILES ABANDONED"});
                return;
            }
            luwrite(kMessages, {"GRIDFILE HAS BEEN SUBTRACTED FROM CURRENT GRID"});
            gridReplaced(false);
            return;
        }
        if (selection == Selection::Solution || selection == Selection::Both) {
            const bool both = selection == Selection::Both;
            if (write) {
                iosolutionfile(values, s, mode, file.unit(), error, both);
                if (error == 0) error = file.finish();
                if (error != 0) continue;
                luwrite(kMessages, {both ? "BOTH SOLUTION AND GRID HAVE BEEN WRITTEN TO FILE"
                                         : "SOLUTION FILE HAS BEEN WRITTEN"});
                grprinttitle(1);
                return;
            }
            // A file that fails to read leaves the model as it was, with its solution state; one
            // that reads holds a solution.
            ModelSnapshot before;
            if (!before.take()) {
                error = -1;
                continue;
            }
            iosolutionfile(values, s, mode, file.unit(), error, both);
            if (error == 0) error = file.finish();
            if (error != 0) {
                if (!before.restore()) {
                    luwrite(kErrors, {"+++THE MODEL AS IT WAS BEFORE THE READ CANNOT BE PUT BACK;",
                                      "THE MODEL HAS BEEN RESET+++"});
                    mnresetfamilies();
                    mnsetsync(kTrue);
                }
                continue;
            }
            mnsolutionsolved();
            if (both) {
                luwrite(kMessages, {"BOTH SOLUTION AND GRID HAVE BEEN READ FROM FILE"});
                gridReplaced(false);
            } else {
                luwrite(kMessages, {"SOLUTION FILE HAS BEEN READ"});
                // The settings came without the grid's coordinates and values.
                grsetvaluesabsent(kTrue);
            }
            grprinttitle(1);
            mnsetsync(kTrue);
            return;
        }
        if (layout) {
            iolayoutfile(values, s, file.unit(), error, selection == Selection::LayoutAndGrid);
            if (error == 0) error = file.finish();
            if (error != 0) continue;
            luwrite(kMessages,
                    {selection == Selection::Layout ? "LAYOUT HAS BEEN WRITTEN TO FILE"
                                                    : "LAYOUT AND GRID HAVE BEEN WRITTEN TO FILE"});
            grprinttitle(1);
            return;
        }
        griobody(values, s, mode, file.unit(), error);
        if (error == 0) error = file.finish();
        if (error != 0) continue;
        if (write) {
            luwrite(kMessages, {"GRIDFILE HAS BEEN WRITTEN"});
        } else {
            luwrite(kMessages, {"GRIDFILE HAS BEEN READ"});
            gridReplaced(true);
        }
        grprinttitle(1);
        return;
    }
}

}  // namespace zyfon
