/*
 * Checks XMLSimple, which reads a configuration file at construction into four typed tables
 * (strings, doubles, ints, bools), filled from the root's child groups named exactly string,
 * double, int and bool. A lookup on a missing key returns a zero value and inserts it. Errors are
 * fatal: the process ends with exit code 1 and a report of condition, message and file, so those
 * cases run in a child through runInChild, and the tests inspect its exit code and standard error.
 * Every test writes its files into its own TempDir.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/XMLSimple.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace {

class XMLSimpleTest : public testing::Test {
 protected:
  // Each call writes world.xml in the test's directory, replacing what was there before, and
  // returns the file's path.
  std::string config(const std::string& body) { return dir.write("world.xml", body); }
  // Loads the text in a child so a fatal report can be seen.
  ChildResult loadInChild(const std::string& body) {
    std::string file = config(body);
    return runInChild([file] { XMLSimple xml(file); });
  }
  TempDir dir;
};

TEST_F(XMLSimpleTest, EmptyRootGivesZeroValuesAndQueriesInsertTheKey) {
  // A root with no groups leaves every table empty.
  XMLSimple xml(config("<config/>"));
  EXPECT_EQ("", xml.getString("skybox_directory"));
  EXPECT_EQ(0.0, xml.getDouble("size_one_cube"));
  EXPECT_EQ(0, xml.getInt("size_one_region"));
  EXPECT_FALSE(xml.getBool("enable_water"));
  // Each getter stores the default it returns, so a missing key is in its table afterwards.
  EXPECT_EQ(1u, xml.strings.count("skybox_directory"));
  EXPECT_EQ(1u, xml.doubles.count("size_one_cube"));
  EXPECT_EQ(1u, xml.ints.count("size_one_region"));
  EXPECT_EQ(1u, xml.bools.count("enable_water"));
}

TEST_F(XMLSimpleTest, TypedGroupsAndTheirConversions) {
  // Only children named exactly double, int, string and bool fill a table, and the names of their
  // children become the keys.
  XMLSimple xml(config(
      "<?xml version=\"1.0\"?>\n"
      "<anything>\n"
      "  <double>\n"
      "    <size_one_cube>1.0</size_one_cube>\n"
      "    <comma>1,5</comma>\n"
      "    <spaced>  2.5e1xyz</spaced>\n"
      "    <word>abc</word>\n"
      "    <size_one_region>8</size_one_region>\n"
      "  </double>\n"
      "  <int><size_one_region>16</size_one_region><neg> -7 apples</neg><twice>1</twice><twice>2</twice></int>\n"
      "  <string><skybox_directory>sky/</skybox_directory><multi>\n    line\n  </multi>"
      "<nested>a<b>c</b>d</nested></string>\n"
      "  <Double><capital>3.0</capital></Double>\n"
      "  <other><size_one_cube>9</size_one_cube></other>\n"
      "</anything>\n"));
  EXPECT_DOUBLE_EQ(1.0, xml.getDouble("size_one_cube"));
  EXPECT_DOUBLE_EQ(1.0, xml.getDouble("comma"));  // the comma ends the number
  // Leading spaces are skipped, 2.5e1 reads as 25, and the trailing letters are ignored.
  EXPECT_DOUBLE_EQ(25.0, xml.getDouble("spaced"));
  // Text that does not start with digits reads as 0.
  EXPECT_DOUBLE_EQ(0.0, xml.getDouble("word"));
  EXPECT_EQ(16, xml.getInt("size_one_region"));  // each table is on its own
  EXPECT_DOUBLE_EQ(8.0, xml.getDouble("size_one_region"));
  EXPECT_EQ(-7, xml.getInt("neg"));
  EXPECT_EQ(2, xml.getInt("twice"));  // the later value wins
  EXPECT_EQ("sky/", xml.getString("skybox_directory"));
  // Whitespace inside a string is kept as written.
  EXPECT_EQ("\n    line\n  ", xml.getString("multi"));
  // The text of nested elements is joined in order: a, then c from b, then d.
  EXPECT_EQ("acd", xml.getString("nested"));
  EXPECT_DOUBLE_EQ(0.0, xml.getDouble("capital"));  // "Double" is not a group
  // The key exists only in the double table and in the ignored other group, so the int table gives
  // 0.
  EXPECT_EQ(0, xml.getInt("size_one_cube"));
}

TEST_F(XMLSimpleTest, BoolValues) {
  XMLSimple xml(config(
      "<c><bool>\n"
      "  <a>true</a> <b>false</b> <c>1</c> <d>0</d> <e>TRUE</e> <f> true</f> <g></g>\n"
      "  <!-- 2 means off -->\n"
      "</bool></c>"));
  // Only the exact word true reads as true; any other text is read as a number, and only 0 and 1
  // are accepted.
  EXPECT_TRUE(xml.getBool("a"));
  EXPECT_FALSE(xml.getBool("b"));
  EXPECT_TRUE(xml.getBool("c"));
  EXPECT_FALSE(xml.getBool("d"));
  EXPECT_FALSE(xml.getBool("e"));  // read as a number: 0
  // The leading space stops the match with true, so the text is read as a number, which is 0.
  EXPECT_FALSE(xml.getBool("f"));
  // Empty text reads as 0.
  EXPECT_FALSE(xml.getBool("g"));
  // Comments and indentation are not entries.
  EXPECT_EQ(0u, xml.bools.count("comment"));
  EXPECT_EQ(0u, xml.bools.count("text"));
}

TEST_F(XMLSimpleTest, FatalReports) {
  struct Case {
    const char* body;  // null: no file at all
    const char* condition;
    const char* message;
  };
  // Each case must end the child with exit code 1 and a report whose Condition and Message lines
  // match; the path of the file must also appear in the report.
  const Case cases[] = {
      {nullptr, "Condition: false\n", "Message: XMLSimple::XMLSimple : file missing"},
      {"<c><double>1</c>", "Condition: doc != NULL\n", "Message: XMLSimple::XMLSimple : could not parse xml file"},
      {"", "Condition: doc != NULL\n", "Message: XMLSimple::XMLSimple : could not parse xml file"},
      {"<c><bool><x>2</x></bool></c>", "Condition: value == 0 || value == 1\n",
       "Message: Erroneous bool value in xml"},
      {"<c><bool><x>-1</x></bool></c>", "Condition: value == 0 || value == 1\n",
       "Message: Erroneous bool value in xml"},
  };
  for (const Case& c : cases) {
    // A null body uses a path that is never written.
    std::string file = c.body ? config(c.body) : dir.file("missing.xml");
    ChildResult result = runInChild([file] { XMLSimple xml(file); });
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find(c.condition)) << result.err;
    EXPECT_NE(std::string::npos, result.err.find(c.message)) << result.err;
    EXPECT_NE(std::string::npos, result.err.find(file)) << "the message names the file: " << result.err;
  }
}

TEST_F(XMLSimpleTest, OnlyARegularFileOfAConfigurationsSizeIsRead) {
  const std::string fifo = dir.file("fifo.xml");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  // Opening a FIFO for reading waits for a writer, so the child gets a time limit of 10; the
  // report shows the file is rejected as not regular before any read.
  ChildResult result = runInChild([fifo] { XMLSimple xml(fifo); }, 10);
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos,
            result.err.find("Message: XMLSimple::XMLSimple : file missing (" + fifo + ": not a regular file)"))
      << result.err;

  // 16 << 20 is 16777216 x characters, and the tags push the file past the 16777216-byte limit,
  // which is reported as a parse failure.
  const std::string big = config("<c><string><s>" + std::string(size_t(16) << 20, 'x') + "</s></string></c>");
  result = runInChild([big] { XMLSimple xml(big); });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("Condition: doc != NULL\nMessage: XMLSimple::XMLSimple : could "
                                               "not parse xml file (" + big + ": larger than 16777216 bytes)"))
      << result.err;
}

TEST_F(XMLSimpleTest, EntitiesAreNeverExpandedNorFetched) {
  std::string secret = dir.write("secret.txt", "1");
  // Had the external entity been fetched, s would read a1b; had the internal one been expanded, i
  // would be 1.
  XMLSimple xml(config("<!DOCTYPE c [<!ENTITY ext SYSTEM \"" + secret + "\"><!ENTITY one \"1\">]>\n"
                       "<c><string><s>a&ext;b</s></string><int><i>&one;</i></int></c>"));
  EXPECT_EQ("ab", xml.getString("s"));
  EXPECT_EQ(0, xml.getInt("i"));
}

TEST_F(XMLSimpleTest, BillionLaughsEndsQuicklyInBoundedMemory) {
  std::string doc = "<!DOCTYPE c [<!ENTITY l0 \"lol\">";
  for (int i = 1; i < 10; ++i)
    doc += "<!ENTITY l" + std::to_string(i) + " \"" + std::string() +
           [i] {
             std::string refs;
             for (int k = 0; k < 10; ++k) refs += "&l" + std::to_string(i - 1) + ";";
             return refs;
           }() + "\">";
  doc += "]><c><string><s>&l9;</s></string></c>";
  std::string file = config(doc);
  // libxml2 refuses the amplification; the entry is never expanded into memory.
  ChildResult result = runInChild([file] { XMLSimple xml(file); }, 20);
  // The child must finish within its limit of 20 and fail with a parse error, rather than be
  // stopped for running too long.
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("Message: XMLSimple::XMLSimple : could not parse xml file"))
      << describe(result);
}

}  // namespace
