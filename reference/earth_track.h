// The Earth's motion and orientation over a stretch of time, interpolated between nodes:
// what makes consecutive moments (the rows of a table, the steps of a root finder) cost a
// fraction of a direct evaluation.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "reference/earth_orientation.h"
#include "reference/time_scales.h"

namespace zx::reference {

// Keeps the expensive, slowly varying quantities of EarthOrientationAt (the ephemeris of
// eraEpv00, the precession-nutation matrix and obliquity of eraPn06a, the equation of
// the origins) at nodes every kNodeSpacingDays of TT, on a grid fixed to J2000, and
// interpolates them with the cubic through the four nodes around the moment. Sidereal
// times are computed directly from UT1 (Earth rotation angle and, for mean sidereal
// time, eraGmst06): they are cheap and change fast. The largest differences from direct
// evaluation over 1 to 9999 are measured by tests/reference/earth_track_test.cpp.
//
// An instance holds its own nodes; it is not for use by two threads at once. Tracks on
// several threads may share the nodes they compute through SharedNodes.
class EarthTrack {
  public:
    static constexpr double kNodeSpacingDays = 0.25;  // days of TT between nodes
    static constexpr std::size_t kSlots = 16;         // nodes kept (four days)

    class SharedNodes;

    // With shared, a node missing here is taken from there when another track computed
    // it, and a node computed here is left there.
    explicit EarthTrack(SharedNodes* shared = nullptr) : shared_(shared) {}

    struct Counts {
        std::int64_t interpolated = 0;  // moments interpolated
        std::int64_t direct = 0;        // moments evaluated directly
        std::int64_t nodes = 0;         // nodes computed
    };

    // The orientation at the moment. Interpolates when the four nodes around it are kept,
    // or when the moment lies within one node interval of the previous call's (then the
    // missing nodes are computed and kept); otherwise, for a moment far from the last,
    // evaluates directly (EarthOrientationAt), which costs less than four new nodes.
    EarthOrientation At(const TimeScales& scales);

    // Always interpolated, computing the nodes that are missing.
    EarthOrientation Interpolated(const TimeScales& scales);

    // Computes nothing, but takes the moment as that of the previous call: the next call
    // then chooses between interpolation and direct evaluation as it would after a call
    // at this moment. The nodes kept stay: their values do not depend on the calls.
    void Resume(const TimeScales& scales);

    const Counts& counts() const { return counts_; }

  private:
    static constexpr std::int64_t kNoIndex = INT64_MIN;
    static constexpr int kValues = 20;  // see earth_track.cpp

    struct Node {
        std::int64_t index = kNoIndex;  // node time: J2000 + index * kNodeSpacingDays (TT)
        std::array<double, kValues> values{};
    };

    const Node& NodeAt(std::int64_t index);
    bool HasNode(std::int64_t index) const;

    std::array<Node, kSlots> nodes_{};
    std::int64_t last_interval_ = kNoIndex;
    Counts counts_;
    SharedNodes* shared_ = nullptr;
};

// The nodes computed by the tracks of several threads over the same stretch of time (the
// workers of one table), so that each is computed about once. A node's values depend on
// its time alone, so what a track takes from here is what it would compute itself, and
// whether it interpolates or evaluates directly is decided by its own nodes alone. For
// use by several threads at once.
class EarthTrack::SharedNodes {
  public:
    static constexpr std::size_t kSlots = 64;  // nodes kept (sixteen days)

  private:
    friend class EarthTrack;

    bool Find(std::int64_t index, Node& node) const;
    void Keep(const Node& node);

    mutable std::mutex mutex_;
    std::array<Node, kSlots> nodes_{};  // guarded by mutex_
};

}  // namespace zx::reference
