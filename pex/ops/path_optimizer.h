#pragma once
// Drill path optimisation beyond the nearest-hole walk: every hole set is
// reordered so that the path from the origin through its holes (no return
// leg, each leg truncated to whole mils as the editor measures it) gets
// shorter, within a time budget for the whole board. It starts from the walk
// (or from the set's own order when that is shorter), improves it with 2-opt
// and Or-opt moves over the nearest neighbours of every hole, and then,
// while time remains, kicks the path locally (a double bridge of two short
// neighbouring stretches) and improves again, keeping only what is shorter.
// Only the order changes: holes, sets and their order stay as they are.

#include <cstdint>
#include <vector>

#include "pex/model/pcb.h"

/// Watches a run: told a few times a second the board's path at the start
/// and now; answering false cancels the run, which keeps the best order
/// found so far.
class IPathOptProgress {
  public:
    virtual ~IPathOptProgress() = default;
    virtual bool Report(std::int64_t startLength, std::int64_t currentLength) = 0;
};

struct PathOptOptions {
    double budgetSeconds = 2.0;  ///< for the whole board, shared by the sets by their size
    std::uint64_t seed = 1;      ///< the kicks' random numbers
};

struct PathOptSummary {
    std::int64_t before = 0;  ///< PathLength of the board before the run
    std::int64_t after = 0;   ///< and after it
    bool cancelled = false;
};

/// Default, smallest and largest budget of the editor's command, in seconds.
inline constexpr int kPathOptDefaultSeconds = 2;
inline constexpr int kPathOptMinSeconds = 1;
inline constexpr int kPathOptMaxSeconds = 600;

/// Reorders every hole set of the board; no set gets longer than both the
/// walk and its own order. Selections are left as they are.
PathOptSummary OptimizePath(CPcb& pcb, const PathOptOptions& options,
                            IPathOptProgress* progress = nullptr);

/// The order one set would get with the whole budget to itself: positions
/// in the list (0 = head), each exactly once.
std::vector<std::uint32_t> OptimizedOrder(const CHoleSet& set, const PathOptOptions& options);
