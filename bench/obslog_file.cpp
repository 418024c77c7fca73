// Speed of opening and saving an observing log of 10,000 records, each beside its floor in the
// same iterations: the plain reads and the plain durable replaces (a temporary written, flushed
// to the disk and renamed, its directory flushed: the program's own replace) of the same sizes
// as the operation makes.
// - Opening reads the log and its backup copy; when the backup already holds the log byte for
//   byte, as the save that wrote the log left it, nothing is written (floor: two plain reads).
//   A backup that differs is written (floor: one plain read and one durable replace).
// - Saving replaces the log and its backup copy together (floor: two durable replaces); the
//   default header and filter only when they change, which they do not here.
// The recovery header is written by neither: only when a journal starts.
#include "framework/stream/AppendFile.h"
#include "framework/stream/AtomicFile.h"
#include "obslog/LogDocument.h"
#include "obslog/LogFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Fixture {
    std::string dir;
    std::string log;
    std::string bytes;
    Fixture()
    {
        char name[] = "/tmp/stellum-bench-XXXXXX";
        dir = std::string(::mkdtemp(name)) + "/";
        fs::create_directories(dir + "User");
        std::vector<ObsRecord> records;
        for (int i = 1; i <= 10000; ++i) {
            ObsRecord r;
            r.number = i;
            r.crossRef = i % 13000;
            r.name = "NGC " + std::to_string(i % 7840 + 1);
            r.notes = "Seen at 120x; averted vision shows a faint halo and a brighter core.";
            r.telescope = 1 + i % 3;
            r.eyepiece = 1 + i % 5;
            r.magnitude = 8.0 + (i % 70) / 10.0;
            r.rightAscension = (i % 240) / 10.0;
            r.declination = (i % 160) - 80.0;
            records.push_back(r);
        }
        bytes = LogFile::Encode(ObsRecordHeader(), RuravAvaviv(), records, false);
        log = dir + "Bench.log";
        fw::WriteFileReplacing(log, bytes);
    }
    ~Fixture() { fs::remove_all(dir); }
    std::string Backup() const { return dir + "Bench.~og"; }
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void BM_PlainRead(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        std::string bytes;
        fw::ReadWholeFile(f.log, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_PlainReplace(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        fw::WriteFileReplacing(f.dir + "Plain.log", f.bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_PlainReplace)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The operation's time is the benchmark's; its floor, measured in the same iterations between
// the operation's runs (the disk's pace drifts on a shared machine), goes beside it with the
// ratio. The CPU column counts both.
void ReportFloor(benchmark::State& state, double operation, double floor)
{
    state.counters["floor_ms"] = 1e3 * floor / static_cast<double>(state.iterations());
    state.counters["x_floor"] = operation / floor;
}

// Runs the iterations: each times the operation (the benchmark's time), then its floor;
// prepare, untimed, comes before each of the two.
template <class Prepare, class Operation, class Floor>
void RunBesideFloor(benchmark::State& state, Prepare prepare, Operation operation, Floor floor)
{
    double operationSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        prepare();
        const auto t0 = Clock::now();
        operation();
        const auto t1 = Clock::now();
        prepare();
        const auto t2 = Clock::now();
        floor();
        const auto t3 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        operationSeconds += Seconds(t0, t1);
        floorSeconds += Seconds(t2, t3);
    }
    ReportFloor(state, operationSeconds, floorSeconds);
}

void Nothing() {}

// The log opened as the program opens it, and closed.
void OpenLog(benchmark::State& state, const Fixture& f)
{
    LogDocument doc(f.dir, f.dir + "User/");
    if (!doc.Open(0, f.log))
        state.SkipWithError("open failed");
    benchmark::DoNotOptimize(doc.RecordCount());
}

// Opening a log whose backup copy already holds it; floor: the log and the backup read.
void BM_OpenLog(benchmark::State& state)
{
    Fixture& f = Shared();
    {
        LogDocument doc(f.dir, f.dir + "User/");
        doc.Open(0, f.log);  // leaves the backup as every open below finds it
    }
    RunBesideFloor(state, Nothing, [&] { OpenLog(state, f); },
                   [&] {
                       std::string log, backup;
                       fw::ReadWholeFile(f.log, log);
                       fw::ReadWholeFile(f.Backup(), backup);
                       benchmark::DoNotOptimize(backup.data());
                   });
}
BENCHMARK(BM_OpenLog)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening a log whose backup copy is missing (a log opened for the first time, or changed
// since its last save elsewhere): the backup is written. Floor: the log read and one durable
// replace of the backup.
void BM_OpenLogWritingItsBackup(benchmark::State& state)
{
    Fixture& f = Shared();
    RunBesideFloor(state, [&] { ::unlink(f.Backup().c_str()); }, [&] { OpenLog(state, f); },
                   [&] {
                       std::string bytes;
                       fw::ReadWholeFile(f.log, bytes);
                       fw::WriteFileReplacing(f.Backup(), bytes);
                   });
}
BENCHMARK(BM_OpenLogWritingItsBackup)->UseManualTime()->Unit(benchmark::kMillisecond);

// Saving; floor: the log and its backup written by two durable replaces.
void BM_SaveLog(benchmark::State& state)
{
    Fixture& f = Shared();
    LogDocument doc(f.dir, f.dir + "User/");
    doc.Open(0, f.log);
    doc.SetDocPath(f.dir + "Saved.log");
    doc.Commit(true);  // the default header and filter are written once, then left alone
    RunBesideFloor(state, Nothing,
                   [&] {
                       if (!doc.Commit(true))
                           state.SkipWithError("save failed");
                   },
                   [&] {
                       fw::WriteFileReplacing(f.dir + "Floor.log", f.bytes);
                       fw::WriteFileReplacing(f.dir + "Floor.~og", f.bytes);
                   });
}
BENCHMARK(BM_SaveLog)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
