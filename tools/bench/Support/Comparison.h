#pragma once
// The one shape every benchmark here has: the project's way of doing some work beside a
// baseline doing the same work in the same run, timed in alternating rounds, reported as
// medians with their minimum and maximum, and the ratio project / baseline of each round.
//
//   bench::Comparison store{"object store: insert 10,000 rows, one save", "hand-written SQLite"};
//   store.goal = 1.1;
//   store.project = [&] { return bench::seconds([&] { insertObjects(rows); }); };
//   store.baseline = [&] { return bench::seconds([&] { insertHandWritten(rows); }); };
//   bench::run(store);
//
// Each side answers the seconds its timed part took, so set-up it must not count (a fresh
// file, a new process's arguments) stays outside. A round runs each side the same number of
// times, the order switching every round (ABBA) so a drifting machine favours neither. Read
// the ratios: the machine is shared, absolute times move with its load.
//
// Every result is printed as one line and, when $TOVIRA_BENCH_RESULTS names a file, appended
// to it as one tab-separated row; tools/bench/run prints those rows as one table at the end.

#include <functional>
#include <string>
#include <vector>

namespace bench {

// Seconds `work` took, by the steady clock.
double seconds(const std::function<void()>& work);

struct Spread {
    double median = 0, min = 0, max = 0;
};

struct Comparison {
    std::string work;          // what both sides do: "object store: insert 10,000 rows, one save"
    std::string baselineName;  // what the baseline is: "hand-written SQLite, same schema"
    std::function<double()> project;
    std::function<double()> baseline;
    double goal = 0;           // the ratio the project should stay at or under; 0: none
    int rounds = 15;
    double roundSeconds = 0.05;  // each side's share of one round; the repeat count follows
    int minRepeats = 1;
};

struct Result {
    std::string work, baselineName;
    Spread project, baseline, ratio;  // times in seconds per run of the work
    int rounds = 0, repeats = 0;
    double goal = 0;
    bool met() const { return goal <= 0 || ratio.median <= goal; }
};

// Whether a comparison of this work is to run: $TOVIRA_BENCH_FILTER, when set, must be part
// of the work's text (letters compared without case). Lets a benchmark skip its set-up.
bool wanted(const std::string& work);

// Times the comparison (when wanted), prints it and records it. An exception from either side ends the
// comparison: it is printed as failed and recorded with no figures.
Result run(const Comparison& comparison);

// A figure that has no baseline of its own (a throughput beside its comparison), printed and
// recorded under the comparison's table as a note.
void note(const std::string& work, const std::string& figure);

// "12.3 ms", "850 us", by the size of the value.
std::string formatSeconds(double seconds);

Spread spread(std::vector<double> values);

}  // namespace bench
