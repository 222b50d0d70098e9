/*
 * Stores a geometry's key in two forms, text and integer characters, and does the plane geometry
 * on points, segments and lines. Both key setters compare the incoming key with the stored one
 * before they change anything, then bring both forms to upper case. SegmentsCross and
 * LineIntersection share one line solver: the first puts range tests around it, the second takes
 * its crossing wherever it lies.
 */
#include "gui/model/geometry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "gui/bridge/numerics_routines.h"

namespace aem {

namespace {

constexpr int kKeyBlank = ' ';
constexpr const char* kArelKey = "AREL";

// Each character passes through unsigned char because std::toupper is undefined for the negative
// values a plain char can hold.
void upperCaseKey(char* text) {
    for (char* c = text; *c != '\0'; ++c) {
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
}

// The slopes, intercepts and crossing of the lines through p1-p2 and q1-q2; false for parallel
// lines or two degenerate ones.
struct LineCrossing {
    double dx1, dx2, dy1, dy2;
    double x, y;
};

bool intersectLines(std::complex<double> p1, std::complex<double> p2, std::complex<double> q1,
                    std::complex<double> q2, LineCrossing& l) {
    l.dx1 = p2.real() - p1.real();
    l.dx2 = q2.real() - q1.real();
    l.dy1 = p2.imag() - p1.imag();
    l.dy2 = q2.imag() - q1.imag();
    // Two vertical lines end here, so at most one dx is zero below and each branch divides only by
    // a dx that is not.
    if (l.dx1 == 0.0 && l.dx2 == 0.0) return false;
    if (l.dy1 == 0.0 && l.dy2 == 0.0) return false;
    if (l.dx1 != 0.0 && l.dx2 != 0.0) {
        const double m1 = l.dy1 / l.dx1;
        const double m2 = l.dy2 / l.dx2;
        if (m1 == m2) return false;
        const double b1 = p1.imag() - m1 * p1.real();
        const double b2 = q1.imag() - m2 * q1.real();
        // The crossing solves m1 x + b1 = m2 x + b2. For (0,0)-(4,4) and (0,4)-(4,0) the slopes
        // are 1 and -1, the intercepts 0 and 4, so x = 4 / 2 = 2 and y = -2 + 4 = 2.
        l.x = (b2 - b1) / (m1 - m2);
        l.y = m2 * l.x + b2;
    } else if (l.dx1 != 0.0) {
        const double m1 = l.dy1 / l.dx1;
        // A vertical line has no slope: it gives x itself, and y is read off the other line there.
        l.x = q1.real();
        l.y = m1 * l.x + (p1.imag() - m1 * p1.real());
    } else {
        const double m2 = l.dy2 / l.dx2;
        l.x = p1.real();
        l.y = m2 * l.x + (q1.imag() - m2 * q1.real());
    }
    return true;
}

bool strictlyBetweenEnds(double v, double a, double b) {
    return v > std::min(a, b) && v < std::max(a, b);
}

}  // namespace

Geometry_c::Geometry_c() {
    // The key length is 32 until a key is set, so the characters read up to it must be blanks, not
    // zeros.
    std::fill(std::begin(m_zyfonKey), std::end(m_zyfonKey), kKeyBlank);
}

void Geometry_c::SetKey(const char* text) {
    // The zeroed extra character keeps the copy terminated when strncpy cuts a text of 32
    // characters or more.
    char copy[kKeyLength + 1]{};
    std::strncpy(copy, text, kKeyLength);
    upperCaseKey(copy);
    // The comparison follows the upper-casing, so the same key in another case changes nothing and
    // leaves the modified flag alone.
    if (std::strcmp(copy, m_key) == 0) return;
    std::memcpy(m_key, copy, sizeof m_key);
    m_keyLength = static_cast<int>(std::strlen(m_key));
    for (int i = 0; i < m_keyLength; ++i) m_zyfonKey[i] = static_cast<unsigned char>(m_key[i]);
    if (!IsAREL()) m_modified = 1;
}

void Geometry_c::SetKeyFromZYFON(const int* chars, int n) {
    m_keyLength = std::min(n, kKeyLength);
    bool differs = false;
    for (int i = 0; i < m_keyLength; ++i) differs = differs || chars[i] != m_zyfonKey[i];
    if (!differs) return;
    for (int i = 0; i < m_keyLength; ++i) {
        m_zyfonKey[i] = chars[i];
        m_key[i] = static_cast<char>(chars[i]);
    }
    m_key[m_keyLength] = '\0';
    upperCaseKey(m_key);
    // The integer characters are taken again from the text, since upper-casing may have changed it
    // after the loop above.
    for (int i = 0; i < m_keyLength; ++i) m_zyfonKey[i] = static_cast<unsigned char>(m_key[i]);
    if (!IsAREL()) m_modified = 1;
}

bool Geometry_c::IsAREL() const {
    return std::strcmp(m_key, kArelKey) == 0;
}

int SegmentsCross(std::complex<double> p1, std::complex<double> p2, std::complex<double> q1,
                  std::complex<double> q2, std::complex<double>* z) {
    const double xmin1 = std::min(p1.real(), p2.real());
    const double xmax1 = std::max(p1.real(), p2.real());
    const double ymin1 = std::min(p1.imag(), p2.imag());
    const double ymax1 = std::max(p1.imag(), p2.imag());
    const double xmin2 = std::min(q1.real(), q2.real());
    const double xmax2 = std::max(q1.real(), q2.real());
    const double ymin2 = std::min(q1.imag(), q2.imag());
    const double ymax2 = std::max(q1.imag(), q2.imag());
    // The strict comparisons drop boxes that only touch, before any division is done.
    if (!(xmin2 < xmax1 && xmin1 < xmax2 && ymin2 < ymax1 && ymin1 < ymax2)) return 0;
    LineCrossing l{};
    if (!intersectLines(p1, p2, q1, q2, l)) return 0;
    // A vertical segment has no open range in x, so the strict test would refuse every crossing on
    // it; x is tested only against segments with some width.
    if (l.dx1 != 0.0 && l.dx2 != 0.0) {
        if (!strictlyBetweenEnds(l.x, p1.real(), p2.real()) ||
            !strictlyBetweenEnds(l.x, q1.real(), q2.real())) {
            return 0;
        }
    } else if (l.dx1 != 0.0) {
        if (!strictlyBetweenEnds(l.x, p1.real(), p2.real())) return 0;
    } else if (!strictlyBetweenEnds(l.x, q1.real(), q2.real())) {
        return 0;
    }
    // The same holds for y and horizontal segments. For (0,0)-(4,0) and (2,-1)-(2,1) the crossing
    // is (2,0): x is tested on the first only, y on the second only.
    bool yInside = false;
    if (l.dy1 != 0.0 && l.dy2 != 0.0) {
        yInside = strictlyBetweenEnds(l.y, p1.imag(), p2.imag()) &&
                  strictlyBetweenEnds(l.y, q1.imag(), q2.imag());
    } else if (l.dy1 != 0.0) {
        yInside = strictlyBetweenEnds(l.y, p1.imag(), p2.imag());
    } else if (l.dy2 != 0.0) {
        yInside = strictlyBetweenEnds(l.y, q1.imag(), q2.imag());
    }
    if (!yInside) return 0;
    *z = {l.x, l.y};
    return 1;
}

int LineIntersection(std::complex<double> p1, std::complex<double> p2, std::complex<double> q1,
                     std::complex<double> q2, std::complex<double>* z) {
    LineCrossing l{};
    // The crossing may lie beyond both pairs of points: (0,0)-(1,1) and (4,0)-(3,1) give (2,2).
    if (!intersectLines(p1, p2, q1, q2, l)) return 0;
    *z = {l.x, l.y};
    return 1;
}

int IsPointNearPoint(std::complex<double> p, std::complex<double> q, double tolerance) {
    // The limit itself counts as near: (0,0) and (3,4) are near at tolerance 5.
    return std::abs(p - q) <= tolerance ? 1 : 0;
}

void ProjectOntoLine(std::complex<double>* z, std::complex<double> a, std::complex<double> b) {
    // Coincident points give the line no direction to project on.
    if (std::abs(a - b) == 0.0) {
        *z = a;
        return;
    }
    // In the local frame the line is the real axis, so dropping the imaginary part moves z at
    // right angles onto it.
    std::complex<double> local = ENGNzlocalpair(z, &a, &b);
    local = {local.real(), 0.0};
    *z = ENGNzglobalpair(&local, &a, &b);
}

}  // namespace aem
