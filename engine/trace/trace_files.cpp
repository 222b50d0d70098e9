#include "engine/trace/trace_files.h"

#include <algorithm>
#include <complex>
#include <memory>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/reader_sites.h"
#include "engine/command/records.h"
#include "engine/command/unitio.h"
#include "engine/draw/drawset.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/files/gridfile.h"
#include "engine/model/limits.h"
#include "engine/trace/section_record.h"
#include "engine/trace/trace_draw.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_recording.h"
#include "engine/trace/trace_section_view.h"
#include "engine/trace/trace_store.h"

namespace zyfon {

namespace {

constexpr const char* kPointReadError = "+++ERROR IN READING POINTS ON PATHLINES+++";

// The record before the current one, kept between reads of pathline files.
struct PreviousRecord {
    ComplexF p{1e20f, 0.0f};
    float s = 0.0f;
    float z = 0.0f;
    std::int32_t layer = 0;
};
PreviousRecord previousRecord;

bool isPenCode(std::int32_t code) {
    return code == kPathPenMove || code == kPathPenDraw || code == kPathPenMark;
}

// The code of the next record: a pen code, the separator or the end marker. A file whose
// stream ends here was cut short before its end marker: error -1.
std::int32_t readCode(std::int32_t unit, std::int32_t& error) {
    std::int32_t value = 0;
    if (error == 0 && iostreamatend(unit)) error = -1;
    iotransfer4(&value, 1, unit, kIoRead, error);
    return value;
}

// The record layer's end of a read transfer.
void endRead(std::int32_t unit) {
    std::int32_t ended = 0;
    ioend(kIoRead, unit, ended);
}

// A point record after its pen code: the map point, z, s, t, c and the layer.
struct PointRecord {
    ComplexF p{};
    std::array<float, 4> v{};  // z, s, t, c
    std::int32_t layer = 0;
};

// The layer of a point lies in a layer (1..6), in a separating boundary (-1..-5) or in neither
// (0): the section view of a pathline walks the layers from its lowest to its highest.
bool validPointLayer(std::int32_t layer) {
    return layer >= -kMaxBoundaries && layer <= kMaxLayers;
}

void readPointRecord(PointRecord& r, std::int32_t unit, std::int32_t& error) {
    error = 0;
    iotransfer8(&r.p, 1, unit, kIoRead, error);
    iotransfer4(r.v.data(), 4, unit, kIoRead, error);
    iotransfer4(&r.layer, 1, unit, kIoRead, error);
    if (error == 0 && !validPointLayer(r.layer)) error = -1;
    if (error != 0) luwrite(kErrors, {kPointReadError});
}

// What one read of a pathline file does: draw every pathline; measure, for the pathlines that
// pass the picked point, how near they come; or pick one pathline.
enum class PathRead { kDraw, kMeasure, kPick };

// The pathline a pick takes: its number in the file (1 for the first) and the distance from the
// picked point of its nearest segment end that passes the point; 0 when none passes.
struct PathChoice {
    int path = 0;
    float distance = 0.0f;
};

// One read of a pathline file.
class PathReader {
  public:
    PathReader(PathPick& pick, PathRead mode, int target = 0)
        : a_(pick), mode_(mode), picking_(mode != PathRead::kDraw), target_(target) {}

    const PathChoice& nearest() const { return nearest_; }
    // The read ended at a record or a head that did not read, with its message.
    bool failed() const { return failed_; }

    void run(Logical& found) {
        found = kFalse;
        std::int32_t error = 0;
        // The grid's head and settings as they were: a file that turns out not to be a complete
        // pathline file (another kind of file, or one cut short) does not leave its window and
        // settings behind.
        const auto head = grheadwords();
        const auto settings = grsettingswords();
        const std::vector<std::int32_t> keptHead(head.begin(), head.end());
        const std::vector<std::int32_t> keptSettings(settings.begin(), settings.end());
        iobegin(kIoRead, a_.unit, error);
        griosettings(kIoRead, a_.unit, error);
        if (error != 0) {
            luwrite(kErrors, {"+++ERROR IN READING GRID COMMON BLOCK WHILE READING PATHS+++"});
            failed_ = true;
            // A begin that found another transfer running began none.
            if (error != kIoBusy) endRead(a_.unit);
            return;
        }
        const std::int32_t pen = picking_ ? 7 : 3;
        dwlinecolor(pen);
        dwlinetype(pen);
        size_ = QvTr.settings.markersize;
        for (;;) {
            const std::int32_t code = readCode(a_.unit, error);
            if (error == 0 && code == kPathSeparator) {
                if (picking_ && found_) {
                    done_ = true;
                    storing_ = false;
                }
                ++path_;
                continue;
            }
            if (error == 0 && code == kPathFileEnd) {
                endRead(a_.unit);
                if (mode_ == PathRead::kPick && overflow_) overflowMessage();
                dwsetpen(kPenColourAndLineType);
                break;
            }
            PointRecord r;
            if (error == 0 && isPenCode(code)) {
                std::int32_t count = a_.count;
                trreadpoint(a_.store, a_.n, r.layer, count, position_, a_.unit, code, r.p, r.v,
                            error, storing_);
                a_.count = count;
            } else {
                luwrite(kErrors, {kPointReadError});
                error = error == 0 ? -1 : error;
            }
            if (error != 0) {
                failed_ = true;
                endRead(a_.unit);
                std::copy(keptHead.begin(), keptHead.end(), head.begin());
                std::copy(keptSettings.begin(), keptSettings.end(), settings.begin());
                break;
            }
            if (mode_ == PathRead::kMeasure) {
                measureRecord(code, r);
            } else if (picking_) {
                pickRecord(code, r);
            } else {
                trdrawpoint(r.p, code, size_);
            }
        }
        found = toLogical(found_);
    }

  private:
    void overflowMessage() const {
        luwrite(kErrors, {"+++MAX NR. OF POINTS (= " + format::integer(kSectionMaxPoints, 4) +
                              ") ON STREAMLINE EXCEEDED",
                          "TOTAL NUMBER OF POINTS ON STREAMLINE= " + format::integer(copied_, 4) +
                              " ONLY THE FIRST",
                          format::integer(kSectionMaxPoints, 4) + " POINTS ARE STORED+++"});
    }

    // The cross-section arrays and xs, ys at k: map point and distance.
    void copyPoint(std::int32_t k, ComplexF p, float s, bool toSection) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (toSection) {
            Grid.SEC[0][i] = p.real();
            Grid.SEC[1][i] = p.imag();
            Grid.SEC[2][i] = s;
        }
        if (k <= a_.m) {
            a_.xs[i] = p.real();
            a_.ys[i] = p.imag();
        }
    }

    void storePoint(std::int32_t k, std::int32_t pen, ComplexF p, float s, float z, float t,
                    float c, std::int32_t layer) {
        const std::int32_t first = kStorePointValues * (k - 1) + 1;
        const std::array<float, kStorePointValues> values{
            static_cast<float>(pen), p.real(), p.imag(), s, z, t, c, static_cast<float>(layer)};
        for (std::int32_t j = 0; j < kStorePointValues; ++j)
            storeAt(a_.store, first + j) = values[j];
    }

    bool passes(ComplexF p) const {
        const PreviousRecord& b = previousRecord;
        const std::complex<double> q(a_.q.real(), a_.q.imag());
        const std::complex<double> p0(b.p.real(), b.p.imag());
        const std::complex<double> p1(p.real(), p.imag());
        const auto w = static_cast<std::complex<float>>((q - p0) / (p1 - p0));
        const auto distance = static_cast<float>(std::abs(p1 - q));
        return std::abs(w.imag()) <= a_.tol && distance <= a_.tol;
    }

    // A record whose segment from the previous point passes the picked point.
    bool passesAt(std::int32_t code, const PointRecord& r) const {
        return code != kPathPenMove && r.p != previousRecord.p && passes(r.p);
    }

    void measureRecord(std::int32_t code, const PointRecord& r) {
        if (passesAt(code, r)) {
            const auto distance =
                static_cast<float>(std::abs(Complex(r.p) - Complex(a_.q.real(), a_.q.imag())));
            if (nearest_.path == 0 || distance < nearest_.distance) nearest_ = {path_, distance};
        }
        previousRecord = {r.p, r.v[1], r.v[0], r.layer};
    }

    void pickRecord(std::int32_t code, const PointRecord& r) {
        const float z = r.v[0];
        const float s = r.v[1];
        if (done_) {
            remember(r);
            return;
        }
        if (overflow_) {
            ++copied_;
            trdrawpoint(r.p, code, size_);
            previousRecord.p = r.p;
            return;
        }
        if (found_) {
            if (code == kPathPenMove || code == kPathPenDraw) {
                ++copied_;
                overflow_ = copied_ > kSectionMaxPoints;
                copyPoint(copied_, r.p, s, !overflow_);
            }
            trdrawpoint(r.p, code, size_);
        } else if (path_ == target_ && passesAt(code, r)) {
            const PreviousRecord& b = previousRecord;
            found_ = true;
            storing_ = true;
            position_ = 2 * kStorePointValues + 1;
            copied_ = 2;
            a_.count = 2;
            storePoint(1, kPathPenMove, b.p, b.s, b.z, r.v[2], r.v[3], b.layer);
            storePoint(2, kPathPenDraw, r.p, s, z, r.v[2], r.v[3], r.layer);
            copyPoint(1, b.p, b.s, true);
            copyPoint(2, r.p, s, true);
            trdrawpoint(b.p, kPathPenMove, size_);
            trdrawpoint(r.p, kPathPenDraw, size_);
        }
        remember(r);
    }

    void remember(const PointRecord& r) {
        previousRecord = {r.p, r.v[1], r.v[0], r.layer};
        if (found_ && copied_ <= kSectionMaxPoints) {
            Grid.NSEC1 = copied_;
            Grid.NSEC2 = copied_;
            Grid.NSEC3 = copied_;
        }
    }

    PathPick& a_;
    PathRead mode_;
    bool picking_;  // measuring or picking: the pick's pens, nothing drawn before the pathline
    int target_;    // the pathline a pick takes
    int path_ = 1;  // the pathline being read
    PathChoice nearest_;
    bool failed_ = false;
    float size_ = 0.0f;
    bool found_ = false;
    bool done_ = false;
    bool overflow_ = false;
    bool storing_ = false;
    std::int32_t position_ = 0;
    std::int32_t copied_ = 0;
};

// The head of a section-streamline file, read into copies and taken over when complete.
struct SectionHead {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t count = 0;
    Logical direction = kFalse;
    std::array<float, 4> window{};
};

// Items 1 to 4; the curves go into section (a copy of QvSec). False, with the message, when the
// head is unreadable or does not fit the section record.
bool readSectionHead(std::int32_t unit, SectionHead& head, QvSecRecord& section) {
    std::int32_t error = 0;
    iotransfer4(&head.start, 1, unit, kIoRead, error);
    iotransfer4(&head.end, 1, unit, kIoRead, error);
    iotransfer4(&head.count, 1, unit, kIoRead, error);
    const bool fits = validLayer(head.start) && validLayer(head.end) && head.count >= 0 &&
                      head.count <= kSectionMaxPoints;
    if (error == 0 && fits) {
        for (std::int32_t layer = head.start; layer <= head.end; ++layer) {
            const auto l = static_cast<std::size_t>(layer - 1);
            iotransfer4(section.secvalue[l].data(), head.count, unit, kIoRead, error);
            iotransfer4(section.secbase[l].data(), head.count, unit, kIoRead, error);
        }
        iotransfer4(&head.direction, 1, unit, kIoRead, error);
        iotransfer4(head.window.data(), 4, unit, kIoRead, error);
    }
    // At least a separator and the end marker follow the head of a complete file.
    if (error == 0 && fits && !iostreamatend(unit)) return true;
    luwrite(kErrors, {"+++ERROR IN READING SECTION FILE+++"});
    return false;
}

// The rest of a point record of a section-streamline file. Block 1 (the stored pathline) keeps
// the section point as a triple and gives the map point; later blocks give the section point.
void trreadsectionpoint(std::span<float> s, std::int32_t n, std::int32_t pen, std::int32_t& layer,
                        ComplexF& p, std::int32_t unit, std::int32_t& error, std::int32_t block,
                        std::int32_t& position, Logical flip) {
    PointRecord r;
    readPointRecord(r, unit, error);
    if (error != 0) return;
    layer = r.layer;
    const float z = r.v[0];
    const float distance = r.v[1];
    if (block == 1) {
        position += kStoreTripleValues;
        if (position + 2 > n * n) {
            luwrite(kErrors, {"+++PATHLINE FILE TOO LARGE TO BE READ BY PROGRAM, PROCESS "
                              "ABORTED+++"});
            error = kSectionFileTooLarge;
            return;
        }
        storeAt(s, position) = static_cast<float>(pen);
        storeAt(s, position + 1) = distance;
        storeAt(s, position + 2) = z;
        p = r.p;
        return;
    }
    p = {isTrue(flip) ? Grid.X2 - distance : distance, Grid.VFAC * z};
}

// Back to the plan window the display began with.
void restorePlan() {
    trrestoreplanwindow();
    grsetwindow();
}

// At the end of the stored pathline: the section's grid settings and cross-section block, which
// must give the point count of the head and be followed by at least the end marker. False when
// they do not read or do not fit.
bool readSectionBlocks(std::int32_t unit, std::int32_t count) {
    std::int32_t error = 0;
    griosettings(kIoRead, unit, error);
    grsectionio(kIoRead, unit, error);
    return error == 0 && Grid.NSEC1 == count && !iostreamatend(unit);
}

// The section: its window (VFAC given with SREAD), the layer curves and the stored pathline at
// (s, VFAC z).
void drawSection(std::span<const float> s, std::int32_t lastTriple, Logical flip, float vfac) {
    if (vfac > 0.0f) {
        const float r = vfac / Grid.VFAC;
        Grid.VFAC = vfac;
        Grid.Y1 *= r;
        Grid.Y2 *= r;
    }
    if (isTrue(DwMn.pagePause)) {
        lureadline(kSiteSectionPage);
        dwnewpagekeep();
    }
    grsetwindow();
    dwlinecolor(1);
    dwlinetype(1);
    secdrawlayers(QvSec.seclayerstart, QvSec.seclayerend, flip, kTrue, kTrue);
    dwlinecolor(2);
    dwlinetype(2);
    const float size = QvTr.settings.markersize;
    for (std::int32_t j = 1; j + 2 <= lastTriple; j += kStoreTripleValues) {
        const std::int32_t pen = dwround(storeAt(s, j));
        const float h = storeAt(s, j + 1);
        trdrawpoint({isTrue(flip) ? Grid.X2 - h : h, Grid.VFAC * storeAt(s, j + 2)}, pen, size);
    }
}

}  // namespace

void trsavesection(std::span<const float> s, std::int32_t count, std::int32_t unit,
                   std::int32_t mode, std::int32_t& error) {
    error = 0;
    iobegin(mode, unit, error);
    if (error != 0) return;
    QvSecRecord& sec = QvSec;
    iotransfer4(&sec.seclayerstart, 1, unit, mode, error);
    iotransfer4(&sec.seclayerend, 1, unit, mode, error);
    iotransfer4(&Grid.NSEC1, 1, unit, mode, error);
    // A range outside the layers is refused here as every reader refuses it.
    if (!validLayer(sec.seclayerstart) || !validLayer(sec.seclayerend)) error = -1;
    for (std::int32_t layer = sec.seclayerstart; layer <= sec.seclayerend && error == 0; ++layer) {
        const auto l = static_cast<std::size_t>(layer - 1);
        iotransfer4(sec.secvalue[l].data(), Grid.NSEC1, unit, mode, error);
        iotransfer4(sec.secbase[l].data(), Grid.NSEC1, unit, mode, error);
    }
    Logical forward = lftrforward();
    iotransfer4(&forward, 1, unit, mode, error);
    trsavesectionwindow();
    trrestoreplanwindow();
    std::array<float, 4> window{Grid.X1, Grid.Y1, Grid.X2, Grid.Y2};
    iotransfer4(window.data(), 4, unit, mode, error);
    trrestoresectionwindow();
    for (std::int32_t k = 1; k <= count; ++k) {
        const std::int32_t first = kStorePointValues * (k - 1) + 1;
        std::int32_t pen = dwround(storeAt(s, first + kStorePen));
        iotransfer4(&pen, 1, unit, mode, error);
        if (error != 0) return;
        ComplexF p(storeAt(s, first + kStoreX), storeAt(s, first + kStoreY));
        iotransfer8(&p, 1, unit, mode, error);
        std::array<float, 4> v{storeAt(s, first + kStoreZ), storeAt(s, first + kStoreS),
                               storeAt(s, first + kStoreT), storeAt(s, first + kStoreC)};
        iotransfer4(v.data(), 2, unit, mode, error);
        iotransfer4(v.data() + 2, 2, unit, mode, error);
        std::int32_t layer = dwround(storeAt(s, first + kStoreLayer));
        iotransfer4(&layer, 1, unit, mode, error);
    }
    std::int32_t separator = kPathSeparator;
    iotransfer4(&separator, 1, unit, mode, error);
    griosettings(mode, unit, error);
    grsectionio(mode, unit, error);
}

void trdrawpaths(PathPick& pick, Logical& found) {
    PathReader(pick, PathRead::kDraw).run(found);
}

void trreadpaths(PathPick& pick, Logical& found) {
    // Several pathlines may pass the point, a fan round a well all of them: the one that comes
    // nearest is picked (the first of equals), so a read first measures them all.
    const PreviousRecord before = previousRecord;
    PathReader measure(pick, PathRead::kMeasure);
    Logical read = kFalse;
    measure.run(read);
    found = kFalse;
    // A file that does not read to its end (its message given) is not picked from.
    if (measure.failed() || measure.nearest().path == 0) return;
    previousRecord = before;
    unitio::rewind(pick.unit);
    PathReader(pick, PathRead::kPick, measure.nearest().path).run(found);
}

void trreadpoint(std::span<float> s, std::int32_t n, std::int32_t& layer, std::int32_t& count,
                 std::int32_t& position, std::int32_t unit, std::int32_t pen, ComplexF& p,
                 std::array<float, 4>& v, std::int32_t& error, bool& storing) {
    PointRecord r;
    readPointRecord(r, unit, error);
    if (error != 0) return;
    p = r.p;
    v = r.v;
    layer = r.layer;
    if (!storing) return;
    if (position > n * n - kStorePointValues) {
        luwrite(kErrors, {"+++TOO MANY POINTS ON PATHLINE (MAX NUMBER= " +
                              format::integer(n * n / kStorePointValues, 6) + ")",
                          "REMAINING POINTS NOT STORED+++"});
        storing = false;
        return;
    }
    const std::array<float, kStorePointValues> values{
        static_cast<float>(pen),  p.real(), p.imag(), v[1], v[0], v[2], v[3],
        static_cast<float>(layer)};
    for (std::int32_t j = 0; j < kStorePointValues; ++j) storeAt(s, position + j) = values[j];
    position += kStorePointValues;
    ++count;
}

void trreadsection(std::span<float> s, std::int32_t n, std::int32_t unit, std::int32_t& error,
                   float vfac) {
    const float size = QvTr.settings.markersize;
    dwlinecolor(2);
    dwlinetype(2);
    std::int32_t block = 1;
    std::int32_t position = -2;
    error = 0;
    iobegin(kIoRead, unit, error);
    if (error != 0) {
        if (error != kIoBusy) endRead(unit);
        return;
    }
    SectionHead head;
    // The curves go into a copy (of record size, so not on the stack), and the grid record is
    // kept as it was: both are taken over only when the section is complete (its head, the
    // stored pathline, the grid settings and the cross-section block), so that a refused or cut
    // file leaves the section record, the cross-section block and the window as they were.
    const auto section = std::make_unique<QvSecRecord>(QvSec);
    if (!readSectionHead(unit, head, *section)) {
        error = -1;
        endRead(unit);
        return;
    }
    section->seclayerstart = head.start;
    section->seclayerend = head.end;
    const auto keptGrid = std::make_unique<GridRecord>(Grid);
    bool complete = false;
    const auto fail = [&](std::int32_t code) {
        error = code;
        endRead(unit);
        if (!complete) Grid = *keptGrid;
        restorePlan();
    };
    const Logical flip = toLogical(!isTrue(head.direction));
    trsaveplanwindow();
    Grid.X1 = head.window[0];
    Grid.Y1 = head.window[1];
    Grid.X2 = head.window[2];
    Grid.Y2 = head.window[3];
    grsetwindow();
    for (;;) {
        const std::int32_t code = readCode(unit, error);
        if (error == 0 && code == kPathSeparator) {
            if (block == 1) {
                if (!readSectionBlocks(unit, head.count)) {
                    luwrite(kErrors, {"+++ERROR IN READING SECTION FILE+++"});
                    fail(-1);
                    return;
                }
                QvSec = *section;
                complete = true;
                drawSection(s, position + 2, flip, vfac);
            }
            position = -2;
            ++block;
            continue;
        }
        if (error == 0 && code == kPathFileEnd) {
            endRead(unit);
            restorePlan();
            dwsetpen(kPenColourAndLineType);
            return;
        }
        if (error != 0 || !isPenCode(code)) {
            luwrite(kErrors, {kPointReadError});
            fail(error == 0 ? -1 : error);
            return;
        }
        std::int32_t layer = 0;
        ComplexF p{};
        trreadsectionpoint(s, n, code, layer, p, unit, error, block, position, flip);
        if (error != 0) {
            fail(error);
            return;
        }
        trlinetype(layer);
        trdrawpoint(p, code, size);
    }
}

void trfilesstartstate() {
    previousRecord = {};
}

}  // namespace zyfon
