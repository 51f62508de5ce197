#include "XMLSimple.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "FatalReport.h"
#include "FileManager.h"

namespace {

const char* const groupNames[] = {"string", "double", "int", "bool"};

// The concatenated text of a node and its descendants. Entity references are
// never followed, so a hostile document cannot make one entry expand into
// gigabytes.
void appendText(const xmlNode* node, std::string& out) {
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
      if (node->content != nullptr) out += reinterpret_cast<const char*>(node->content);
      break;
    case XML_ELEMENT_NODE:
      for (const xmlNode* child = node->children; child != nullptr; child = child->next) appendText(child, out);
      break;
    default:
      break;
  }
}

bool isBlank(const xmlChar* text) {
  if (text == nullptr) return true;
  for (; *text != 0; ++text)
    if (!std::strchr(" \t\r\n", *text)) return false;
  return true;
}

// Comments, processing instructions and the whitespace that indents a file are
// not entries.
bool isEntry(const xmlNode* node) {
  if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE) return false;
  if (node->type == XML_TEXT_NODE && isBlank(node->content)) return false;
  return true;
}

// A configuration holds a handful of settings: a file beyond this size is
// not one, and is refused before it is read into memory.
const size_t maxConfigBytes = size_t(16) << 20;

// The content of an open file, up to one byte more than maxConfigBytes.
std::string readAtMostTheLimit(std::FILE* file) {
  std::string text;
  char buffer[65536];
  size_t got;
  while (text.size() <= maxConfigBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    text.append(buffer, got);
  return text;
}

}  // namespace

XMLSimple::XMLSimple(const std::string& fileName) {
  ConfigProblem problem;
  if (!readFile(fileName, problem))
    assertFailed(__DATE__, __FILE__, problem.condition.c_str(), __LINE__, __TIME__, problem.message.c_str());
}

bool XMLSimple::readFile(const std::string& fileName, ConfigProblem& problem) {
  std::string reason;
  std::FILE* file = FileManager::openForReading(fileName, reason);
  if (file == nullptr) {
    problem = {"false", "XMLSimple::XMLSimple : file missing (" + fileName + ": " + reason + ")"};
    return false;
  }
  const std::string text = readAtMostTheLimit(file);
  std::fclose(file);
  return readText(text, fileName, problem);
}

bool XMLSimple::readText(const std::string& text, const std::string& fileName, ConfigProblem& problem) {
  const std::string cannotParse = "XMLSimple::XMLSimple : could not parse xml file (" + fileName;
  if (text.size() > maxConfigBytes) {
    problem = {"doc != NULL", cannotParse + ": larger than " + std::to_string(maxConfigBytes) + " bytes)"};
    return false;
  }
  // No network, no external DTD and no entity substitution.
  xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), fileName.c_str(), nullptr, XML_PARSE_NONET);
  if (doc == NULL) {
    problem = {"doc != NULL", cannotParse + ")"};
    return false;
  }
  xmlNodePtr root = xmlDocGetRootElement(doc);
  bool ok = true;
  for (xmlNodePtr group = root ? root->children : nullptr; ok && group != nullptr; group = group->next) {
    if (group->type == XML_ELEMENT_NODE) ok = readGroup(group, fileName, problem);
  }
  xmlFreeDoc(doc);
  return ok;
}

// An element named "string", "double", "int" or "bool" is a group whose
// entries are stored; the entries of any other element are only listed.
bool XMLSimple::readGroup(const _xmlNode* group, const std::string& fileName, ConfigProblem& problem) {
  const std::string groupName = reinterpret_cast<const char*>(group->name);
  const bool stored = std::find(std::begin(groupNames), std::end(groupNames), groupName) != std::end(groupNames);
  for (const xmlNode* entry = group->children; entry != nullptr; entry = entry->next) {
    if (!isEntry(entry)) continue;
    std::string value;
    appendText(entry, value);
    const char* key = entry->name ? reinterpret_cast<const char*>(entry->name) : "";
    entries.push_back({groupName, key, value});
    if (stored && !storeEntry(groupName, key, value, fileName, problem)) return false;
  }
  return true;
}

bool XMLSimple::storeEntry(const std::string& group, const std::string& key, const std::string& text,
                           const std::string& fileName, ConfigProblem& problem) {
  if (group == "string") {
    strings[key] = text;
  } else if (group == "double") {
    doubles[key] = std::atof(text.c_str());
  } else if (group == "int") {
    ints[key] = std::atoi(text.c_str());
  } else if (text == "true") {
    bools[key] = true;
  } else if (text == "false") {
    bools[key] = false;
  } else {
    int value = std::atoi(text.c_str());
    if (value != 0 && value != 1) {
      problem = {"value == 0 || value == 1",
                 "Erroneous bool value in xml (" + fileName + ": " + key + " = '" + text + "')"};
      return false;
    }
    bools[key] = value == 1;
  }
  return true;
}

std::string XMLSimple::getString(const std::string& key) { return strings[key]; }
double XMLSimple::getDouble(const std::string& key) { return doubles[key]; }
int XMLSimple::getInt(const std::string& key) { return ints[key]; }
bool XMLSimple::getBool(const std::string& key) { return bools[key]; }
