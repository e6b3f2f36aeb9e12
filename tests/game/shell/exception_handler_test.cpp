/*
 * Checks the component that listens to the engine's log, keeps the kind of the last message in
 * logType and asks the engine to quit on errors, asserts and exceptions. IsHandler decides whether
 * it listens at all, and IsQuitWhenException whether a fault ends the app. The tests create it
 * through makeHandler(), write to the log and then read logType and quitRequested().
 */
#include "game/shell/exception_handler.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/probe.h"

namespace game {
namespace {

// Its values are set before it is created, as a scene builder sets them.
ExceptionHandler* makeHandler(eng::Engine& engine, bool isHandler, bool quitWhenException = true) {
    // The scope lasts until the function returns, so both flags are assigned while it is still
    // open.
    eng::Engine::BuildScope scope(engine);
    auto* handler = engine.createObject("Crash Log")->addComponent<ExceptionHandler>();
    handler->IsHandler = isHandler;
    handler->IsQuitWhenException = quitWhenException;
    return handler;
}

class ExceptionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().setConsole(nullptr); }

    ExceptionHandler* create(bool isHandler) { return makeHandler(engine, isHandler); }

    eng::Engine engine;
};

TEST_F(ExceptionHandlerTest, SwitchedOffItInstallsNothingAndErrorsAreOnlyLogged) {
    ExceptionHandler* handler = create(false);
    EXPECT_FALSE(handler->listening());
    engine.log().error("broken table row");
    engine.log().exception("thrown", "at somewhere");
    // A listening handler would have stored "Error" and then "Exception" here and asked to quit,
    // so the empty kind shows that neither message reached it.
    EXPECT_EQ(handler->logType, "");
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(ExceptionHandlerTest, RecordsTheKindAndQuitsOnlyOnFaults) {
    struct Case {
        eng::LogLevel level;
        bool quitWhenException;
        const char* logType;
        bool quits;
    };
    // Quitting takes both a fault level and the flag. The last two rows show that the kind is
    // still recorded when the flag is off.
    const Case cases[] = {
        {eng::LogLevel::Log, true, "Log", false},
        {eng::LogLevel::Warning, true, "Warning", false},
        {eng::LogLevel::Error, true, "Error", true},
        {eng::LogLevel::Assert, true, "Assert", true},
        {eng::LogLevel::Exception, true, "Exception", true},
        {eng::LogLevel::Exception, false, "Exception", false},
        {eng::LogLevel::Error, false, "Error", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.logType) + (c.quitWhenException ? ", quitting on" : ", quitting off"));
        // A new engine for each row, so a quit requested in an earlier row cannot show up in a
        // later one.
        eng::Engine fresh;
        fresh.log().setConsole(nullptr);
        ExceptionHandler* handler = makeHandler(fresh, true, c.quitWhenException);
        ASSERT_TRUE(handler->listening());
        fresh.log().write(c.level, "message", "stack");
        EXPECT_EQ(handler->logType, c.logType);
        EXPECT_EQ(fresh.quitRequested(), c.quits);
    }
}

TEST_F(ExceptionHandlerTest, AWarningNeverEndsTheAppAnExceptionDoes) {
    ExceptionHandler* handler = create(true);
    engine.log().warning("low on memory");
    EXPECT_FALSE(engine.quitRequested());
    // The same handler takes both messages, so the warning must neither end the app nor stop it
    // from hearing the exception.
    engine.log().exception("std::bad_alloc", "at Level 3");
    EXPECT_EQ(handler->logType, "Exception");
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(ExceptionHandlerTest, DestroyedItHearsNothingMore) {
    ExceptionHandler* handler = create(true);
    engine.destroy(&handler->object());
    // Runs a frame after destroy(), so the check covers the time once the removal has been carried
    // out and not the moment of the call.
    eng::test::runFrames(engine, 1);
    engine.log().error("after the end"); // would reach a destroyed component if still listening
    EXPECT_FALSE(engine.quitRequested());
}

} // namespace
} // namespace game
