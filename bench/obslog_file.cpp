// Speed of opening and saving an observing log of 10,000 records, each beside its floor in the
// same run: the plain reads and the plain durable replaces (a temporary written, flushed to the
// disk and renamed, its directory flushed: the program's own replace) of the same sizes as the
// operation makes.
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

// Opening a log whose backup copy already holds it.
void BM_OpenLog(benchmark::State& state)
{
    Fixture& f = Shared();
    {
        LogDocument doc(f.dir, f.dir + "User/");
        doc.Open(0, f.log);  // leaves the backup as every open below finds it
    }
    for (auto _ : state) {
        LogDocument doc(f.dir, f.dir + "User/");
        if (!doc.Open(0, f.log))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.RecordCount());
    }
}
BENCHMARK(BM_OpenLog)->Unit(benchmark::kMillisecond);

// Its floor: the log and the backup read.
void BM_OpenLogFloor(benchmark::State& state)
{
    Fixture& f = Shared();
    fw::WriteFileReplacing(f.Backup(), f.bytes);
    for (auto _ : state) {
        std::string log, backup;
        fw::ReadWholeFile(f.log, log);
        fw::ReadWholeFile(f.Backup(), backup);
        benchmark::DoNotOptimize(log.data());
        benchmark::DoNotOptimize(backup.data());
    }
}
BENCHMARK(BM_OpenLogFloor)->Unit(benchmark::kMillisecond);

// Opening a log whose backup copy is missing (a log opened for the first time, or changed
// since its last save elsewhere): the backup is written.
void BM_OpenLogWritingItsBackup(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(f.Backup().c_str());
        state.ResumeTiming();
        LogDocument doc(f.dir, f.dir + "User/");
        if (!doc.Open(0, f.log))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.RecordCount());
    }
}
BENCHMARK(BM_OpenLogWritingItsBackup)->Unit(benchmark::kMillisecond);

// Its floor: the log read, the backup written by one durable replace.
void BM_OpenLogWritingItsBackupFloor(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(f.Backup().c_str());
        state.ResumeTiming();
        std::string bytes;
        fw::ReadWholeFile(f.log, bytes);
        fw::WriteFileReplacing(f.Backup(), bytes);
    }
}
BENCHMARK(BM_OpenLogWritingItsBackupFloor)->Unit(benchmark::kMillisecond);

void BM_SaveLog(benchmark::State& state)
{
    Fixture& f = Shared();
    LogDocument doc(f.dir, f.dir + "User/");
    doc.Open(0, f.log);
    doc.SetDocPath(f.dir + "Saved.log");
    for (auto _ : state)
        if (!doc.Commit(true))
            state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveLog)->Unit(benchmark::kMillisecond);

// Its floor: the log and its backup written by two durable replaces.
void BM_SaveLogFloor(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        fw::WriteFileReplacing(f.dir + "Floor.log", f.bytes);
        fw::WriteFileReplacing(f.dir + "Floor.~og", f.bytes);
    }
}
BENCHMARK(BM_SaveLogFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
