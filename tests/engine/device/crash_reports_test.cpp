/*
 * Tests that a dying process leaves a readable crash report and that filed reports can be listed,
 * read and removed. A real crash would take the test program with it, so each one happens in a
 * forked child that installs the handlers and then runs the fatal code. The parent waits, checks
 * which signal ended the child and reads the report from the temporary folder they share. The
 * later tests write reports directly, with a manual clock where exact times matter.
 */
#include "engine/device/crash_reports.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "tests/common/temp_folder.h"

namespace eng {
namespace {

class CrashReportsFixture : public testing::Test {
protected:
    // Runs `body` in a forked child that installs the handlers first; returns the wait status.
    int crashInChild(const std::function<void()>& body) {
        // The child gets a copy of the fixture, folder path included, so both processes use the
        // same folder on disk. Nothing the child changes in memory comes back; only the files and
        // the wait status do.
        const pid_t pid = fork();
        if (pid == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO); // the handler's notice would clutter the test output
            CrashReports(folder_.path()).install();
            body();
            // _exit skips destructors and exit handlers, so the child neither cleans up the shared
            // folder nor goes on with the parent's tests. The parent sees a normal exit with code
            // 99, and WIFSIGNALED is then false.
            _exit(99); // the body was meant to kill the child
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    // The single report that a crashed child left.
    std::string onlyReport() {
        // Opens the folder afresh, since the object that wrote the report died with the child.
        const auto reports = CrashReports(folder_.path()).list();
        EXPECT_EQ(reports.size(), 1u);
        if (reports.empty()) return {};
        return CrashReports(folder_.path()).read(reports[0].id).value_or("");
    }

    test::TempFolder folder_;
};

// The lines after "backtrace:", which must not be empty.
size_t backtraceLines(const std::string& report) {
    const size_t at = report.find("backtrace:\n");
    if (at == std::string::npos) return 0;
    size_t lines = 0;
    // 11 is the length of "backtrace:\n", so counting starts on the line after the heading. A last
    // line without a line break is not counted.
    for (size_t i = at + 11; i < report.size(); ++i) lines += report[i] == '\n' ? 1 : 0;
    return lines;
}

TEST_F(CrashReportsFixture, FatalSignalsLeaveAReportAndStillKill) {
    struct Case {
        int sig;
        const char* name;
    };
    const Case cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"},
                          {SIGILL, "SIGILL"},   {SIGBUS, "SIGBUS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = crashInChild([&] { raise(c.sig); });
        // A handler that wrote its report and then swallowed the signal would let the child reach
        // _exit(99) and fail here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), c.sig);
        const std::string report = onlyReport();
        EXPECT_TRUE(report.starts_with(std::string("Fatal signal ") + c.name)) << report;
        EXPECT_NE(report.find("\ntime: "), std::string::npos) << report;
        EXPECT_GE(backtraceLines(report), 1u) << report;
        // onlyReport expects exactly one file, so each case has to clear the folder for the next.
        CrashReports(folder_.path()).removeAll();
    }
}

TEST_F(CrashReportsFixture, RealMemoryFaultIsReportedWithItsAddress) {
    const int status = crashInChild([] {
        // The page is mapped without any access rights, so the write below is certain to fault.
        // The volatile keeps the compiler from dropping a store whose value is never read.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string report = onlyReport();
    EXPECT_NE(report.find("SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("fault address: 0x"), std::string::npos) << report;
    EXPECT_GE(backtraceLines(report), 1u) << report;
}

TEST_F(CrashReportsFixture, UncaughtExceptionsAreReportedOnce) {
    struct Case {
        const char* what;
        std::function<void()> throwIt;
        const char* expected;
    };
    const Case cases[] = {
        {"std exception", [] { throw std::runtime_error("level table is broken"); },
         "Uncaught exception std::runtime_error: level table is broken"},
        {"other type", [] { throw 42; }, "Uncaught exception int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Thrown on a thread of its own, nothing catches it on the way to std::terminate.
        const int status = crashInChild([&] { std::thread(c.throwIt).join(); });
        ASSERT_TRUE(WIFSIGNALED(status));
        // std::terminate ends in abort, so the child dies of SIGABRT whatever type was thrown.
        EXPECT_EQ(WTERMSIG(status), SIGABRT);
        const std::string report = onlyReport(); // the abort that follows adds no second one
        EXPECT_TRUE(report.starts_with(c.expected)) << report;
        EXPECT_GE(backtraceLines(report), 1u) << report;
        CrashReports(folder_.path()).removeAll();
    }
}

TEST_F(CrashReportsFixture, FiledReportsListNewestFirstAndCanBeRemoved) {
    ManualClock clock(DateTime::fromParts(2026, 3, 9, 10, 0));
    CrashReports reports(folder_.path() / "crashes", &clock);
    EXPECT_TRUE(reports.list().empty()); // no folder yet

    const std::string older = reports.writeReport("Save damaged", "kept aside as save.bad");
    clock.advanceSeconds(90);
    const std::string newer = reports.writeReport("Second", "text");
    // The clock has not moved since the report before, so the two ids must differ by something
    // other than the time.
    const std::string sameMoment = reports.writeReport("Third", "text");
    EXPECT_NE(newer, sameMoment);

    const auto listed = reports.list();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[2].id, older);
    EXPECT_EQ(listed[2].time, DateTime::fromParts(2026, 3, 9, 10, 0));
    // 10:00:00 plus the 90 seconds is 10:01:30. The two newest reports share that time, so the
    // test does not say which of them comes first.
    EXPECT_EQ(listed[0].time, DateTime::fromParts(2026, 3, 9, 10, 1, 30));
    EXPECT_EQ(listed[1].time, listed[0].time);

    EXPECT_EQ(reports.read(older), "Save damaged\ntime: 2026-03-09 10:00:00.000\n\nkept aside as save.bad\n");
    EXPECT_TRUE(reports.remove(older));
    // A well-formed id whose report is gone is no error: remove returns false and read returns
    // nothing.
    EXPECT_FALSE(reports.remove(older));
    EXPECT_EQ(reports.read(older), std::nullopt);
    EXPECT_EQ(reports.removeAll(), 2);
    EXPECT_TRUE(reports.list().empty());
}

TEST_F(CrashReportsFixture, ListIgnoresOtherFiles) {
    CrashReports reports(folder_.path());
    const std::string id = reports.writeReport("Real", "report");
    // These come ever closer to a real report name: the third has the right shape but month 13 and
    // day 40, and the last has a valid date but ends in .tmp.
    for (const char* name : {"notes.txt", "crash-garbage.txt", "crash-20261340-000000-000-1.txt",
                             "crash-20260309-100000-000-1.txt.tmp"}) {
        std::ofstream(folder_.path() / name) << "x";
    }
    const auto listed = reports.list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, id);
}

TEST_F(CrashReportsFixture, IdsThatAreNotReportIdsAreRefused) {
    CrashReports reports(folder_.path() / "crashes");
    // Lies one level above the reports folder, so an id with "../" has a real file to reach for.
    std::ofstream(folder_.path() / "secret.txt") << "x";
    // Malformed ids throw, unlike well-formed ones that match no report. The prefix alone does not
    // make an id valid, as "crash-../../secret" and "crash-1/2" show.
    for (const char* id : {"../secret", "crash-../../secret", "/etc/passwd", "", "crash-1/2", "crash-1.txt"}) {
        EXPECT_THROW(reports.read(id), std::invalid_argument) << id;
        EXPECT_THROW(reports.remove(id), std::invalid_argument) << id;
    }
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "secret.txt"));
}

} // namespace
} // namespace eng
