/*
 * Runs one project-against-baseline comparison and reports it: run skips work the filter excludes,
 * calls each side once untimed to size a round, then times both sides the same number of times per
 * round, swapping their order every round. Each round yields one time per side and their ratio;
 * spread reduces each list to median, minimum and maximum. The results go to standard output and,
 * through record, to the results file named in the environment, one tab-separated row per
 * comparison or note. Sides time themselves with seconds, so only the part they wrap is counted.
 */
#include "tools/bench/Support/Comparison.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace bench {

namespace {

// One side run `repeats` times: the seconds per run.
double timeSide(const std::function<double()>& side, int repeats) {
    double total = 0;
    for (int i = 0; i < repeats; ++i) total += side();
    return total / repeats;
}

// Opens the file for appending and closes it again on every call; an unset or empty variable, or a
// file that cannot be opened, leaves only the printed line.
void record(const std::string& line) {
    const char* path = std::getenv("TOVIRA_BENCH_RESULTS");
    if (!path || !*path) return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string withSpread(const Spread& s) {
    return formatSeconds(s.median) + " (" + formatSeconds(s.min) + " - " + formatSeconds(s.max) + ")";
}

std::string ratioText(const Spread& s) {
    return fixed(s.median, 2) + "x (" + fixed(s.min, 2) + " - " + fixed(s.max, 2) + ")";
}

}  // namespace

double seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Spread spread(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    // An even count averages the two middle values: {3, 1, 4, 2} sorts to 1, 2, 3, 4, which gives
    // median 2.5, minimum 1 and maximum 4.
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

std::string formatSeconds(double seconds) {
    double magnitude = std::fabs(seconds);
    if (magnitude >= 1) return fixed(seconds, 2) + " s";
    // The decimals depend on the size: 0.0123 gives "12.30 ms", 0.25 gives "250 ms" and 0.00085
    // gives "850 us".
    if (magnitude >= 1e-3) return fixed(seconds * 1e3, magnitude >= 0.1 ? 0 : 2) + " ms";
    if (magnitude >= 1e-6) return fixed(seconds * 1e6, magnitude >= 1e-4 ? 0 : 2) + " us";
    return fixed(seconds * 1e9, 0) + " ns";
}

bool wanted(const std::string& work) {
    const char* filter = std::getenv("TOVIRA_BENCH_FILTER");
    if (!filter || !*filter) return true;
    auto lower = [](std::string text) {
        for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return text;
    };
    // Both texts are lowered, so a filter of "SQLite" selects any work whose text contains
    // "sqlite".
    return lower(work).find(lower(filter)) != std::string::npos;
}

Result run(const Comparison& c) {
    Result result;
    if (!wanted(c.work)) return result;
    result.work = c.work;
    result.baselineName = c.baselineName;
    result.goal = c.goal;
    try {
        // One untimed run of each side warms caches and tells how many runs fill a round.
        double first = std::max(c.project(), c.baseline());
        // The slower first run sizes the round: with roundSeconds 0.1 and 0.004 s it gives 25
        // repeats, never fewer than minRepeats nor more than a million; the 1e-9 floor keeps a
        // zero time from dividing by zero.
        int repeats = std::max(c.minRepeats, static_cast<int>(std::min(1e6, c.roundSeconds / std::max(first, 1e-9))));
        std::vector<double> project, baseline, ratio;
        for (int round = 0; round < c.rounds; ++round) {
            double p, b;
            // Even rounds time the project first and odd rounds the baseline first, so the order
            // alternates across rounds.
            if (round % 2 == 0) {
                p = timeSide(c.project, repeats);
                b = timeSide(c.baseline, repeats);
            } else {
                b = timeSide(c.baseline, repeats);
                p = timeSide(c.project, repeats);
            }
            project.push_back(p);
            baseline.push_back(b);
            // A baseline that took no time gives a ratio of 0 for that round; the ratio spread is
            // taken over these per-round ratios, not from the two medians.
            ratio.push_back(b > 0 ? p / b : 0);
        }
        result.project = spread(project);
        result.baseline = spread(baseline);
        result.ratio = spread(ratio);
        result.rounds = c.rounds;
        result.repeats = repeats;
    } catch (const std::exception& error) {
        std::printf("%s: FAILED: %s\n", c.work.c_str(), error.what());
        std::fflush(stdout);
        // The failed row keeps the column count of a normal row, with dashes for the missing
        // figures.
        record(c.work + "\t-\t-\t-\t" + c.baselineName + "\t-\t-\t-\t-\t-\t-\t" + fixed(c.goal, 2) + "\tFAILED");
        return result;
    }

    // With no goal set nothing is printed about it, and met() answers true.
    std::string goal = c.goal > 0 ? "   goal <= " + fixed(c.goal, 2) + (result.met() ? " met" : " NOT MET") : "";
    std::printf("%s\n  project   %s\n  baseline  %s  [%s]\n  ratio     %s   (%d rounds x %d)%s\n", c.work.c_str(),
                withSpread(result.project).c_str(), withSpread(result.baseline).c_str(), c.baselineName.c_str(),
                ratioText(result.ratio).c_str(), result.rounds, result.repeats, goal.c_str());
    std::fflush(stdout);
    auto s = [](const Spread& x) {
        return formatSeconds(x.median) + "\t" + formatSeconds(x.min) + "\t" + formatSeconds(x.max);
    };
    auto r = [](const Spread& x) { return fixed(x.median, 2) + "\t" + fixed(x.min, 2) + "\t" + fixed(x.max, 2); };
    record(c.work + "\t" + s(result.project) + "\t" + c.baselineName + "\t" + s(result.baseline) + "\t" +
           r(result.ratio) + "\t" + (c.goal > 0 ? fixed(c.goal, 2) : "-") + "\t" +
           (c.goal > 0 ? (result.met() ? "met" : "NOT MET") : "-"));
    return result;
}

void note(const std::string& work, const std::string& figure) {
    std::printf("%s: %s\n", work.c_str(), figure.c_str());
    std::fflush(stdout);
    record("#note\t" + work + "\t" + figure);
}

}  // namespace bench
