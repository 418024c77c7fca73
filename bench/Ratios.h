// The console report of a benchmark program, closed by each figure beside its reference: the
// time of a benchmark over the sum of the times of the references named for it, all from the
// same run. With repetitions (--benchmark_repetitions) the medians are compared, and beside each
// time and ratio stands the spread of the repetitions, the fastest to the slowest: a ratio
// whose spread holds 1.0 is within the run's noise. Without repetitions the single runs are
// compared and no spread can be given.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A figure and the benchmarks whose times, added up, are its reference.
struct Ratio {
    std::string figure;
    std::vector<std::string> references;
};

// Passes everything on to the report the command line asks for, and closes a console report
// with the ratios.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios)
        : display_(benchmark::CreateDefaultDisplayReporter()), ratios_(std::move(ratios))
    {
    }

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        display_->ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Times& t = times_[run.run_name.function_name];
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            t.unit = run.time_unit;
            if (median) t.median = seconds, t.hasMedian = true;
            else t.runs.push_back(seconds);
        }
    }

    void Finalize() override
    {
        display_->Finalize();
        // Only a console report takes lines of text at its end.
        if (!dynamic_cast<benchmark::ConsoleReporter*>(display_)) return;
        for (const Ratio& r : ratios_) {
            const auto figure = times_.find(r.figure);
            if (figure == times_.end() || figure->second.runs.empty()) continue;
            Span reference;
            std::string names;
            bool complete = true;
            for (const std::string& name : r.references) {
                const auto found = times_.find(name);
                complete = complete && found != times_.end() && !found->second.runs.empty();
                if (complete) reference.Add(Span::Of(found->second));
                names += (names.empty() ? "" : " + ") + name;
            }
            if (!complete || !(reference.centre > 0)) continue;
            const Span f = Span::Of(figure->second);
            const double unit = benchmark::GetTimeUnitMultiplier(figure->second.unit);
            const char* unitName = benchmark::GetTimeUnitString(figure->second.unit);
            std::printf("%s %.4g %s%s = %.2fx its reference", r.figure.c_str(), f.centre * unit, unitName,
                        f.Text(unit).c_str(), f.centre / reference.centre);
            if (f.runs > 1 && reference.runs > 1)
                std::printf(" (%.2f-%.2fx)", f.lowest / reference.highest, f.highest / reference.lowest);
            else
                std::printf(" (one run: no spread)");
            std::printf(", %s %.4g %s%s\n", names.c_str(), reference.centre * unit, unitName,
                        reference.Text(unit).c_str());
        }
        std::fflush(stdout);
    }

private:
    // The runs of one benchmark: its repetitions and their median when it was repeated.
    struct Times {
        std::vector<double> runs;  // seconds
        double median = 0;
        bool hasMedian = false;
        benchmark::TimeUnit unit = benchmark::kNanosecond;
    };
    // A time and its spread: the median (or the single run), the fastest and the slowest
    // repetition. A reference of several benchmarks adds theirs up, so that its spread holds
    // every combination of their repetitions.
    struct Span {
        double centre = 0, lowest = 0, highest = 0;
        std::size_t runs = 0;  // the fewest repetitions of the benchmarks added up

        static Span Of(const Times& t)
        {
            Span s;
            s.centre = t.hasMedian ? t.median : t.runs.front();
            s.lowest = *std::min_element(t.runs.begin(), t.runs.end());
            s.highest = *std::max_element(t.runs.begin(), t.runs.end());
            s.runs = t.runs.size();
            return s;
        }
        void Add(const Span& s)
        {
            runs = centre > 0 ? std::min(runs, s.runs) : s.runs;
            centre += s.centre;
            lowest += s.lowest;
            highest += s.highest;
        }
        // " (a-b over n runs)" in the unit; nothing for a single run.
        std::string Text(double unit) const
        {
            if (runs < 2) return "";
            char text[96];
            std::snprintf(text, sizeof text, " (%.4g-%.4g over %zu runs)", lowest * unit, highest * unit, runs);
            return text;
        }
    };

    benchmark::BenchmarkReporter* display_; // the library's own, kept for the whole run
    std::vector<Ratio> ratios_;
    std::map<std::string, Times> times_;
};

// Runs the benchmarks asked for on the command line with the report above.
inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
