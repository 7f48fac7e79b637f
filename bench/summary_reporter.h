#pragma once
// A console reporter that keeps each benchmark's real time (its median when it repeats) and,
// after the normal report, prints a summary of those figures: the goal a figure must meet or
// its ratio to a peer measured in the same run.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sg {

class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    using Summary = std::function<void(const SummaryReporter&)>;
    explicit SummaryReporter(Summary summary) : summary_(std::move(summary)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        summary_(*this);
    }

    // The time of the first benchmark whose name starts with `prefix`, 0 when none ran.
    double find(const std::string& prefix) const {
        for (const auto& [name, time] : times_)
            if (name.rfind(prefix, 0) == 0) return time;
        return 0;
    }
    const std::map<std::string, double>& times() const { return times_; }

private:
    Summary summary_;
    std::map<std::string, double> times_;
};

}  // namespace sg
