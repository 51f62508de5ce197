// docs/scripting.md against the script API the engine registers: every
// function has its entry, and the page calls no function the engine lacks.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "src/game/LuaFuncs.h"
#include "tests/common/TempDir.h"

namespace {

const std::string docPath = std::string(CUBEWRIGHT_SOURCE_DIR) + "/docs/scripting.md";

std::set<std::string> apiNames() {
  std::set<std::string> names;
  for (const ScriptFunction& function : scriptApi()) names.insert(function.name);
  return names;
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The names of the entries: the level-4 headings ("#### load2DSprite").
std::multiset<std::string> entryNames(const std::string& doc) {
  std::multiset<std::string> names;
  const std::string heading = "\n#### ";
  for (size_t at = doc.find(heading); at != std::string::npos; at = doc.find(heading, at + 1)) {
    size_t start = at + heading.size();
    names.insert(doc.substr(start, doc.find('\n', start) - start));
  }
  return names;
}

// Every NAME( inside code, inline or in blocks: the functions the page calls.
std::set<std::string> calledNames(const std::string& doc) {
  std::set<std::string> names;
  bool inCode = false;
  for (size_t i = 0; i < doc.size(); ++i) {
    if (doc[i] == '`') inCode = !inCode;  // a fence of three toggles three times: inside once
    if (!inCode || doc[i] != '(' || i == 0 || !isNameChar(doc[i - 1])) continue;
    size_t start = i;
    while (start > 0 && isNameChar(doc[start - 1])) --start;
    names.insert(doc.substr(start, i - start));
  }
  return names;
}

TEST(ScriptingDoc, EveryFunctionHasOneEntryAndNoOtherIsNamed) {
  const std::string doc = readFile(docPath);
  ASSERT_FALSE(doc.empty()) << docPath;
  const std::set<std::string> api = apiNames();
  ASSERT_EQ(61u, api.size());
  const std::multiset<std::string> entries = entryNames(doc);
  for (const std::string& name : api) EXPECT_EQ(1u, entries.count(name)) << "the entry of " << name;
  for (const std::string& name : entries) EXPECT_EQ(1u, api.count(name)) << "an entry for " << name;
  for (const std::string& name : calledNames(doc)) {
    const bool callback = name.compare(0, 4, "lua_") == 0;
    EXPECT_TRUE(callback || api.count(name) == 1) << name << "() is no function of the engine";
  }
}

// The checks see what they are meant to see: a page with a missing entry,
// an entry or a call of a function that does not exist is caught.
TEST(ScriptingDoc, TheChecksFindWhatIsWrong) {
  const std::string page =
      "intro `getTime()` and `lua_loop()`\n"
      "#### getTime\n`getTime() → ms`\n```lua\nfoo(1) print(2)\n```\n#### fooBar\n";
  EXPECT_EQ((std::multiset<std::string>{"getTime", "fooBar"}), entryNames(page));
  EXPECT_EQ((std::set<std::string>{"getTime", "lua_loop", "foo", "print"}), calledNames(page));
}

}  // namespace
