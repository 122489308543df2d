// The report of objects still alive at process exit, seen from outside: the
// program runs in a child process and its standard error is compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#ifndef FLUMEN_LEAK_PROGRAM
#error "FLUMEN_LEAK_PROGRAM names the leak program"
#endif

namespace {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun RunLeakProgram(const std::string& mode) {
    const auto base = std::filesystem::temp_directory_path() / ("flumen-leak-" + std::to_string(::getpid()));
    const auto out = base.string() + ".out", err = base.string() + ".err";
    // The sanitizers' own leak check would add its report to standard error.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(FLUMEN_LEAK_PROGRAM) + "' " + mode +
                                " >'" + out + "' 2>'" + err + "'";
    ProgramRun run{std::system(command.c_str()), Slurp(out), Slurp(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

}  // namespace

TEST(LeakReport, NothingWhenNothingLeaks) {
    const ProgramRun run = RunLeakProgram("clean");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

TEST(LeakReport, OneLinePerSurvivorInAddressOrder) {
    const ProgramRun run = RunLeakProgram("two");
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.err, "\n*** Leaks detected! ***\n" + run.out + "\n");
}
