/*
 * Tests the manual conflict solver by itself and then wired to the default view with its two
 * popups. The first test plays short scripts of requests and selections and compares how each
 * promise ended, what was logged and which events were raised. The view test connects the solver's
 * events as a scene would, walks from the choice to the confirmation, and checks that only the
 * confirm button answers the request. Destroyed objects disappear at the next runtime step, so the
 * tests step once after closing or destroying.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/cloudsave/CloudSaveConflictManualSolver.h"
#include "accounts/cloudsave/DefaultCloudSaveConfirmConflictPopup.h"
#include "accounts/cloudsave/DefaultCloudSaveConflictView.h"
#include "accounts/cloudsave/DefaultCloudSaveResolveConflictPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/errors/KVException.h"
#include "framework/log/LogManagement.h"
#include "framework/testsupport/LogFixture.h"

namespace Quintara::Accounts {
namespace {

using Persistence::CloudSaveConflictResult;
using Persistence::CloudSaveConflictSolution;
using Persistence::SaveFileHeader;

// The date is fixed to March 2024 in UTC, so a caller gives only what differs: (5, 22, 30) is 5
// March at 22:30.
SaveFileHeader Header(const std::string& id, int day, int hour, int minute) {
    SaveFileHeader header;
    header.CloudSaveID = id;
    header.UtcTimestamp = {2024, 3, day, hour, minute, 0, 0, KVKit::DateTimeKind::Utc};
    return header;
}

// Reads the shared log records, so a case that wants only its own errors has to reset the logs
// first.
std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const auto& record : KVKit::LogManagement::Records())
        if (record.Level == KVKit::LogLevel::Error) errors.push_back(record.Message);
    return errors;
}

// How one request ended: "Local", "Remote", "Cancel" (each by a person or not), "rejected: <text>"
// or "pending".
struct Outcome {
    // An empty optional means that no answer has arrived yet, which Text reports as pending.
    std::optional<std::shared_ptr<CloudSaveConflictResult>> result;
    std::string rejection;

    // A rejection is looked at first, then a missing result.
    std::string Text() const {
        if (!rejection.empty()) return "rejected: " + rejection;
        if (!result) return "pending";
        // Indexed by the numeric value of the solution, so the names must stay in the order of the
        // enum.
        const char* names[] = {"Cancel", "Local", "Remote", "Ignore"};
        return std::string(names[static_cast<int>((*result)->Solution)]) +
               ((*result)->SolutionByUser ? " by user" : " by game");
    }
};

// The runtime is a member so that it exists before a test creates its first game object and
// outlasts the test body.
class ConflictSolverTest : public LogFixture {
protected:
    Engine::Runtime runtime;
};

// A request can be answered once. A further selection only logs an error, and a new request
// rejects one that is still pending but leaves an answered one alone.
TEST_F(ConflictSolverTest, OneAnswerPerRequestAndANewRequestRejectsThePendingOne) {
    using KVKit::KVException;
    const std::string another = CloudSaveConflictManualSolver::ANOTHER_REQUEST_MESSAGE;
    const std::string notSet = CloudSaveConflictManualSolver::NOT_REQUESTED_MESSAGE;
    const std::string twice = CloudSaveConflictManualSolver::RESOLVED_TWICE_MESSAGE;
    struct Case {
        const char* name;
        const char* steps;  // R request, L local, O remote (online), C cancel
        std::vector<std::string> outcomes;
        std::vector<std::string> errors;
    };
    // In "RRO" the second request rejects the first, and the selection then answers the second, so
    // there are two outcomes and no error. In "RLO" the late O finds nothing pending and logs the
    // error for a second answer.
    const std::vector<Case> cases{
        {"a select before a request", "L", {}, {notSet}},
        {"local", "RL", {"Local by user"}, {}},
        {"remote", "RO", {"Remote by user"}, {}},
        {"cancel resolves with the user's solution", "RC", {"Cancel by user"}, {}},
        {"a second select changes nothing", "RLO", {"Local by user"}, {twice}},
        {"a cancel after a select changes nothing", "ROC", {"Remote by user"}, {twice}},
        {"a new request rejects the pending one", "RRO", {"rejected: " + another, "Remote by user"}, {}},
        {"a new request after an answer leaves that answer", "RLRC", {"Local by user", "Cancel by user"}, {}},
        {"an unanswered request stays pending", "R", {"pending"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors left by the previous case would otherwise appear in this one.
        KVKit::LogManagement::ResetLogs();
        auto* object = Engine::GameObject::Create("solver");
        auto* solver = object->AddComponent<CloudSaveConflictManualSolver>();
        std::vector<std::string> raised;
        // Both events write into one list, which is what makes their relative order checkable.
        auto info = solver->ShowSaveInformationRequested.Subscribe(
            [&](const SaveFileHeader& local, const SaveFileHeader& remote) {
                raised.push_back("information " + local.CloudSaveID + " " + remote.CloudSaveID);
            });
        auto popup = solver->ShowPopupRequested.Subscribe([&] { raised.push_back("popup"); });
        std::vector<std::shared_ptr<Outcome>> outcomes;
        std::vector<std::string> expectedRaised;
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
                case 'R': {
                    // Shared with the promise's handlers, so an outcome stays valid however long
                    // they are kept and however the list grows.
                    auto outcome = std::make_shared<Outcome>();
                    outcomes.push_back(outcome);
                    solver->RequestSolution(Header("local", 1, 0, 0), Header("remote", 2, 0, 0))
                        .Then([outcome](const std::shared_ptr<CloudSaveConflictResult>& r) { outcome->result = r; })
                        .Catch([outcome](const std::exception& e) {
                            // The error code is checked here as well. A rejection with another
                            // code or type becomes a text that no case expects, so the comparison
                            // fails.
                            const auto* kv = dynamic_cast<const KVException*>(&e);
                            outcome->rejection = kv && kv->ErrorCode() == KVKit::KVStatusCode::ERROR_OPERATION
                                                     ? e.what()
                                                     : std::string("not an operation error");
                        });
                    // Built up with each R, so a script with two requests expects the pair twice,
                    // and selections are expected to raise nothing.
                    expectedRaised.insert(expectedRaised.end(), {"information local remote", "popup"});
                    break;
                }
                case 'L':
                    solver->SelectLocal();
                    break;
                case 'O':
                    solver->SelectRemote();
                    break;
                case 'C':
                    solver->Cancel();
                    break;
            }
        }
        std::vector<std::string> texts;
        for (const auto& outcome : outcomes) texts.push_back(outcome->Text());
        EXPECT_EQ(texts, c.outcomes);
        EXPECT_EQ(Errors(), c.errors);
        EXPECT_EQ(raised, expectedRaised);  // each request: the information first, then the popup
        Engine::Destroy(object);
        // A step of zero time carries out the destruction without moving the clock, so the next
        // case starts without this solver.
        runtime.Step(0.0);
    }
}

// A fixed zone two hours east of UTC for one test, the previous one put back after.
class FixedZone {
public:
    // The old value is copied into a string first, because setenv may invalidate the pointer that
    // getenv returned.
    FixedZone() {
        if (const char* tz = std::getenv("TZ")) previous_ = tz;
        // POSIX counts zone offsets westward, so minus two means two hours ahead of UTC.
        setenv("TZ", "XST-2", 1);
        tzset();
    }
    // A variable that was not set before is removed again and not left empty. The second tzset
    // makes the C library take up the restored zone.
    ~FixedZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// Builds the view with both popups under one root and the solver on an object of its own, so
// closing the view leaves the solver alive.
class DefaultConflictViewTest : public ConflictSolverTest {
protected:
    void SetUp() override {
        auto* root = Engine::GameObject::Create("conflict view");
        view = root->AddComponent<DefaultCloudSaveConflictView>();
        solver = Engine::GameObject::Create("solver")->AddComponent<CloudSaveConflictManualSolver>();
        resolve = Engine::GameObject::Create("resolve", root)->AddComponent<DefaultCloudSaveResolveConflictPopup>();
        resolve->LocalInformation =
            Engine::GameObject::Create("local", resolve->gameObject())->AddComponent<Engine::Text>();
        resolve->RemoteInformation =
            Engine::GameObject::Create("remote", resolve->gameObject())->AddComponent<Engine::Text>();
        confirm = Engine::GameObject::Create("confirm", root)->AddComponent<DefaultCloudSaveConfirmConflictPopup>();
        confirm->ConfirmDescription = "Restore the {0} save?";
        confirm->ConfirmButton =
            Engine::GameObject::Create("button", confirm->gameObject())->AddComponent<Engine::Button>();
        confirm->ConfirmDescriptionText =
            Engine::GameObject::Create("label", confirm->gameObject())->AddComponent<Engine::Text>();
        view->Solver = solver;
        view->ConflictPopup = resolve;
        view->ConfirmPopup = confirm;
        // The scene's wiring of the solver's events to the view.
        information = solver->ShowSaveInformationRequested.Subscribe(
            [this](const SaveFileHeader& local, const SaveFileHeader& remote) {
                // A reference to a destroyed object tests as false, so an event arriving after the
                // view has closed is ignored.
                if (resolve) resolve->ShowInformation(local, remote);
            });
        show = solver->ShowPopupRequested.Subscribe([this] {
            if (view) view->Show();
        });
        // The view starts hidden, so finding it active later proves that the solver's popup event
        // opened it.
        view->gameObject()->SetActive(false);
    }
    // The names are joined, so both popups open at once would read "resolveconfirm" and neither
    // would read as empty. One comparison covers both.
    std::string Showing() const {
        return std::string(resolve->gameObject()->activeSelf() ? "resolve" : "") +
               (confirm->gameObject()->activeSelf() ? "confirm" : "");
    }

    // References rather than plain pointers, because the test checks that the view is gone after
    // it closes.
    Engine::Ref<DefaultCloudSaveConflictView> view;
    Engine::Ref<CloudSaveConflictManualSolver> solver;
    Engine::Ref<DefaultCloudSaveResolveConflictPopup> resolve;
    Engine::Ref<DefaultCloudSaveConfirmConflictPopup> confirm;
    Engine::Subscription information, show;
};

// Runs the whole dialogue for each side, including one step back before the final choice.
TEST_F(DefaultConflictViewTest, ChoosingASaveAsksForConfirmationWhichAnswersTheSolverAndClosesTheView) {
    FixedZone zone;
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "remote");
        // Builds a fresh view and solver and replaces the subscriptions, so the second round is
        // wired to the new objects.
        if (!local) SetUp();  // the first view closed itself
        std::shared_ptr<CloudSaveConflictResult> result;
        // Late in the evening in UTC: the next day in the zone two hours east.
        solver->RequestSolution(Header("l", 5, 22, 30), Header("r", 6, 9, 15))
            .Then([&](const std::shared_ptr<CloudSaveConflictResult>& r) { result = r; });
        EXPECT_TRUE(view->gameObject()->activeSelf());
        EXPECT_EQ(Showing(), "resolve");
        // 22:30 on 5 March plus two hours is 00:30 on 6 March, so a missing conversion would show
        // in the day as well as the hour. The month is written first.
        EXPECT_EQ(resolve->LocalInformation->text, "03/06/2024 00:30:00");
        EXPECT_EQ(resolve->RemoteInformation->text, "03/06/2024 11:15:00");

        local ? view->SelectLocal() : view->SelectRemote();
        EXPECT_EQ(Showing(), "confirm");
        EXPECT_EQ(confirm->ConfirmDescriptionText->text,
                  local ? "Restore the Current save?" : "Restore the Online save?");
        view->Back();  // back to the choice, nothing answered
        EXPECT_EQ(Showing(), "resolve");
        local ? view->SelectLocal() : view->SelectRemote();
        // The side has been chosen twice by now. If listeners piled up there would be four, and
        // one click would answer the solver more than once.
        EXPECT_EQ(confirm->ConfirmButton->onClick.ListenerCount(), 2u);  // restore and close only
        // Choosing a side and going back must leave the request open until the button is pressed.
        EXPECT_FALSE(result);

        confirm->ConfirmButton->onClick.Invoke();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Solution, local ? CloudSaveConflictSolution::Local : CloudSaveConflictSolution::Remote);
        EXPECT_TRUE(result->SolutionByUser);
        runtime.Step(0.0);
        EXPECT_FALSE(view);  // closed: its object is destroyed
    }
}

}  // namespace
}  // namespace Quintara::Accounts
