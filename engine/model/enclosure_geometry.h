// Walls that no water crosses, the areas they close in, and what the elements put into such an
// area or take out of it.
//
// A wall is a line element of a family whose condition lets no water through (an impermeable
// curvilinear string, an impermeable double-root wall). A wall that closes on itself, or walls
// that meet, cross or end on one another round an area, close it in: an enclosure (the solver
// finds them, engine/solver/wall_rings.h; it is meant closed, though water passes where two walls
// meet). No water enters or leaves an enclosure through its
// wall, so in a steady state the discharge that the elements of given strength take out of it
// (wells, line sinks, area sinks, ponds, rain, given strings) must be balanced by an element
// inside whose discharge the solution finds from a head condition (a head well, a head or
// resistance line sink, a resistance area sink, a head string, ...). With a net given discharge
// and nothing inside to balance it no steady state exists, nor where the strengths that could
// balance it are all needed elsewhere (below); the solver refuses the model then
// (engine/solver/enclosure_check.h).
//
// The families tell, through their contents hook, what their elements do in an enclosure:
// the discharge of given strength they take out of it, which of them balance it, and
// whether conditions inside and outside fix the level of the head there.
//
// The enclosures are judged together (unbalancedenclosure), for the strengths the solution finds
// are each fixed by one condition at one point and shared among the areas the element lies in.
// Each closed area has its balance (what it takes out equals what its strengths take in), and
// each condition at a point inside it (a head well's head at its screen, a head line sink's at
// its middle); they are met by the area's level, which a condition inside fixes, and by the
// strengths of the elements that lie in it. An area that holds a net given discharge or an
// element of solved strength, and each such condition, needs one of them for itself: a strength
// or a level serves one need only. So an element of one strength across a wall between two
// closed areas balances one of them (a head line sink from one closed room into the next: its
// strength is fixed by the first room's balance, and its share of the second is given water
// that nothing takes up there), and one whose condition lies outside every closed area has its
// strength fixed there and balances none (a head line sink reaching into a closed room from the
// open aquifer, its middle outside). What lies outside every enclosure is open: the aquifer
// beyond takes up whatever is left over there. Elements whose conditions the family does not
// tell (strings, varels, multi-aquifer wells) serve any area they lie in, one strength each.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

// A piece of wall as a family hands it over: a line through points along it, a sampling of the
// wall (an arc by points along it) that lies within `fuzz` of it. A closed wall (a closed string)
// has its last point where its first is, and its jump runs on through that point; an open wall
// whose last point lies at its first has two ends there, where water passes as between walls
// that meet (wall_rings.h). A leaky wall lets water through under its resistance: it closes no
// enclosure, but where it meets another wall water passes as it does between impermeable walls.
struct Wall {
    std::string name;             // the element as a report names it (elementsite)
    int layer = 0;                // the layer it acts in
    std::vector<Complex> points;  // along the wall, first to last; at least two
    double fuzz = 0.0;            // largest distance between the wall and the line through points
    bool leaky = false;           // a leaky wall, not an impermeable one
    bool closed = false;          // a closed wall: it runs on from its last point into its first

    bool operator==(const Wall&) const = default;
};
using WallVisitor = std::function<void(const Wall&)>;
// Hands every wall of the family, impermeable and leaky, to the visitor.
using WallsFn = void (*)(const WallVisitor& visit);

// Where an element lies with respect to an enclosure.
enum class Place {
    kOutside,  // wholly outside
    kInside,   // wholly inside
    kAcross,   // on the wall or on both sides of it (also round an enclosure left out)
    kAround,   // an area element that holds the whole enclosure
};

// The area a closed wall (or a chain of walls) closes in, in one layer, less the areas of the
// enclosures inside it (a ring inside a ring): what lies within those lies outside this one, and
// their walls bound it as its own do.
class Enclosure {
  public:
    // The outline runs along the wall (either way round, not repeating its first point); `fuzz`
    // is how far the real wall may lie from it.
    Enclosure(int layer, std::vector<Complex> outline, double fuzz);

    int layer() const { return layer_; }
    // The area inside (less the enclosures left out).
    double area() const { return area_; }

    // Whether the area within this outline lies within the other's outline (the enclosures left
    // out of either not looked at). Two enclosures of one layer whose walls do not cross either
    // lie one within the other or apart.
    bool within(const Enclosure& other) const;
    // For each enclosure of the list, the places in the list of the others of its layer that it
    // lies within (within()), in the order of the list. Only those whose outline's box holds a
    // point inside it are tried, so that many enclosures side by side cost little.
    static std::vector<std::vector<std::size_t>> holders(std::span<const Enclosure> enclosures);
    // Leaves out the area within the outline of an enclosure that lies within this one.
    void leaveOut(const Enclosure& inner);

    // A point, or a disc of the given radius about it (a well's screen, a pond).
    Place point(Complex z, double radius = 0.0) const;
    // A closed polygon (area elements): kAround when it holds the enclosure.
    Place polygon(std::span<const Complex> nodes) const;
    // An open polyline (line elements).
    Place polyline(std::span<const Complex> points) const;
    // Whether the part of a closed polygon that lies within the disc of the radius about the centre
    // may reach inside or onto the wall: false when the disc or the polygon lies wholly outside
    // (the kernel of a Bessel well acts only there, cut off at R0 lambda within its polygon).
    bool reaches(std::span<const Complex> nodes, Complex centre, double radius) const;
    // The length of the segment z1-z2 that lies inside.
    double lengthInside(Complex z1, Complex z2) const;

  private:
    bool contains(Complex z) const;
    // Whether the box from low to high, widened by the gap, lies wholly apart from the outline's
    // box (and so from the enclosure and its wall): what it holds lies outside. A little more than
    // the rounding of the exact tests is added to the gap, so that the box decides only what they
    // would decide alike.
    bool apart(Complex low, Complex high, double gap) const;
    bool apart(std::span<const Complex> points, double gap) const;
    // The smallest distance of the segment a-b from the outline and those left out (0 when they
    // cross).
    double distance(Complex a, Complex b) const;
    // Whether the disc or the polygon holds an outline left out: the element lies on both sides
    // of that wall.
    bool holdsLeftOut(Complex centre, double radius) const;
    bool holdsLeftOut(std::span<const Complex> nodes) const;

    int layer_;
    std::vector<Complex> outline_;
    std::vector<std::vector<Complex>> leftOut_;  // the outlines of the enclosures left out
    double fuzz_;
    double area_;
    double outlineArea_;  // the area within the outline, those left out not taken off
    Complex interior_;    // a point inside the outline
    Complex low_;         // the corners of the outline's box: least and greatest coordinates
    Complex high_;
    double rounding_;  // the margin that apart() adds to a gap
};

// What the elements do in an enclosure, as the contents hooks add it up.
struct EnclosureContents {
    double given = 0.0;         // discharge of given strength taken out (negative: put in)
    double givenSize = 0.0;     // the sum of the magnitudes of its terms
    bool balanced = false;      // an element inside takes out what its head condition asks
    bool unaccounted = false;   // an element puts in or takes out what no term says
    bool levelInside = false;   // a condition inside fixes the level of the head there
    bool levelOutside = false;  // a condition outside does
    // The first element named as unknown: its water, which the contents cannot reckon with, may
    // pass the wall.
    std::string unreckoned;
    // The elements that balance it, as balancing() names them, each once.
    struct Balancer {
        std::string element;  // empty: unnamed
        int strengths = 1;
        // For each of its conditions (one for each strength), whether its point lies inside;
        // empty when the family does not tell.
        std::vector<char> conditionsInside;
    };
    std::vector<Balancer> balancers;

    // An element of given strength that takes out q.
    void take(double q);
    // An element whose discharge the solution finds from its conditions, at its place: named as
    // the reports name it (the same name in every enclosure and layer it acts in), with the
    // number of strengths the solution finds for it, each of which balances one closed area at
    // most. Unnamed, it balances this enclosure whatever else it does.
    void balancing(Place place, std::string_view element = {}, int strengths = 1);
    // The same, one strength for each condition, with the places of the conditions' points.
    void balancing(Place place, std::string_view element, std::span<const Place> conditions);
    // A condition that fixes the level of the head at its place and takes out nothing.
    void level(Place place);
    // A discharge of given strength the contents cannot reckon with: no decision on the balance.
    // Named, the element's water may pass the wall (an element across the wall, the storage or
    // leakage of one that reaches inside from across it); without a name it acts only inside or
    // where it acts is not known. It fixes no level; an element that also does says so by level().
    void unknown(std::string_view element = {});

    // A net given discharge beyond the rounding of its terms, with nothing unaccounted for.
    bool holdsNetGiven() const;
    // A net given discharge that nothing inside balances: the model has no steady state.
    bool unbalanced() const;
    // Left out of that decision by an element named as unknown, with nothing inside to balance
    // what passes: the wall lets water through.
    bool passesWater() const;
};
// Adds what the family's elements do in the enclosure.
using EnclosureContentsFn = void (*)(const Enclosure& enclosure, EnclosureContents& contents);

// An enclosure, by its place in the list of all enclosures' contents (every layer), whose balance
// or one of whose conditions cannot be met (see above): the first of them whose net given
// discharge is left unbalanced, else the first of them; with the named elements of solved strength
// that lie in it (none when nothing balances it at all). Nothing when every need can be met.
struct UnbalancedEnclosure {
    std::size_t place;
    std::vector<std::string> elements;
};
std::optional<UnbalancedEnclosure> unbalancedenclosure(std::span<const EnclosureContents> all);

}  // namespace zyfon
