/*
 * Checks the fatal report that ends the program. buildFatalReport assembles a fixed three-language
 * header, then the build date, file, line and time, a program version line, and optional condition
 * and message lines. CHECK, CHECK_MSG and FATAL_ERROR end the process, so each runs in a child via
 * runInChild. The child must write that report to standard error after "ERROR : " and exit with
 * status 1. Exit hooks run after the report, newest first, and showProblem only writes one line
 * and returns.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "support/FatalReport.h"
#include "tests/common/ChildProcess.h"

namespace {

// Must match byte for byte the text buildFatalReport puts first. Each paragraph ends in two line
// breaks.
const std::string header =
    "The program aborted unexpectedly. Please send these informations to the developing team for debug:\n\n"
    "Le programme a quitte inopinement. Merci d'envoyer les informations suivantes a l'equipe de "
    "developpement pour corriger le bug :\n\n"
    "El programa se interrumpe inesperadamente. Por favor enviase estas informaciones a el equipo de "
    "programacion para el depuracion del programa :\n\n";

TEST(FatalReport, ReportTextHasEveryLineInOrder) {
  // Arguments are date, file, condition, line, time and message. The output reorders them: line
  // comes before time, and condition comes after the version line.
  std::string report = buildFatalReport("May  8 2010", "src/a.cpp", "x > 0", 42, "10:42:12", "bad x");
  EXPECT_EQ(header +
                "\n__DATE__ May  8 2010\n__FILE__ src/a.cpp\n__LINE__ 42\n__TIME__ 10:42:12\n"
                "Program version: (unknown)\nCondition: x > 0\nMessage: bad x\n",
            report);
  // Two line breaks end the header and a third opens the date line.
  EXPECT_NE(std::string::npos, report.find("programa :\n\n\n__DATE__ "));
}

TEST(FatalReport, OptionalLinesAreLeftOut) {
  // A null message or condition drops only its own line. In the second case Message follows
  // Program version directly.
  std::string noMessage = buildFatalReport("d", "f", "c", 1, "t", nullptr);
  EXPECT_EQ(std::string::npos, noMessage.find("Message:"));
  EXPECT_NE(std::string::npos, noMessage.find("\nCondition: c\n"));
  std::string noCondition = buildFatalReport("d", "f", nullptr, 1, "t", "m");
  EXPECT_EQ(std::string::npos, noCondition.find("Condition:"));
  EXPECT_NE(std::string::npos, noCondition.find("Program version: (unknown)\nMessage: m\n"));
}

TEST(FatalReport, FailedCheckExitsWithStatusOneAndReportsOnStandardError) {
  int answer = 41;
  // answer is captured by reference. The condition line shows the expression's source text, and
  // the message may be a std::string built at run time.
  ChildResult result = runInChild([&] { CHECK_MSG(answer == 42, std::string("answer was ") + "41"); });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  // Position 0 proves nothing is printed before the report. ASSERT stops here, because the finds
  // below would be meaningless otherwise.
  ASSERT_EQ(0u, result.err.find("ERROR : " + header + "\n__DATE__ ")) << result.err;
  EXPECT_NE(std::string::npos, result.err.find("\n__FILE__ "));
  // Only the file name's ending is checked, since the path before it depends on where the build
  // runs.
  EXPECT_NE(std::string::npos, result.err.find("FatalReportTest.cpp\n__LINE__ "));
  EXPECT_NE(std::string::npos, result.err.find("\nProgram version: (unknown)\nCondition: answer == 42\n"
                                                "Message: answer was 41\n"));
}

TEST(FatalReport, PassingCheckDoesNothingAndFatalErrorHasNoCondition) {
  // A passing check must leave standard error empty and let the child exit normally.
  ChildResult passing = runInChild([] { CHECK(1 + 1 == 2); });
  EXPECT_EQ(0, passing.exitCode) << describe(passing);
  EXPECT_EQ("", passing.err);

  // FATAL_ERROR has no condition, so only its message line appears.
  ChildResult fatal = runInChild([] { FATAL_ERROR("Bad arguments!"); });
  EXPECT_EQ(1, fatal.exitCode);
  EXPECT_EQ(std::string::npos, fatal.err.find("Condition:"));
  EXPECT_NE(std::string::npos, fatal.err.find("\nMessage: Bad arguments!\n"));

  ChildResult noMessage = runInChild([] { CHECK(2 < 1); });
  EXPECT_EQ(1, noMessage.exitCode);
  EXPECT_NE(std::string::npos, noMessage.err.find("\nCondition: 2 < 1\n"));
  EXPECT_EQ(std::string::npos, noMessage.err.find("Message:"));
}

TEST(FatalReport, BuildDateAndTimeHaveThePreprocessorForm) {
  // The date and time come from the preprocessor at build time, so only their shape can be
  // checked.
  ChildResult result = runInChild([] { CHECK(false); });
  // "Mmm dd yyyy" with a blank-padded day, then "hh:mm:ss".
  EXPECT_TRUE(testing::internal::RE::PartialMatch(
      result.err, "\n__DATE__ [A-Z][a-z][a-z] [ 1-3][0-9] [0-9]{4}\n"))
      << result.err;
  EXPECT_TRUE(testing::internal::RE::PartialMatch(result.err, "\n__TIME__ [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\n"));
}

TEST(FatalReport, ExitHooksRunOnceNewestFirstAfterTheReport) {
  ChildResult result = runInChild([] {
    // Captureless lambdas are stored as fixed function pointers, so removeFatalExitHook and the
    // second add refer to the same values as the first adds.
    static void (*const hooks[])() = {[] { std::fputs("hook a\n", stderr); },
                                      [] { std::fputs("hook b\n", stderr); },
                                      [] { std::fputs("hook c\n", stderr); }};
    for (auto hook : hooks) addFatalExitHook(hook);
    // After the adds the order is a, b, c. Removing b leaves a, c, and re-adding a makes it
    // newest, so the hooks run as a, then c.
    removeFatalExitHook(hooks[1]);
    addFatalExitHook(hooks[0]);  // a second add moves it, never doubles it
    FATAL_ERROR("first");
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  // The hooks' output follows an empty line after the report.
  EXPECT_NE(std::string::npos, result.err.find("\nMessage: first\n\nhook a\nhook c\n")) << result.err;
  EXPECT_EQ(std::string::npos, result.err.find("hook b")) << result.err;
}

TEST(FatalReport, AFailureInsideAnExitHookEndsWithBothReports) {
  ChildResult result = runInChild([] {
    // This hook fails in turn. The child must still end with status 1, and the second report must
    // come after the first.
    addFatalExitHook([] { FATAL_ERROR("second"); });
    FATAL_ERROR("first");
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  size_t first = result.err.find("\nMessage: first\n");
  EXPECT_NE(std::string::npos, first) << result.err;
  EXPECT_NE(std::string::npos, result.err.find("\nMessage: second\n", first)) << result.err;
}

TEST(FatalReport, ShowProblemReturns) {
  ChildResult result = runInChild([] {
    // showProblem writes "ERROR : " and its text with no header, and does not end the process, so
    // both lines appear and the exit status is 0.
    showProblem("extension not available");
    showProblem("second");
  });
  EXPECT_EQ(0, result.exitCode);
  EXPECT_EQ("ERROR : extension not available\nERROR : second\n", result.err);
}

}  // namespace
