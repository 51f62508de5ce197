#pragma once
// Reads the text of an OBJ or MTL file statement by statement. A statement
// is a line: its first word says what it is and its arguments are the words
// that follow on the same line, so nothing is ever parsed from the middle of
// a line or from the next one. Words are separated by white space, a CR
// included, so lines written on Windows read like any other. Problems throw a
// ModelFileError naming the file and the line; the caller decides whether
// that ends the program.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

class ModelFileError : public std::runtime_error {
 public:
  // `condition` is the failed check when the problem has a name of its own
  // in the engine's reports, else null.
  explicit ModelFileError(const std::string& message, const char* failedCondition = nullptr)
      : std::runtime_error(message), condition(failedCondition) {}
  const char* condition;
};

// Largest model or material file read; bigger ones are refused before any
// allocation, so a file's content can never ask for more than a few times
// this much memory.
constexpr std::size_t maxModelFileBytes = 16u << 20;

class ModelTextScanner {
 public:
  // Scans `text`, which must outlive the scanner; `fileName` is for messages.
  ModelTextScanner(const std::string& fileName, std::string_view text);

  // The whole content of the regular file `path` into `text`. False when it
  // cannot be opened or read (a directory cannot); a file larger than
  // maxModelFileBytes throws.
  static bool readFile(const std::string& path, std::string& text);

  // Moves to the next statement and gives its first word, skipping blank
  // lines; false at the end of the text. Whatever the previous statement
  // left of its line is skipped first.
  bool nextStatement(std::string_view& word);
  // The next word on the statement's line; false when the line ends first.
  bool nextWord(std::string_view& word);
  // The next word on the line as a finite number; throws when there is none.
  float nextNumber(const char* what);
  // The rest of the statement's line after its first word, without the line
  // break and the blanks (CR included) before it; leading blanks are kept.
  // False, with the line still consumed, when the line does not fit in a
  // buffer of `bufferSize` characters (line break and terminator included).
  bool restOfLine(std::size_t bufferSize, std::string& value);

  // Prints the line saying that the current `statement` line did not fit in
  // `bufferSize` and was skipped.
  void noteSkippedLine(std::size_t bufferSize, const char* statement) const;

  int line() const { return lineNumber; }
  const std::string& fileName() const { return name; }
  // Throws the ModelFileError "<file>: line <n>: <problem>".
  [[noreturn]] void fail(const std::string& problem) const;

  // True when `word` is a whole finite number; its value goes to `value`.
  static bool parseNumber(std::string_view word, float& value);

 private:
  void skipBlanks();
  void skipToLineEnd();

  std::string name;
  std::string_view text;
  std::size_t cursor = 0;
  bool statementOpen = false;  // the cursor is still on the current statement's line
  int lineNumber = 0;          // of the current statement; 0 before the first
  int cursorLine = 1;          // of the cursor
};
