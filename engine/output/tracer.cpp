/*
 * Follows the lines of one level through a node grid and sends their points to dwplot.
 * grtracelevel checks that the grid fits the values and runs a Tracer, which first starts the
 * lines entering at the boundary and then scans the inner rows for closed ones. Both passes go
 * through startIf to trace, which walks from cell to cell and plots each crossing. They share the
 * caller's mark words, so the boundary pass must come first: the scan would otherwise start an
 * open line in its middle.
 */
#include "engine/output/tracer.h"

#include <cstddef>

#include "engine/draw/pens.h"

namespace zyfon {

namespace {

// With 31 marks the sign bit stays clear, so a word is never negative and bitset can add 1 << k
// for k up to 30 without overflow.
constexpr std::int32_t kMarksPerWord = 31;
// A difference of exactly zero is replaced so that the interpolation stays finite.
constexpr float kSmallestDifference = 1.0e-37f;

struct Node {
    std::int32_t i;
    std::int32_t j;
};

Node operator+(Node a, Node b) {
    return {a.i + b.i, a.j + b.j};
}
Node operator-(Node a, Node b) {
    return {a.i - b.i, a.j - b.j};
}
// Turned by +90 degrees.
Node turned(Node e) {
    return {-e.j, e.i};
}

// A point of the plane in grid coordinates (world minus the origin) with its value.
struct Sample {
    float x;
    float y;
    float v;
};

class Tracer {
  public:
    Tracer(std::span<const float> values, std::int32_t ld, std::int32_t nx, std::int32_t ny,
           float x0, float y0, float dx, float dy, float level, std::vector<std::int32_t>& marks)
        : values_(values),
          ld_(ld),
          nx_(nx),
          ny_(ny),
          x0_(x0),
          y0_(y0),
          dx_(dx),
          dy_(dy),
          level_(level),
          marks_(marks) {}

    void run() {
        marks_.assign(grmarkwords(nx_, ny_), 0);
        // The four loops run down the left side, right along the bottom, up the right side and
        // left along the top, which keeps the grid on the left of L -> H, where trace looks for
        // its first cell.
        for (std::int32_t j = ny_ - 1; j >= 1; --j) startIf({1, j}, {1, j + 1});
        for (std::int32_t i = 2; i <= nx_; ++i) startIf({i, 1}, {i - 1, 1});
        for (std::int32_t j = 2; j <= ny_; ++j) startIf({nx_, j}, {nx_, j - 1});
        for (std::int32_t i = nx_ - 1; i >= 1; --i) startIf({i, ny_}, {i + 1, ny_});
        // Rows 1 and ny are left out because their edges belong to the boundary pass.
        for (std::int32_t j = 2; j <= ny_ - 1; ++j) {
            for (std::int32_t i = 2; i <= nx_; ++i) {
                if (!marked({i, j})) startIf({i, j}, {i - 1, j});
            }
        }
    }

  private:
    float value(Node n) const {
        return values_[static_cast<std::size_t>(n.j - 1) * static_cast<std::size_t>(ld_) +
                       static_cast<std::size_t>(n.i - 1)];
    }
    bool high(float v) const { return v > level_; }
    bool high(Node n) const { return high(value(n)); }
    bool inside(Node n) const { return n.i >= 1 && n.i <= nx_ && n.j >= 1 && n.j <= ny_; }
    Sample sample(Node n) const {
        return {static_cast<float>(n.i - 1) * dx_, static_cast<float>(n.j - 1) * dy_, value(n)};
    }

    std::size_t markIndex(Node n) const {
        return static_cast<std::size_t>(n.j - 1) * static_cast<std::size_t>(nx_) +
               static_cast<std::size_t>(n.i - 1);
    }
    bool marked(Node n) const {
        std::size_t index = markIndex(n);
        return isTrue(lfbittest(marks_[index / kMarksPerWord],
                                static_cast<std::int32_t>(index % kMarksPerWord)));
    }
    // Sets the mark; true when it was set already.
    bool mark(Node n) {
        std::size_t index = markIndex(n);
        return isTrue(bitset(marks_[index / kMarksPerWord],
                             static_cast<std::int32_t>(index % kMarksPerWord)));
    }

    // The crossing of the level on the segment from a (high) to b (low).
    void plot(const Sample& a, const Sample& b) {
        // With a.v = 12, b.v = 4 and level 10, t = 2 / 8 = 0.25, a quarter of the way from a to b.
        // A low value equal to the level gives t = 1, the point b itself.
        float d = a.v - b.v;
        if (d == 0.0f) d = kSmallestDifference;
        float t = (a.v - level_) / d;
        ComplexF point(x0_ + (a.x - t * (a.x - b.x)), y0_ + (a.y - t * (a.y - b.y)));
        dwplot(point, pen_);
        pen_ = kPenLine;
    }

    void startIf(Node h, Node l) {
        if (high(h) && !high(l)) trace(h, l);
    }

    void trace(Node h, Node l) {
        pen_ = kPenMove;
        // Each cell is crossed at most twice (at a saddle), so no line of a grid has more steps
        // than this; the bound makes the walk end whatever the values hold.
        std::size_t steps = 2 * static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_) + 2;
        while (steps-- > 0) {
            Sample sh = sample(h);
            Sample sl = sample(l);
            // Plotted before both exit tests, so an open line reaches the boundary and a closed
            // one returns to its starting point.
            plot(sh, sl);
            Node e = h - l;
            // For l = (2, 2) and h = (3, 2) this gives t = (2, 3) and d = (3, 3). Both ends shift
            // alike, so testing t covers d too.
            Node t = l + turned(e);
            if (!inside(t)) return;
            // Only crossings towards larger j are marked. A closed line must have one, and the
            // scan starts on such an edge: the first step sets the mark and coming back to it ends
            // the line.
            if (e.i == 1 && e.j == 0 && mark(h)) return;
            Node d = h + turned(e);
            Sample st = sample(t);
            Sample sd = sample(d);
            Sample sc{static_cast<float>(t.i + h.i - 2) * dx_ / 2.0f,
                      static_cast<float>(t.j + h.j - 2) * dy_ / 2.0f,
                      (sl.v + sh.v + st.v + sd.v) / 4.0f};
            // With a high centre the line passes the low corners l, t, d in turn until a high one
            // follows; h and l then become the ends of the side it leaves by. In a saddle (h and t
            // high) it leaves between l and t.
            if (high(sc.v)) {
                plot(sc, sl);
                if (high(st.v)) {
                    h = t;
                    continue;
                }
                plot(sc, st);
                if (high(sd.v)) {
                    h = d;
                    l = t;
                    continue;
                }
                plot(sc, sd);
                l = d;
                continue;
            }
            // With a low centre the line passes the high corners h, d, t instead, and the same
            // saddle is left between h and d.
            plot(sh, sc);
            if (!high(sd.v)) {
                l = d;
                continue;
            }
            plot(sd, sc);
            if (high(st.v)) {
                plot(st, sc);
                h = t;
                continue;
            }
            h = d;
            l = t;
        }
    }

    std::span<const float> values_;
    std::int32_t ld_, nx_, ny_;
    float x0_, y0_, dx_, dy_, level_;
    std::vector<std::int32_t>& marks_;
    std::int32_t pen_ = kPenMove;
};

}  // namespace

std::size_t grmarkwords(std::int32_t nx, std::int32_t ny) {
    std::size_t nodes = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    // Rounds up: 31 nodes need 1 word, 32 need 2. The zero case is separate because nodes - 1
    // would wrap round.
    return nodes == 0 ? 1 : (nodes - 1) / kMarksPerWord + 1;
}

void grtracelevel(std::span<const float> values, std::int32_t ld, std::int32_t nx, std::int32_t ny,
                  float x0, float y0, float dx, float dy, float level,
                  std::vector<std::int32_t>& marks) {
    if (nx < 2 || ny < 2 || ld < nx) return;
    // The last row needs only nx values, not a full ld: nx = 3, ny = 2 and ld = 5 need 5 + 3 = 8.
    std::size_t needed = static_cast<std::size_t>(ny - 1) * static_cast<std::size_t>(ld) +
                         static_cast<std::size_t>(nx);
    if (needed > values.size()) return;
    Tracer(values, ld, nx, ny, x0, y0, dx, dy, level, marks).run();
}

Logical lfbittest(std::int32_t word, std::int32_t k) {
    return toLogical(((word >> k) & 1) != 0);
}

Logical bitset(std::int32_t& word, std::int32_t k) {
    Logical before = lfbittest(word, k);
    // Adding sets the bit only because it is known to be clear; otherwise it would carry into the
    // next one.
    if (!isTrue(before)) word += std::int32_t{1} << k;
    return before;
}

}  // namespace zyfon
