#include "FatalReport.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/Platform.h"

const std::string programVersion = "(unknown)";

static const char* const reportHeader =
    "The program aborted unexpectedly. Please send these informations to the developing team for debug:\n\n"
    "Le programme a quitte inopinement. Merci d'envoyer les informations suivantes a l'equipe de "
    "developpement pour corriger le bug :\n\n"
    "El programa se interrumpe inesperadamente. Por favor enviase estas informaciones a el equipo de "
    "programacion para el depuracion del programa :\n\n";

std::string buildFatalReport(const char* date, const char* file, const char* condition, int line,
                             const char* time, const char* message) {
  std::string report = reportHeader;
  report += "\n__DATE__ ";
  report += date;
  report += "\n__FILE__ ";
  report += file;
  report += "\n__LINE__ ";
  report += std::to_string(line);
  report += "\n__TIME__ ";
  report += time;
  report += "\nProgram version: ";
  report += programVersion;
  if (condition != nullptr) {
    report += "\nCondition: ";
    report += condition;
  }
  if (message != nullptr) {
    report += "\nMessage: ";
    report += message;
  }
  report += "\n";
  return report;
}

void showProblem(const std::string& text) {
  platform::showProblemDialog("Problem", text);
  std::cout.flush();  // keep the progress lines before the report
  std::cerr << "ERROR : " << text << std::endl;
}

// A plain array: it must still be there when a report comes from an exit handler.
static void (*fatalExitHooks[4])() = {};
static int fatalExitHookCount = 0;

void removeFatalExitHook(void (*hook)()) {
  int kept = 0;
  for (int i = 0; i < fatalExitHookCount; ++i) {
    if (fatalExitHooks[i] != hook) fatalExitHooks[kept++] = fatalExitHooks[i];
  }
  fatalExitHookCount = kept;
}

void addFatalExitHook(void (*hook)()) {
  removeFatalExitHook(hook);
  CHECK_MSG(fatalExitHookCount < 4, "too many fatal exit hooks");
  fatalExitHooks[fatalExitHookCount++] = hook;
}

// Each hook is taken off before it runs, so it runs once.
static void runFatalExitHooks() {
  while (fatalExitHookCount > 0) fatalExitHooks[--fatalExitHookCount]();
}

void assertFailed(const char* date, const char* file, const char* condition, int line,
                  const char* time, const char* message) {
  static bool ending = false;
  showProblem(buildFatalReport(date, file, condition, line, time, message));
  if (ending) {
    // A second failure while the first one ends the process (in the hook or
    // an exit handler): exit must not be entered twice.
    std::fflush(nullptr);
    std::_Exit(1);
  }
  ending = true;
  runFatalExitHooks();
  std::exit(1);
}
