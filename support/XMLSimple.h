#pragma once
// Reads the game's XML configuration into four typed tables. The root
// element's children named "string", "double", "int" and "bool" are groups;
// each element inside a group is one entry: its name is the key, its text
// the value.

#include <map>
#include <string>
#include <vector>

struct _xmlNode;  // libxml2's element node

// Why a configuration cannot be loaded: the condition and the message of
// the fatal report it ends with.
struct ConfigProblem {
  std::string condition;
  std::string message;
};

// One entry as the file spells it, whatever its group: what a check of a
// game's configuration looks at.
struct ConfigEntry {
  std::string group;  // the element holding the entry, a group or not
  std::string key;
  std::string text;
};

class XMLSimple {
 public:
  XMLSimple() = default;
  // Fills the tables from `fileName`; any failure is the fatal report. Only a
  // regular file is read (a FIFO or a device counts as missing).
  explicit XMLSimple(const std::string& fileName);

  // Fills the tables from `fileName` without ending the program: false,
  // with `problem` set, when the file cannot be read or its text cannot be
  // loaded (see readText).
  bool readFile(const std::string& fileName, ConfigProblem& problem);
  // Fills the tables from XML text held in memory; `fileName` only names it
  // in messages. False, with `problem` set, when the text cannot be parsed or
  // holds a bool that is neither true, false, 0 nor 1; the tables may then
  // hold the entries read before it.
  bool readText(const std::string& text, const std::string& fileName, ConfigProblem& problem);

  // Each query returns the stored value, or the zero value of its type, which
  // is then stored under the key.
  std::string getString(const std::string& key);
  double getDouble(const std::string& key);
  int getInt(const std::string& key);
  bool getBool(const std::string& key);

  std::map<std::string, std::string> strings;
  std::map<std::string, double> doubles;
  std::map<std::string, int> ints;
  std::map<std::string, bool> bools;
  // Every entry of every element under the root, in document order, stored
  // or not: a key in a group that is no group, or with text that its group
  // reads leniently ("1,5" as a double), can be found here.
  std::vector<ConfigEntry> entries;

 private:
  bool readGroup(const _xmlNode* group, const std::string& fileName, ConfigProblem& problem);
  bool storeEntry(const std::string& group, const std::string& key, const std::string& text,
                  const std::string& fileName, ConfigProblem& problem);
};
