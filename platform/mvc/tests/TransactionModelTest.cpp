/*
 * Drives the model with commands that write what happens to them into a journal, so the tests can
 * check the order of runs and deletions as well as the stack counts. Commands made with new pass
 * to the model once applied; those on the stack are used where the model must not take them. The
 * journal is declared before the model in each test, because commands still held write to it when
 * the model is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mvc/MvcTransactionModel.h"

namespace {

// A command that records what ran, and when it was deleted.
struct Journal {
    std::vector<std::string> events;
};

class TestCommand : public MvcCommand {
public:
    // The defaults describe a command that applies and can be undone. An executeResult of 0 plays
    // a refused one, and an undoable other than 1 a command that isn't kept.
    TestCommand(Journal& journal, std::string name, int undoable = 1, int executeResult = 1)
        : journal_(journal), name_(std::move(name)), undoable_(undoable), executeResult_(executeResult) {}
    // Logging here shows when the model lets go of a command, which a test could not ask of a
    // deleted object.
    ~TestCommand() override { journal_.events.push_back("delete " + name_); }

    UINT GetTypeID() const override { return 80; }
    int IsUndoable() const override { return undoable_; }
    int Execute() override {
        // The run is recorded even when the result says that it was not applied.
        journal_.events.push_back("execute " + name_);
        return executeResult_;
    }
    int Unexecute() override {
        journal_.events.push_back("unexecute " + name_);
        return 1;
    }

private:
    // A reference, so the journal must outlive the command, whose destructor still writes to it.
    Journal& journal_;
    std::string name_;
    int undoable_;
    int executeResult_;
};

class RecordingObserver : public IMvcObserver {
public:
    RecordingObserver(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnUpdate(void*, MvcCommand* message) override {
        log_.push_back(name_ + ":" + std::to_string(message->GetTypeID()));
        // Leaves from inside the notification, which changes the model's list while
        // NotifyObservers is going through it.
        if (removeFrom != nullptr) removeFrom->RemoveObserver(this);
    }
    // Null means that the observer stays registered.
    MvcTransactionModel* removeFrom = nullptr;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(TransactionModel, UndoableCommandsAreLoggedUpToTheHistorySize) {
    Journal journal;
    MvcTransactionModel model;
    model.SetHistorySize(3);
    for (const char* name : {"a", "b", "c", "d"}) model.Do(new TestCommand(journal, name));

    // The oldest step went when the fourth came.
    EXPECT_EQ(model.UndoCount(), 3u);
    // Do executes d, pushes it as the fourth step and then trims to three, so the deletion of a is
    // the last event.
    EXPECT_EQ(journal.events.back(), "delete a");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(model.Undo());
    EXPECT_FALSE(model.Undo());
    EXPECT_EQ(model.RedoCount(), 3u);
    // The undos take back d, c and b in that order; the fourth finds the stack empty and records
    // nothing.
    EXPECT_EQ(journal.events.back(), "unexecute b");
}

TEST(TransactionModel, HistorySizeIsAtLeastOne) {
    Journal journal;
    MvcTransactionModel model;
    model.SetHistorySize(0);
    EXPECT_EQ(model.GetHistorySize(), 1u);
    model.Do(new TestCommand(journal, "a"));
    model.Do(new TestCommand(journal, "b"));
    // The size was raised from 0 to 1, so b stays and a is gone.
    EXPECT_EQ(model.UndoCount(), 1u);
}

TEST(TransactionModel, UndoAndRedoMoveTheTopBetweenTheStacks) {
    Journal journal;
    MvcTransactionModel model;
    model.SetHistorySize(5);
    auto* a = new TestCommand(journal, "a");
    auto* b = new TestCommand(journal, "b");
    model.Do(a);
    model.Do(b);
    EXPECT_EQ(model.PeekUndo(), b);
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(model.PeekUndo(), a);
    EXPECT_EQ(model.PeekRedo(), b);
    EXPECT_TRUE(model.Redo());
    EXPECT_EQ(model.PeekUndo(), b);
    EXPECT_EQ(model.PeekRedo(), nullptr);
    // The redo above emptied the redo stack, so there is nothing left to run again.
    EXPECT_FALSE(model.Redo());

    // A new step after an undo drops what could be redone.
    model.Undo();
    model.Do(new TestCommand(journal, "c"));
    EXPECT_EQ(model.RedoCount(), 0u);
    // The redo stack is emptied after c has run, so the deletion of b follows "execute c" in the
    // journal.
    EXPECT_EQ(journal.events.back(), "delete b");
}

TEST(TransactionModel, ACommandThatDidNotRunStaysWithItsCreator) {
    Journal journal;
    MvcTransactionModel model;
    model.SetHistorySize(5);
    auto* kept = new TestCommand(journal, "kept");
    model.Do(kept);
    // This command lives on the stack, so the model must neither keep nor delete it; its result of
    // 0 is what leaves it with the test.
    TestCommand refused(journal, "refused", 1, 0);
    EXPECT_EQ(model.Do(&refused), 0);
    EXPECT_EQ(model.PeekUndo(), kept);
    EXPECT_EQ(model.UndoCount(), 1u);
}

TEST(TransactionModel, ANonUndoableCommandEmptiesTheHistoryAndIsReleased) {
    Journal journal;
    MvcTransactionModel model;
    model.SetHistorySize(5);
    model.Do(new TestCommand(journal, "a"));
    model.Do(new TestCommand(journal, "b"));
    // Leaves a on the undo stack and b on the redo stack, so that both have something to lose when
    // setup runs.
    model.Undo();
    EXPECT_EQ(model.Do(new TestCommand(journal, "setup", 0)), 1);
    EXPECT_EQ(model.UndoCount(), 0u);
    EXPECT_EQ(model.RedoCount(), 0u);
    EXPECT_EQ(model.PeekUndo(), nullptr);
    // The history is cleared before the command itself is deleted, so setup is the last to go.
    EXPECT_EQ(journal.events.back(), "delete setup");
    // Only values of exactly 1 count as undoable.
    model.Do(new TestCommand(journal, "odd", 2));
    EXPECT_EQ(model.UndoCount(), 0u);
}

TEST(TransactionModel, TheModelDeletesWhatItHoldsWhenItGoes) {
    Journal journal;
    {
        // The inner scope ends the model while the journal is still there to be read.
        MvcTransactionModel model;
        model.SetHistorySize(5);
        model.Do(new TestCommand(journal, "a"));
        model.Do(new TestCommand(journal, "b"));
        // Moves b to the redo stack, so the destructor has a command to delete in each stack.
        model.Undo();
    }
    EXPECT_NE(std::find(journal.events.begin(), journal.events.end(), "delete a"), journal.events.end());
    EXPECT_NE(std::find(journal.events.begin(), journal.events.end(), "delete b"), journal.events.end());
}

TEST(TransactionModel, ObserversAreToldInRegistrationOrderAndMayLeaveWhileTold) {
    Journal journal;
    std::vector<std::string> log;
    MvcTransactionModel model;
    RecordingObserver first(log, "first"), second(log, "second");
    model.AddObserver(&first);
    model.AddObserver(&second);
    model.AddObserver(&first);
    first.removeFrom = &model;
    // Notifying neither runs nor deletes the message, so it can live on the stack and be sent
    // twice.
    TestCommand message(journal, "message", 0);
    model.NotifyObservers(nullptr, &message);
    model.NotifyObservers(nullptr, &message);
    // In the first round first logs and removes itself, and second is still told; in the second
    // round second is the one observer left.
    EXPECT_EQ(log, (std::vector<std::string>{"first:80", "second:80", "second:80"}));
}

}  // namespace
