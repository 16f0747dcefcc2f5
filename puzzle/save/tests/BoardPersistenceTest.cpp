/*
 * Checks the text form of saved grids and the way a board's rows move between memory and the
 * database. The format tests call the static conversions directly, without a fixture. The
 * persistence tests play on a real board, then read the rows back from the database, so they judge
 * what was stored and not just what the object holds. Most of them use one small level of 2
 * columns and 3 rows, which makes a swap of x and y show up as a size or cell mismatch.
 */
#include "accounts/testsupport/CountingCloudSaveClient.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "nonogram/board/GridStateException.h"
#include "puzzle/save/NonogramBoardPersistence.h"
#include "nonogram/signals/PlayerHealthChanged.h"
#include "nonogram/signals/PowerupUsedSignal.h"
#include "nonogram/signals/UndoPerformedSignal.h"
#include "puzzle/testsupport/PlayTestSupport.h"

namespace {

using namespace PlayTesting;
using CloudSaveClient = Quintara::Accounts::Testing::CountingCloudSaveClient;
using Quintara::Accounts::ICloudSaveClient;
using Quintara::Persistence::LevelProgressDao;
using Quintara::Persistence::LevelSaveStateDao;
using S = NonogramCellState;

// 2 columns, 3 rows; picture (0,0), (1,1), (1,2).
BidimensionalBooleanMatrix SmallPicture() { return Picture({"#.", ".#", ".#"}); }

// The drawn rows cover all five states. Column 0 reads x, X, . from top to bottom and gives
// -2,-1,0; column 1 reads ., P, p and gives 0,1,2.
TEST(SavedGridFormat, WritesColumnsOfStateIntegersWithoutSpacesAndReadsThemBack) {
    const auto level = ClassicLevel({"#.", ".#", ".#"});
    const CellMatrix cells = Grid(*level, {"x.", "XP", ".p"});
    const std::string text = NonogramBoardPersistence::SerializeGrid(cells);
    EXPECT_EQ(text, "[[-2,-1,0],[0,1,2]]");

    const CellMatrix read = NonogramBoardPersistence::DeserializeGrid(text, level->Solution);
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(read(x, y)->State(), cells(x, y)->State()) << x << "," << y;
            // Picture membership isn't in the text, so this checks that it is taken from the
            // solution.
            EXPECT_EQ(read(x, y)->ShouldBePainted(), level->Solution.Get(x, y));
            EXPECT_EQ(read(x, y)->X(), x);
            EXPECT_EQ(read(x, y)->Y(), y);
        }
    }
    // An empty outer array is valid when the level itself has no columns; the size check compares
    // 0 with 0.
    EXPECT_EQ(NonogramBoardPersistence::DeserializeGrid("[]", BidimensionalBooleanMatrix(0, 0)).Width(), 0);
}

// The cases fail at different stages: wrong column count, wrong column length, state out of range,
// a value that isn't an integer, and text that isn't a JSON array or doesn't parse.
TEST(SavedGridFormat, RejectsTextThatDoesNotFitTheLevel) {
    const struct {
        const char* text;
        const char* message;  // empty: any message
    } cases[] = {
        {"[[0,0,0]]", "State matrix extracted from JSON doesn't match this level's width. Expected 2, received 1."},
        {"[[0,0,0],[0,0,0],[0,0,0]]",
         "State matrix extracted from JSON doesn't match this level's width. Expected 2, received 3."},
        {"[[0,0,0],[0,0]]",
         "State matrix extracted from JSON doesn't match this level's height. Expected 3, received 2."},
        {"[[0,0,0],[0,3,0]]", "Tried to deserialize unknown cell state 3."},
        {"[[0,0,0],[0,-3,0]]", "Tried to deserialize unknown cell state -3."},
        {"[[0,0,0],[0,99999999999999999999,0]]", ""},
        {"[[0,0,0],[0,1.5,0]]", ""},
        {"[[0,0,0],[0,\"1\",0]]", ""},
        {"[[0,0,0],5]", ""},
        {"{\"a\":1}", ""},
        {"[[0,0,0],[0,0,", ""},
        {"not json", ""},
    };
    for (const auto& c : cases) {
        try {
            NonogramBoardPersistence::DeserializeGrid(c.text, SmallPicture());
            // Reached only when the call returned normally. An exception of another type isn't
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Quintara::Nonogram::GridStateException& e) {
            // Cases with an empty message check only the exception type.
            if (*c.message) {
                EXPECT_STREQ(e.what(), c.message) << c.text;
            }
        }
    }
}

// Old cells mix strings and numbers: "XH" becomes -2, "X" -1, "1H" 2, and 0 and 1 convert the same
// with or without quotes. The nesting order is kept, so no transposing takes place.
TEST(SavedGridFormat, ConvertsPreviousGenerationGrids) {
    const struct {
        const char* legacy;
        const char* converted;
    } cases[] = {
        {R"([["XH","X",0],[0,"1","1H"]])", "[[-2,-1,0],[0,1,2]]"},
        {R"([["0",1],["1",0]])", "[[0,1],[1,0]]"},
        {"[]", "[]"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NonogramBoardPersistence::ConvertLegacyGrid(c.legacy), c.converted) << c.legacy;

    // The number 2 is a valid state in the new format but is refused in old text, where that state
    // is spelled "1H".
    const struct {
        const char* legacy;
        const char* message;
    } bad[] = {
        {R"([["XH","Y",0]])", "Tried to deserialize unknown legacy cell state Y."},
        {R"([[2]])", "Tried to deserialize unknown legacy cell state 2."},
        {R"([[true]])", "Tried to deserialize unknown legacy cell state true."},
        {"[[0", ""},
    };
    for (const auto& c : bad) {
        try {
            NonogramBoardPersistence::ConvertLegacyGrid(c.legacy);
            ADD_FAILURE() << "accepted " << c.legacy;
        } catch (const Quintara::Nonogram::GridStateException& e) {
            if (*c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

// Two rows of three cells must give width 3 and height 2; reading them as columns would swap the
// sizes. The number 11 counts as part of the picture because its printed text holds a 1.
TEST(SavedGridFormat, ReadsPreviousGenerationSolutionsRowByRow) {
    const auto matrix = NonogramBoardPersistence::LegacyJsonToSolutionMatrix(R"([[1,0,"1"],[0,"0",11]])");
    ASSERT_EQ(matrix.Width(), 3);
    ASSERT_EQ(matrix.Height(), 2);
    EXPECT_TRUE(matrix.Get(0, 0));
    EXPECT_FALSE(matrix.Get(1, 0));
    EXPECT_TRUE(matrix.Get(2, 0));
    EXPECT_FALSE(matrix.Get(0, 1));
    EXPECT_FALSE(matrix.Get(1, 1));
    EXPECT_TRUE(matrix.Get(2, 1));
}

// Adds a counting cloud client to the play fixture, so tests can tell whether Save asked for an
// upload. The helpers query the database anew on each call and return an empty optional when the
// level has no row.
class BoardPersistenceTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        GameServices::RegisterService<ICloudSaveClient>(cloud);
    }
    std::optional<LevelProgressDao> Progress() {
        return database->GetObjectOrDefault<LevelProgressDao>("Id", level->Id);
    }
    std::optional<LevelSaveStateDao> State() {
        return database->GetObjectOrDefault<LevelSaveStateDao>("Id", level->Id);
    }

    std::shared_ptr<ClassicLevelConfig> level = ClassicLevel({"#.", ".#", ".#"}, "levelId_persist");
    std::shared_ptr<CloudSaveClient> cloud = std::make_shared<CloudSaveClient>();
};

// Follows one attempt from creation through play and saving to a second persistence that reopens
// it.
TEST_F(BoardPersistenceTest, NewAttemptWritesNothingUntilSavedAndASaveRestoresTheSameCells) {
    {
        NonogramBoardPersistence persistence(level, false);
        auto board = persistence.LoadOrCreate();
        // The attempt is already counted in memory while both stored rows are still absent.
        EXPECT_EQ(persistence.GetProgress().AttemptCount, 1);
        EXPECT_FALSE(Progress());
        EXPECT_FALSE(State());

        board->Cell(0, 0).Paint();              // right
        board->Cell(1, 0).Paint();              // wrong: a mistake
        board->Cell(0, 1).Cross();              // right
        board->Cell(1, 2).RevealWithPowerup();  // powerup: not a painted tile
        dispatcher->Dispatch<UndoPerformedSignal>();
        dispatcher->Dispatch(PowerupUsedSignal(Quintara::Nonogram::PowerupType::ChooseLine));
        dispatcher->Dispatch(PlayerHealthChanged(2, HealthChangeType::Damage));
        persistence.Save();
        EXPECT_EQ(cloud->UploadRequests, 1);
        // The destructor calls Dispose again when the block ends, so this also exercises the
        // repeated call.
        persistence.Dispose();
    }
    const auto state = State();
    ASSERT_TRUE(state);
    // Column 0 holds the painted, crossed and untouched cells as 1,-1,0; column 1 holds the wrong
    // paint, an untouched cell and the powerup cell as 1,0,2.
    EXPECT_EQ(state->GridState, "[[1,-1,0],[1,0,2]]");
    EXPECT_EQ(state->TotalPaintedTiles, 2);
    EXPECT_EQ(state->TotalCrossedTiles, 1);
    // Three rather than two, because the revealed cell counts as painted on the board although it
    // added nothing to the painted total.
    EXPECT_EQ(state->CurrentPaintedTiles, 3);
    EXPECT_EQ(state->CurrentCrossedTiles, 1);
    EXPECT_EQ(state->TilesFromSolution, 3);
    EXPECT_EQ(state->Mistakes, 1);
    EXPECT_EQ(state->UndosUsed, 1.0f);
    EXPECT_EQ(state->PowerupsUsed, 1);
    EXPECT_EQ(state->Health, 2);
    ASSERT_TRUE(Progress());
    EXPECT_EQ(Progress()->AttemptCount, 1);

    // Reopening rebuilds the cells, does not count an attempt and resumes the stored time.
    auto stored = *state;
    // A value with a fraction shows that the time returns in milliseconds: 42.5 s becomes 42500.
    stored.PlaytimeInSeconds = 42.5f;
    database->InsertData(stored);
    NonogramBoardPersistence reopened(level, false);
    auto board = reopened.LoadOrCreate();
    EXPECT_EQ(States(*board), (std::vector<std::string>{"PP", "X.", ".p"}));
    EXPECT_EQ(reopened.GetProgress().AttemptCount, 1);
    EXPECT_EQ(board->ElapsedTime().count(), 42500);
    EXPECT_EQ(reopened.GetState()->Mistakes, 1);
}

// Empty text is skipped before parsing, one column doesn't match a width of 2, 7 is no known
// state, and "garbage" isn't JSON.
TEST_F(BoardPersistenceTest, AnUnreadableOrEmptySavedGridStartsANewAttemptWithFreshCounters) {
    for (const std::string grid : {"", "[[0,0,0]]", "[[0,0,0],[0,7,0]]", "garbage"}) {
        LevelSaveStateDao saved;
        saved.Id = level->Id;
        saved.GridState = grid;
        // Must not survive: the refused grid's whole save-state row is replaced in memory, whereas
        // the progress row is kept and goes from 4 attempts to 5.
        saved.Mistakes = 9;
        database->InsertData(saved);
        auto progress = LevelProgressDao::FromLevelId(Quintara::Campaign::CampaignType::Classic, level->Id);
        progress.AttemptCount = 4;
        database->InsertData(progress);

        NonogramBoardPersistence persistence(level, false);
        auto board = persistence.LoadOrCreate();
        EXPECT_TRUE(board->IsBlank()) << grid;
        EXPECT_EQ(persistence.GetProgress().AttemptCount, 5) << grid;
        EXPECT_EQ(persistence.GetState()->Mistakes, 0) << grid;
    }
}

// The progress row is inserted once, before the loop, so each play competes with the best time
// left by the one before it.
TEST_F(BoardPersistenceTest, CompletionKeepsTheSmallerWholeSecondBestTimeAndDeletesTheSavedState) {
    const struct {
        float playedSeconds;
        bool skipped;
        int storedBest;
    } plays[] = {
        {95.7f, false, 95},   // over the first record of 120
        {130.0f, false, 95},  // slower: kept
        {10.0f, true, 95},    // skipped: no time recorded
    };
    auto progress = LevelProgressDao::FromLevelId(Quintara::Campaign::CampaignType::Classic, level->Id);
    progress.FastestTimeInSeconds = 120;
    database->InsertData(progress);
    for (const auto& play : plays) {
        // Inserted again on every pass because completing the previous play deleted the row.
        LevelSaveStateDao saved;
        saved.Id = level->Id;
        saved.GridState = "[[1,-1,-1],[0,1,1]]";
        saved.PlaytimeInSeconds = play.playedSeconds;
        database->InsertData(saved);

        NonogramBoardPersistence persistence(level, false);
        persistence.LoadOrCreate();
        // 95.7 s is cut to 95 and beats 120; 130 isn't below 95; the skipped play of 10 s would be
        // faster but passes false, so 95 stays.
        persistence.MarkAsCompleted(!play.skipped);
        ASSERT_TRUE(Progress());
        EXPECT_TRUE(Progress()->Completed);
        EXPECT_EQ(Progress()->FastestTimeInSeconds, play.storedBest) << play.playedSeconds;
        EXPECT_FALSE(State());
    }
}

// The saved grid can be loaded and played on, yet Save, RestartLevel and MarkAsCompleted must
// leave the database as it was.
TEST_F(BoardPersistenceTest, ReadOnlyPlayStartsFromTheSavedBoardButWritesAndDeletesNothing) {
    LevelSaveStateDao saved;
    saved.Id = level->Id;
    saved.GridState = "[[1,0,0],[0,0,0]]";
    database->InsertData(saved);

    NonogramBoardPersistence persistence(level, true);
    auto board = persistence.LoadOrCreate();
    EXPECT_EQ(States(*board)[0], "P.");
    board->Cell(1, 1).Paint();
    persistence.Save();
    persistence.RestartLevel();
    persistence.MarkAsCompleted();
    // No progress row existed beforehand, so one appearing here would mean that an attempt or
    // completion had been written.
    EXPECT_FALSE(Progress());
    ASSERT_TRUE(State());
    EXPECT_EQ(State()->GridState, "[[1,0,0],[0,0,0]]");
    // Save returns before it reaches the cloud client, and RestartLevel goes through Save.
    EXPECT_EQ(cloud->UploadRequests, 0);
}

// LoadOrCreate counts the first attempt and the restart the second. No explicit Save is called, so
// finding a stored row proves that RestartLevel wrote it.
TEST_F(BoardPersistenceTest, RestartCountsAnAttemptAndSavesTheResetBoard) {
    NonogramBoardPersistence persistence(level, false);
    auto board = persistence.LoadOrCreate();
    board->Cell(1, 2).RevealWithPowerup();
    board->Cell(0, 0).Paint();
    persistence.RestartLevel();
    EXPECT_EQ(persistence.GetProgress().AttemptCount, 2);
    ASSERT_TRUE(State());
    EXPECT_EQ(State()->GridState, "[[0,0,0],[0,0,2]]");  // powerup cells survive a soft reset
    EXPECT_EQ(State()->TotalPaintedTiles, 0);
    EXPECT_EQ(Progress()->AttemptCount, 2);
}

}  // namespace
