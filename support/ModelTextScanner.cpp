/*
 * Scans a text view with a cursor. nextStatement moves to the next non-blank line and gives its
 * first word. nextWord and nextNumber read further words, but only from that same line, and
 * restOfLine takes the remainder and closes the statement. statementOpen records whether the
 * cursor is still on the current statement's line, so the next statement first skips whatever is
 * left of it. cursorLine counts the line breaks passed, and lineNumber keeps the current
 * statement's line for messages.
 */
#include "ModelTextScanner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "support/FileManager.h"

namespace {

// The white space of the C library's word reading.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

ModelTextScanner::ModelTextScanner(const std::string& fileName, std::string_view text)
    : name(fileName), text(text) {}

bool ModelTextScanner::readFile(const std::string& path, std::string& text) {
  std::string problem;  // only a regular file is opened: a FIFO would never end
  // The unique_ptr closes the file on every return and on the throw.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(FileManager::openForReading(path, problem), std::fclose);
  if (!file) return false;
  text.clear();
  char chunk[1 << 16];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    // The size is checked before appending, so the text never grows past the cap; the message
    // gives the cap in MiB (16u << 20 shifted down by 20 gives 16).
    if (text.size() + got > maxModelFileBytes)
      throw ModelFileError(path + ": the file is larger than the " + std::to_string(maxModelFileBytes >> 20) +
                           " MiB a model or material file may have");
    text.append(chunk, got);
  }
  // fread returns 0 both at the end of the file and on an error, and ferror tells the two apart.
  return std::ferror(file.get()) == 0;
}

void ModelTextScanner::skipBlanks() {
  while (cursor < text.size() && isBlank(text[cursor])) ++cursor;
}

void ModelTextScanner::skipToLineEnd() {
  // The line count goes up only when a line break is actually passed.
  std::size_t end = text.find('\n', cursor);
  if (end == std::string_view::npos) {
    cursor = text.size();
    return;
  }
  cursor = end + 1;
  ++cursorLine;
}

bool ModelTextScanner::nextStatement(std::string_view& word) {
  if (statementOpen) skipToLineEnd();  // what the last statement left of its line
  for (;;) {
    skipBlanks();
    if (cursor >= text.size()) return false;
    // Any other character starts a statement; a line break here marks a blank line, which is
    // counted and skipped.
    if (text[cursor] != '\n') break;
    ++cursor;
    ++cursorLine;
  }
  lineNumber = cursorLine;
  statementOpen = true;
  return nextWord(word);
}

bool ModelTextScanner::nextWord(std::string_view& word) {
  skipBlanks();
  // Stopping at the line break keeps every word on the statement's own line and leaves the break
  // for nextStatement.
  if (cursor >= text.size() || text[cursor] == '\n') return false;
  std::size_t start = cursor;
  while (cursor < text.size() && text[cursor] != '\n' && !isBlank(text[cursor])) ++cursor;
  word = text.substr(start, cursor - start);
  return true;
}

float ModelTextScanner::nextNumber(const char* what) {
  std::string_view word;
  if (!nextWord(word)) fail(std::string("the line ends before its ") + what);
  float value = 0.f;
  if (!parseNumber(word, value)) fail(std::string(what) + " '" + std::string(word) + "' is not a finite number");
  return value;
}

bool ModelTextScanner::restOfLine(std::size_t bufferSize, std::string& value) {
  std::size_t end = text.find('\n', cursor);
  if (end == std::string_view::npos) end = text.size();
  std::string_view rest = text.substr(cursor, end - cursor);
  skipToLineEnd();
  // The cursor is already past the line, so the next statement must not skip another one.
  statementOpen = false;  // the next statement starts at the cursor
  // Two characters are reserved for the line break and the terminator: with a bufferSize of 512,
  // the rest may be up to 510 characters.
  if (rest.size() + 2 > bufferSize) return false;
  while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
  value.assign(rest);
  return true;
}

void ModelTextScanner::noteSkippedLine(std::size_t bufferSize, const char* statement) const {
  std::cout << name << ": line " << lineNumber << " is too long (over " << bufferSize - 2
            << " characters after its first word): the " << statement << " statement is skipped" << std::endl;
}

void ModelTextScanner::fail(const std::string& problem) const {
  throw ModelFileError(name + ": line " + std::to_string(lineNumber) + ": " + problem);
}

bool ModelTextScanner::parseNumber(std::string_view word, float& value) {
  // The C library's number reading takes a leading '+'; from_chars does not.
  if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
  const char* end = word.data() + word.size();
  std::from_chars_result result = std::from_chars(word.data(), end, value, std::chars_format::general);
  // The number must use the whole word and be finite: "1.5x", "inf", "nan" and out-of-range values
  // such as "1e999" are all refused.
  return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}
