// Local persistence hot paths: one save-state row written through the mapper against the same
// prepared statement on the raw SQLite C API (each write its own transaction), and the encoding
// and decoding of a 1 MiB save archive.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/savearchive/SaveFileEncoder.h"
#include "persistence/sql/SQLDatabase.h"

namespace {

using Quintara::Persistence::GameTables;
using Quintara::Persistence::LevelSaveStateDao;
using Quintara::Persistence::SQLDatabase;

// A fresh folder for one benchmark, removed afterwards. The databases live on the same disk as
// the game's would, so commits pay the real journal and sync costs.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp swaps the six X's for a unique suffix inside this buffer, so the string has to
        // be writable, and path_ is taken from it only after the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "quintara-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder");
        path_ = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal without throwing. An exception leaving
        // a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Both row benchmarks start from this row, so their timings compare the write paths and not the
// data. GridState is the bulk of it: 15 * 15 * 2 = 450 characters.
LevelSaveStateDao SampleRow() {
    LevelSaveStateDao row;
    row.Id = "classic-pack-3-level-7";
    row.ZoomChanges = 2;
    row.CurrentPaintedTiles = 41;
    row.TotalPaintedTiles = 57;
    row.TilesFromSolution = 38;
    row.TotalCrossedTiles = 12;
    row.CurrentCrossedTiles = 9;
    row.ToolChangesCount = 5;
    row.PowerupsUsed = 1;
    row.PlaytimeInSeconds = 94.5f;
    row.UndosUsed = 3;
    row.GridState = std::string(15 * 15 * 2, '0');
    row.Mistakes = 1;
    row.Health = 2;
    return row;
}

void BM_SaveStateRowMapper(benchmark::State& state) {
    Engine::Debug::SetEcho(false);
    // Declared before the database so that it is destroyed after it: locals go in reverse order,
    // and the folder is removed last.
    BenchFolder folder;
    SQLDatabase db("GamePersistence", (folder.Path() / "GamePersistence.db").string(), GameTables::All());
    LevelSaveStateDao row = SampleRow();
    for (auto _ : state) {
        // The counter changes on each pass while Id stays the same, so every write carries new
        // content under one key.
        ++row.ZoomChanges;
        if (!db.InsertData(row)) state.SkipWithError("insert failed");
    }
}
BENCHMARK(BM_SaveStateRowMapper)->Unit(benchmark::kMicrosecond);

// Accepts both success codes in use here: prepare and exec return SQLITE_OK, while a finished
// insert step returns SQLITE_DONE. The message belongs to the connection's latest failed call, so
// check a result before making another call on db.
void Check(int rc, sqlite3* db, benchmark::State& state) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
}

void BM_SaveStateRowRaw(benchmark::State& state) {
    Engine::Debug::SetEcho(false);
    BenchFolder folder;
    const std::string path = (folder.Path() / "GamePersistence.db").string();
    { SQLDatabase create("GamePersistence", path, GameTables::All()); }  // the same schema
    sqlite3* db = nullptr;
    // The mapper object in the block above is destroyed at its closing brace, before this second
    // connection to the same path opens.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_stmt* insert = nullptr;
    // The parameter numbers bound in the loop must follow the column order of this statement. A
    // column added or moved in the table needs the same change there.
    const std::string sql = LevelSaveStateDao::Table().InsertOrReplaceSql();
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr), db, state);
    LevelSaveStateDao row = SampleRow();
    for (auto _ : state) {
        ++row.ZoomChanges;
        Check(sqlite3_exec(db, "begin transaction", nullptr, nullptr, nullptr), db, state);
        // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it copy the text during the
        // call, and the length is in bytes without the terminating null.
        sqlite3_bind_text(insert, 1, row.Id.c_str(), static_cast<int>(row.Id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, row.ZoomChanges);
        sqlite3_bind_int64(insert, 3, row.CurrentPaintedTiles);
        sqlite3_bind_int64(insert, 4, row.TotalPaintedTiles);
        sqlite3_bind_int64(insert, 5, row.TilesFromSolution);
        sqlite3_bind_int64(insert, 6, row.TotalCrossedTiles);
        sqlite3_bind_int64(insert, 7, row.CurrentCrossedTiles);
        sqlite3_bind_int64(insert, 8, row.ToolChangesCount);
        sqlite3_bind_int64(insert, 9, row.PowerupsUsed);
        sqlite3_bind_double(insert, 10, row.PlaytimeInSeconds);
        sqlite3_bind_double(insert, 11, row.UndosUsed);
        sqlite3_bind_text(insert, 12, row.GridState.c_str(), static_cast<int>(row.GridState.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 13, row.Mistakes);
        sqlite3_bind_int64(insert, 14, row.Health);
        Check(sqlite3_step(insert), db, state);
        // A stepped statement must be reset before it can be bound again. Reset keeps the old
        // bindings, so they are cleared separately.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        Check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db, state);
    }
    // The statement goes before its connection: sqlite3_close refuses with SQLITE_BUSY while a
    // prepared statement is still open.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_SaveStateRowRaw)->Unit(benchmark::kMicrosecond);

// A 1 MiB archive: a 768 KiB game database and a 256 KiB framework database.
Quintara::Persistence::SaveFile MegabyteArchive(const std::filesystem::path& root) {
    // The fixed seed gives the same bytes on every run, so encode and decode timings stay
    // comparable between runs.
    std::mt19937 random(7);
    // Captures the generator by reference, so the second file continues the sequence instead of
    // repeating the first. Each 32-bit draw supplies one byte, its lowest 8 bits.
    auto bytes = [&random](size_t size) {
        std::vector<uint8_t> out(size);
        for (auto& b : out) b = static_cast<uint8_t>(random());
        return out;
    };
    Quintara::Persistence::SaveFile save;
    save.Header.emplace();
    save.Header->GameEngine = "brask";
    save.Header->CloudSaveID = "bench-save";
    save.Header->GameInformationText = "bench";
    const std::string game = (root / "GamePersistence.db").string();
    const std::string library = (root / "KVDatabase.db").string();
    save.FilesInSave = {{game, bytes(768 * 1024)}, {library, bytes(256 * 1024)}};
    // Order and sizes repeat the keys and lengths of FilesInSave and must change with them.
    // 786,432 + 262,144 = 1,048,576 bytes, the 1 MiB per iteration that both archive benchmarks
    // report.
    save.Header->FilesOrder = std::vector<std::string>{game, library};
    save.Header->FileSizes = std::vector<std::pair<std::string, int32_t>>{{game, 768 * 1024}, {library, 256 * 1024}};
    return save;
}

void BM_ArchiveEncode(benchmark::State& state) {
    const std::filesystem::path root = "/data/quintara";
    Quintara::Persistence::SaveFileEncoder encoder(root);
    const Quintara::Persistence::SaveFile original = MegabyteArchive(root);
    for (auto _ : state) {
        // Copying the 1 MiB archive would otherwise count as encoding time.
        state.PauseTiming();
        Quintara::Persistence::SaveFile save = original;  // encoding rewrites the archive it is given
        state.ResumeTiming();
        benchmark::DoNotOptimize(encoder.Encode(save));
    }
    state.SetBytesProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(BM_ArchiveEncode)->Unit(benchmark::kMicrosecond);

void BM_ArchiveDecode(benchmark::State& state) {
    const std::filesystem::path root = "/data/quintara";
    Quintara::Persistence::SaveFileEncoder encoder(root);
    Quintara::Persistence::SaveFile save = MegabyteArchive(root);
    // Encoded once before the loop, so only decoding is timed. The same encoder, and so the same
    // root, serves both directions.
    const std::vector<uint8_t> bytes = encoder.Encode(save);
    for (auto _ : state) benchmark::DoNotOptimize(encoder.Decode(bytes));
    state.SetBytesProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(BM_ArchiveDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
