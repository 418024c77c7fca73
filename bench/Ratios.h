// The console report of a benchmark program, closed by each figure beside its reference: the
// time of a benchmark over the sum of the times of the references named for it, all from the
// same run. With repetitions the medians are compared; without, the single runs.
#pragma once

#include <benchmark/benchmark.h>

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
            Time& t = times_[run.run_name.function_name];
            // A median, once there, stands for the repetitions.
            if (t.median && !median) continue;
            t.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            t.unit = run.time_unit;
            t.median = median;
        }
    }

    void Finalize() override
    {
        display_->Finalize();
        // Only a console report takes lines of text at its end.
        if (!dynamic_cast<benchmark::ConsoleReporter*>(display_)) return;
        for (const Ratio& r : ratios_) {
            const auto figure = times_.find(r.figure);
            if (figure == times_.end()) continue;
            double reference = 0;
            std::string names;
            bool complete = true;
            for (const std::string& name : r.references) {
                const auto found = times_.find(name);
                complete = complete && found != times_.end();
                if (found != times_.end()) reference += found->second.seconds;
                names += (names.empty() ? "" : " + ") + name;
            }
            if (!complete || !(reference > 0)) continue;
            const double unit = benchmark::GetTimeUnitMultiplier(figure->second.unit);
            const char* unitName = benchmark::GetTimeUnitString(figure->second.unit);
            std::printf("%s %.4g %s = %.2fx its reference, %s %.4g %s\n", r.figure.c_str(),
                        figure->second.seconds * unit, unitName, figure->second.seconds / reference, names.c_str(),
                        reference * unit, unitName);
        }
        std::fflush(stdout);
    }

private:
    struct Time {
        double seconds = 0;
        benchmark::TimeUnit unit = benchmark::kNanosecond;
        bool median = false;
    };
    benchmark::BenchmarkReporter* display_; // the library's own, kept for the whole run
    std::vector<Ratio> ratios_;
    std::map<std::string, Time> times_;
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
