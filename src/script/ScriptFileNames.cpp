#include "ScriptFileNames.h"

#include <cctype>
#include <cstring>

namespace {

struct Token {
  enum Kind { NAME, STRING, SYMBOL, OTHER } kind;
  std::string text;  // a name, a string's value or a symbol
  int line;
};

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Splits Lua 5.1 source into the tokens that matter here: names, strings
// with their escapes decoded, and symbols; comments and blanks go.
class Lexer {
 public:
  explicit Lexer(const std::string& source) : src(source) {
    if (src.compare(0, 1, "#") == 0)  // a first line such as "#!/usr/bin/lua" is not Lua
      while (pos < src.size() && src[pos] != '\n') ++pos;
  }

  std::vector<Token> tokens() {
    std::vector<Token> all;
    Token token;
    while (next(token)) all.push_back(token);
    return all;
  }

 private:
  char at(size_t i) const { return i < src.size() ? src[i] : '\0'; }

  bool next(Token& token) {
    skipBlanksAndComments();
    if (pos >= src.size()) return false;
    token.line = line;
    const char c = src[pos];
    if (isNameStart(c)) {
      size_t start = pos;
      while (isNameChar(at(pos))) ++pos;
      token = {Token::NAME, src.substr(start, pos - start), token.line};
    } else if (c == '"' || c == '\'') {
      token.kind = quoted(c, token.text) ? Token::STRING : Token::OTHER;
    } else if (c == '[' && longBracketLevel() >= 0) {
      token.kind = Token::STRING;
      token.text = longBracket(longBracketLevel());
    } else if (isDigit(c) || (c == '.' && isDigit(at(pos + 1)))) {
      number();
      token = {Token::OTHER, "", token.line};
    } else {
      size_t length = c == '.' ? (at(pos + 1) == '.' ? (at(pos + 2) == '.' ? 3 : 2) : 1) : 1;
      token = {Token::SYMBOL, src.substr(pos, length), token.line};
      pos += length;
    }
    return true;
  }

  void skipBlanksAndComments() {
    while (pos < src.size()) {
      if (src[pos] == '\n') {
        ++line;
        ++pos;
      } else if (std::isspace(static_cast<unsigned char>(src[pos]))) {
        ++pos;
      } else if (src.compare(pos, 2, "--") == 0) {
        pos += 2;
        if (at(pos) == '[' && longBracketLevel() >= 0) {
          longBracket(longBracketLevel());
        } else {
          while (pos < src.size() && src[pos] != '\n') ++pos;
        }
      } else {
        return;
      }
    }
  }

  // At a '[': the level of the long bracket that opens here ("[[" is 0,
  // "[==[" is 2), or -1 when none does.
  int longBracketLevel() const {
    size_t i = pos + 1;
    while (at(i) == '=') ++i;
    return at(i) == '[' ? static_cast<int>(i - pos - 1) : -1;
  }

  // Reads a long string or comment from its opening bracket to its closing
  // one (or the end of the text); a line break right after the opening is
  // not part of it.
  std::string longBracket(int level) {
    pos += static_cast<size_t>(level) + 2;
    if (at(pos) == '\r') ++pos;
    if (at(pos) == '\n') {
      ++pos;
      ++line;
    }
    const std::string closing = "]" + std::string(static_cast<size_t>(level), '=') + "]";
    size_t end = src.find(closing, pos);
    if (end == std::string::npos) end = src.size();
    std::string value = src.substr(pos, end - pos);
    for (char c : value) line += c == '\n' ? 1 : 0;
    pos = end == src.size() ? end : end + closing.size();
    return value;
  }

  // Reads a quoted string; false when it does not end on its line.
  bool quoted(char quote, std::string& value) {
    value.clear();
    ++pos;
    while (pos < src.size() && src[pos] != quote) {
      if (src[pos] == '\n') return false;
      if (src[pos] == '\\') {
        ++pos;
        escape(value);
      } else {
        value += src[pos++];
      }
    }
    if (pos >= src.size()) return false;
    ++pos;
    return true;
  }

  // The character an escape stands for, after its backslash.
  void escape(std::string& value) {
    static const char letters[] = "abfnrtv";
    static const char meanings[] = "\a\b\f\n\r\t\v";
    const char c = at(pos);
    if (isDigit(c)) {
      int code = 0;
      for (int digits = 0; digits < 3 && isDigit(at(pos)); ++digits) code = code * 10 + (src[pos++] - '0');
      value += static_cast<char>(code);
      return;
    }
    const char* letter = c != '\0' ? std::strchr(letters, c) : nullptr;
    value += letter != nullptr ? meanings[letter - letters] : c;
    if (c == '\n') ++line;
    ++pos;
  }

  void number() {
    while (pos < src.size()) {
      const char c = src[pos];
      const bool sign = (c == '+' || c == '-') && (at(pos - 1) == 'e' || at(pos - 1) == 'E');
      if (!isNameChar(c) && c != '.' && !sign) return;
      ++pos;
    }
  }

  const std::string& src;
  size_t pos = 0;
  int line = 1;
};

struct Loader {
  const char* function;
  ScriptFileKind kind;
  size_t firstFileArgument;  // the arguments before it are not file names
};

const Loader loaders[] = {
    {"load2DSprite", ScriptFileKind::PICTURE, 0},
    {"loadSound", ScriptFileKind::SOUND, 0},
    {"load3DModel", ScriptFileKind::MODEL, 0},
    {"load3DModelAnimated", ScriptFileKind::MODEL, 1},  // its first argument is the frame duration
};

bool isSymbol(const Token& token, const char* symbol) { return token.kind == Token::SYMBOL && token.text == symbol; }

// The engine's loader that tokens[i] calls, or null: a field, a method or a
// function being defined under that name is the script's own.
const Loader* loaderCalledAt(const std::vector<Token>& tokens, size_t i) {
  if (tokens[i].kind != Token::NAME) return nullptr;
  if (i > 0 && (isSymbol(tokens[i - 1], ".") || isSymbol(tokens[i - 1], ":") ||
                (tokens[i - 1].kind == Token::NAME && tokens[i - 1].text == "function")))
    return nullptr;
  for (const Loader& loader : loaders)
    if (tokens[i].text == loader.function) return &loader;
  return nullptr;
}

// The arguments of the call whose "(" is tokens[open] that are a single
// string each, with their positions among the arguments.
void literalArguments(const std::vector<Token>& tokens, size_t open, std::vector<std::pair<size_t, size_t>>& found) {
  size_t argument = 0, argumentStart = open + 1;
  int depth = 0;
  for (size_t i = open + 1; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.kind == Token::SYMBOL && std::strchr("({[", token.text[0]) != nullptr) ++depth;
    const bool closes = token.kind == Token::SYMBOL && std::strchr(")}]", token.text[0]) != nullptr;
    if (closes && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0 || !(closes || isSymbol(token, ","))) continue;
    if (i == argumentStart + 1 && tokens[argumentStart].kind == Token::STRING) found.push_back({argument, argumentStart});
    if (closes) return;
    ++argument;
    argumentStart = i + 1;
  }
}

}  // namespace

std::vector<ScriptFileName> scriptFileNames(const std::string& source) {
  const std::vector<Token> tokens = Lexer(source).tokens();
  std::vector<ScriptFileName> names;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    const Loader* loader = loaderCalledAt(tokens, i);
    if (loader == nullptr) continue;
    std::vector<std::pair<size_t, size_t>> literals;  // (argument, token)
    if (tokens[i + 1].kind == Token::STRING) literals.push_back({0, i + 1});  // loadSound "bell.wav"
    if (isSymbol(tokens[i + 1], "(")) literalArguments(tokens, i + 1, literals);
    for (const auto& literal : literals) {
      const Token& token = tokens[literal.second];
      if (literal.first >= loader->firstFileArgument)
        names.push_back({token.text, loader->kind, loader->function, token.line});
    }
  }
  return names;
}
