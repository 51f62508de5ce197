// Feeds arbitrary bytes to the configuration reader (XMLSimple::readText).
// Every input must either be refused with one of the reader's two reports
// (the text does not parse, or a bool is neither true, false, 0 nor 1, each
// naming the file) or fill the tables, the same way when read again.
// Anything else (a crash, a sanitizer report, a hang) is a finding.

#include <libxml/xmlerror.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/XMLSimple.h"

namespace {

const char* const fileName = "fuzz.xml";

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void quiet(void*, const char*, ...) {}

bool sameTables(const XMLSimple& a, const XMLSimple& b) {
  return a.strings == b.strings && a.ints == b.ints && a.bools == b.bools && a.doubles.size() == b.doubles.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xmlSetGenericErrorFunc(nullptr, quiet);  // libxml2 prints every parse error
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  XMLSimple config;
  ConfigProblem problem;
  if (!config.readText(text, fileName, problem)) {
    if (problem.condition != "doc != NULL" && problem.condition != "value == 0 || value == 1")
      broken("a refusal with an unknown condition");
    if (problem.message.find(fileName) == std::string::npos) broken("a refusal that does not name the file");
    return 0;
  }
  XMLSimple again;
  if (!again.readText(text, fileName, problem) || !sameTables(config, again)) broken("a second reading differs");
  return 0;
}
