/*
 * Checks how configuration text becomes settings, and which source wins when several name the same
 * thing. The first tests hand text straight to the reader and compare its one error message or the
 * values it stores; the next ones cover rewriting a key in a text and the list of files to read.
 * Later tests read real files in a temporary directory, where one Configuration is passed through
 * the files in order. The last ones run the whole program in a harness to see which port is opened
 * and which bytes are printed. Most of the variation sits in tables of cases, each row becoming a
 * test named by its first field.
 */
#include "core/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/configuration_files.h"
#include "platform/temp_dir.h"
#include "support/program_harness.h"

namespace tolvern::testing {
namespace {

using Variable = std::optional<std::string> Environment::*;

// An environment with only the given variables set.
Environment with(std::initializer_list<std::pair<Variable, std::string>> variables) {
  // Every variable starts unset, so a row depends on what it lists and not on the environment of
  // the process running the tests.
  Environment environment;
  // The variable is a pointer to member, so one loop can fill whichever field a row names. If a
  // row listed the same variable twice, the later value would stay.
  for (const auto& [variable, value] : variables) environment.*variable = value;
  return environment;
}

// These pointers to members let a table row pair a variable with its value, as in {kHome,
// "/home/u"}. The field must be exactly std::optional<std::string>, or the constant does not
// compile.
constexpr Variable kTolvernPort = &Environment::tolvern_port;
constexpr Variable kLpdest = &Environment::lpdest;
constexpr Variable kPrinter = &Environment::printer;
constexpr Variable kXdg = &Environment::xdg_config_home;
constexpr Variable kHome = &Environment::home;
constexpr Variable kSystem = &Environment::system_config;

// The name becomes part of the test's name, so it must be unique in its table and free of spaces
// and punctuation.
struct TextCase {
  std::string name;
  std::string text;
  std::string error;  // empty: read
};

class ConfigurationText : public ::testing::TestWithParam<TextCase> {};

// Each row starts from a fresh Configuration, so no value or error carries over from another row.
TEST_P(ConfigurationText, ErrorsNameTheFileAndLine) {
  Configuration configuration;
  // The text is passed in directly; the path serves as the label that begins the error message.
  const auto error = read_configuration_text(GetParam().text, "/etc/t.conf", configuration);
  if (GetParam().error.empty()) {
    // The message is streamed only when the check fails, which means only when an error is
    // present, so the dereference never meets an empty optional.
    EXPECT_FALSE(error) << *error;
  } else {
    // This has to be ASSERT: the next line dereferences the error, and an EXPECT would go on to
    // read an empty optional.
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, GetParam().error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigurationText,
    ::testing::Values(
        TextCase{"Empty", "", ""},
        TextCase{"CommentsAndBlankLines", "# office printer\n\n  # indented\n", ""},
        TextCase{"EveryKey",
                 "port = socket://printer:9100\nfont-path = /usr/share/fonts\ncopies = 2\n"
                 "orientation = landscape\npaper = a4\nlpi = 8\ntray = manual\nsides = one-sided\n",
                 ""},
        TextCase{"UnknownKey", "paper = a4\n# colours\ncolour = red\n",
                 "/etc/t.conf:3: unknown key 'colour'"},
        TextCase{"BadValue", "paper = b4\n",
                 "/etc/t.conf:1: invalid value 'b4' for 'paper' (it takes letter, legal, "
                 "executive, ledger, a4, a3, a5, b5, jis-b5, monarch, com10, dl, c5, an IPP name "
                 "such as iso_a4_210x297mm, or a code 2, 3, 1, 6, 26, 27, 25, 100, 45, 80, 81, 90, "
                 "91)"},
        TextCase{"BadPjl", "pjl = maybe\n",
                 "/etc/t.conf:1: invalid value 'maybe' for 'pjl' (it takes on, off)"},
        TextCase{"BadPages", "header = on\npages = 3-1\n",
                 "/etc/t.conf:2: invalid value '3-1' for 'pages' (it takes page numbers and "
                 "ranges separated by commas, such as 1-3,7,10-)"},
        TextCase{"BadTwoUp", "two-up = 2\n",
                 "/etc/t.conf:1: invalid value '2' for 'two-up' (it takes on, off)"},
        TextCase{"BadPjlTimeout", "pjl-timeout = 5m\n",
                 "/etc/t.conf:1: invalid value '5m' for 'pjl-timeout' (it takes a number of "
                 "seconds from 1 to 86400)"},
        TextCase{"BadCopies", "\n\ncopies = 0\n",
                 "/etc/t.conf:3: invalid value '0' for 'copies' (it takes a number from 1 to 999)"},
        TextCase{"EmptyPort", "port =\n",
                 "/etc/t.conf:1: invalid value '' for 'port' (it takes a port name)"},
        TextCase{"SocketPortWithABadOption", "port = socket://p?contimeout=soon\n",
                 "/etc/t.conf:1: invalid value 'socket://p?contimeout=soon' for 'port' (it "
                 "takes a port name)"},
        TextCase{"NoEquals", "paper a4\n", "/etc/t.conf:1: expected 'key = value'"},
        TextCase{"FirstErrorWinsSyntaxFirst", "lpi = 6\nnonsense\ncolour = red\n",
                 "/etc/t.conf:2: expected 'key = value'"},
        TextCase{"FirstErrorWinsKeyFirst", "colour = red\nnonsense\n",
                 "/etc/t.conf:1: unknown key 'colour'"},
        TextCase{"Section", "[printer]\npaper = a4\n",
                 "/etc/t.conf:1: sections are not used ('[printer]')"},
        TextCase{"SectionWithNoKeyAfterIt", "paper = a4\n  [printer] \r\n",
                 "/etc/t.conf:2: sections are not used ('[printer]')"},
        TextCase{"IndentedLineIsNoContinuation", "paper = a4\n  colour = red\n",
                 "/etc/t.conf:2: unknown key 'colour'"},
        TextCase{"IndentedByOtherBlanksIsNoContinuation", "paper = a4\n\v\f colour = red\n",
                 "/etc/t.conf:2: unknown key 'colour'"},
        TextCase{"CrLfLineEnds", "paper = a4\r\nlpi = 8\r\n", ""},
        // A NUL byte would end the value where it stands: "a4", "./x".
        TextCase{"NulByteInAValue", "lpi = 8\npaper = a4" + std::string(1, '\0') + "junk\n",
                 "/etc/t.conf:2: the line holds a NUL byte"},
        TextCase{"NulByteInAPort", "\nport = x" + std::string(1, '\0') + "/etc\n",
                 "/etc/t.conf:2: the line holds a NUL byte"},
        TextCase{"LineTooLong", "lpi = 8\nport = " + std::string(300, 'x') + "\n",
                 "/etc/t.conf:2: line too long (at most 198 characters)"},
        // "port = " and 191 more: 198 characters are read, 199 are too long.
        TextCase{"LineOfTheLongestLength", "port = " + std::string(191, 'x') + "\n", ""},
        TextCase{"LineOneCharacterTooLong", "port = " + std::string(192, 'x') + "\nlpi = 8\n",
                 "/etc/t.conf:1: line too long (at most 198 characters)"}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return p.param.name; });

// The table's tests run in a suite called Files/ConfigurationText, so this plain test with the
// same name does not clash with the fixture.
TEST(ConfigurationText, ValuesLandInTheConfiguration) {
  Configuration configuration;
  // The values are spelled unevenly on purpose of coverage: "Yes", "yes", "on" and "true" all
  // switch something on, and "A4" is accepted like "a4".
  ASSERT_FALSE(read_configuration_text(
      "port = socket://printer:9100\nfont-path = /fonts\ncopies = 02\norientation = landscape\n"
      "paper = A4\nlpi = 8\ntray = manual\nsides = two-sided-short-edge\npjl = Yes\n"
      "pjl-timeout = 45\nheader = yes\nline-numbers = on\npages = 2, 4-\ntwo-up = true\n"
      "wrap = on\n",
      "t", configuration));
  EXPECT_TRUE(configuration.settings.pjl);
  EXPECT_TRUE(configuration.settings.header);
  EXPECT_TRUE(configuration.settings.line_numbers);
  // The page list is kept in a normal form: "2, 4-" comes back without the blank, and the open
  // range stays open.
  EXPECT_EQ(configuration.settings.pages.text(), "2,4-");
  EXPECT_TRUE(configuration.settings.two_up);
  EXPECT_TRUE(configuration.settings.wrap);
  EXPECT_EQ(configuration.settings.pjl_timeout, std::chrono::seconds(45));
  EXPECT_EQ(configuration.port, "socket://printer:9100");
  // A slash is added to "/fonts", so the stored path can be joined directly with a file name.
  EXPECT_EQ(configuration.font_path, "/fonts/");
  // The number is normalised, not copied: "02" is stored as "2".
  EXPECT_EQ(configuration.settings.copies, "2");
  // One key fills two fields: "landscape" gives both the letter and the code. A change to one has
  // to keep the other in step.
  EXPECT_EQ(configuration.settings.orientation, "L");
  EXPECT_EQ(configuration.settings.orientation_code, "1");
  // Paper is stored as its code, not its name: a4 is 26, the same number that the printed job
  // carries in "&l26a".
  EXPECT_EQ(configuration.settings.page_size, "26");
  EXPECT_EQ(configuration.settings.lines_per_inch, "8");
  EXPECT_EQ(configuration.settings.paper_source, "2");
  EXPECT_EQ(configuration.settings.sides, "2");
}

TEST(ConfigurationText, ARefusedFileChangesNothing) {
  Configuration configuration;
  // A value different from both the text's "26" and an untouched Configuration makes an overwrite
  // or a reset visible.
  configuration.settings.page_size = "3";
  ASSERT_TRUE(read_configuration_text("paper = a4\ncolour = red\n", "t", configuration));
  EXPECT_EQ(configuration.settings.page_size, "3");
}

// All five fields are strings, so swapping two of them in a row still compiles; the order is name,
// old text, key, new value, expected text.
struct RewriteCase {
  std::string name, text, key, value, result;
};

class ConfigurationRewrite : public ::testing::TestWithParam<RewriteCase> {};

// The function returns the whole new text, so the comparison also covers the lines that must stay
// as they were.
TEST_P(ConfigurationRewrite, SetsTheKeyOnceAndKeepsTheRest) {
  EXPECT_EQ(with_config_value(GetParam().text, GetParam().key, GetParam().value),
            GetParam().result);
}

// The key's last line takes the new value and its earlier lines go: with "port = a", "paper = a4",
// "  port = b" and the value c, what remains is "paper = a4", "port = c". The new line is written
// as "key = value" without the old indentation or spacing. A key that is absent is added at the
// end, after a line end has been supplied if the text lacked one. Keys match whole, so "port-x" is
// not "port".
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigurationRewrite,
    ::testing::Values(RewriteCase{"NewFile", "", "port", "cups:office", "port = cups:office\n"},
                      RewriteCase{"Added", "# mine\npaper = a4\n", "port", "NUL",
                                  "# mine\npaper = a4\nport = NUL\n"},
                      RewriteCase{"Replaced", "# mine\nport=LPT2\npaper = a4\n", "port", "NUL",
                                  "# mine\nport = NUL\npaper = a4\n"},
                      RewriteCase{"LastKeptEarlierDropped", "port = a\npaper = a4\n  port = b\n",
                                  "port", "c", "paper = a4\nport = c\n"},
                      RewriteCase{"OtherKeyWithTheSamePrefix", "port-x = 1\n", "port", "2",
                                  "port-x = 1\nport = 2\n"},
                      RewriteCase{"NoFinalLineEnd", "paper = a4", "lpi", "8",
                                  "paper = a4\nlpi = 8\n"},
                      // The reader takes "key: value" too: such a line is the key's.
                      RewriteCase{"ColonSeparator", "port = LPT1:\nport: office\n", "port",
                                  "LPT2:", "port = LPT2:\n"}),
    [](const ::testing::TestParamInfo<RewriteCase>& p) { return p.param.name; });

struct PathsCase {
  std::string name;
  Environment environment;
  std::vector<std::string> paths;
};

class ConfigurationPaths : public ::testing::TestWithParam<PathsCase> {};

// The order of the list matters as much as its content: files are read in this order and a later
// one overrides an earlier one, so the user's file has to come last.
TEST_P(ConfigurationPaths, SystemFileThenTheUsers) {
  EXPECT_EQ(config_paths(GetParam().environment), GetParam().paths);
}

// An absolute XDG directory is preferred to HOME; "rel" is not absolute, so the path falls back to
// /home/u/.config. With neither set, only the system file is left. The system variable replaces
// the first path and leaves the user's path alone.
INSTANTIATE_TEST_SUITE_P(
    Environments, ConfigurationPaths,
    ::testing::Values(PathsCase{"XdgConfigHome",
                                with({{kXdg, "/x"}, {kHome, "/home/u"}}),
                                {"/etc/tolvern.conf", "/x/tolvern/tolvern.conf"}},
                      PathsCase{"HomeWithoutXdg",
                                with({{kHome, "/home/u"}}),
                                {"/etc/tolvern.conf", "/home/u/.config/tolvern/tolvern.conf"}},
                      PathsCase{"RelativeXdgIsIgnored",
                                with({{kXdg, "rel"}, {kHome, "/home/u"}}),
                                {"/etc/tolvern.conf", "/home/u/.config/tolvern/tolvern.conf"}},
                      PathsCase{"NoHome", Environment{}, {"/etc/tolvern.conf"}},
                      PathsCase{"SystemFileElsewhere",
                                with({{kHome, "/h"}, {kSystem, "/opt/t.conf"}}),
                                {"/opt/t.conf", "/h/.config/tolvern/tolvern.conf"}}),
    [](const ::testing::TestParamInfo<PathsCase>& p) { return p.param.name; });

// Files merge key by key: the user's file changes paper to legal, code 3, while the lpi of 8 from
// the system file survives because the user's file does not mention it. The missing path in the
// middle must neither stop the reading nor count as an error.
TEST(ConfigurationFiles, LaterFileWinsAndMissingOnesAreSkipped) {
  TempDir dir;
  const std::vector<std::string> paths = {dir.write_file("system.conf", "paper = a4\nlpi = 8\n"),
                                          dir / "missing.conf",
                                          dir.write_file("user.conf", "paper = legal\n")};
  Configuration configuration;
  ASSERT_FALSE(read_config_files(paths, configuration));
  EXPECT_EQ(configuration.settings.page_size, "3");
  EXPECT_EQ(configuration.settings.lines_per_inch, "8");
}

TEST(ConfigurationFiles, ErrorNamesTheRealPath) {
  TempDir dir;
  const std::vector<std::string> paths = {dir.write_file("t.conf", "paper = a4\n\ncolour = 1\n")};
  Configuration configuration;
  // The join puts the directory before the whole text, which yields both the real path and the
  // rest of the message in one step. Comparing the optional with a string also fails when no error
  // is returned.
  EXPECT_EQ(read_config_files(paths, configuration), dir / "t.conf:3: unknown key 'colour'");
}

// A file that exists but cannot be used is an error, unlike a missing one, which is skipped.
TEST(ConfigurationFiles, UnreadableFileAndDirectoryAreErrors) {
  TempDir dir;
  const std::string file = dir.write_file("t.conf", "paper = a4\n");
  // Checked with ASSERT because without the directory the path would merely be missing, and the
  // expected error would not appear.
  ASSERT_EQ(::mkdir((dir / "d.conf").c_str(), 0700), 0);
  Configuration configuration;
  const std::vector<std::string> directory = {dir / "d.conf"};
  EXPECT_EQ(read_config_files(directory, configuration), dir / "d.conf: is not a regular file");
  // Root passes permission checks, so chmod 0 would not stop the read. The skip stands after the
  // directory check so that this half still runs for root.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);
  const std::vector<std::string> unreadable = {file};
  // The last words are the C library's text for EACCES, so the expectation assumes untranslated
  // system messages.
  EXPECT_EQ(read_config_files(unreadable, configuration),
            file + ": cannot be read: Permission denied");
}

// One row for each layer of the port when none is named.
struct PortCase {
  std::string name;
  Environment environment;
  std::optional<std::string> configured;
  std::string port;
  // The initializer lets a row leave this field out, which means the print system has no default
  // printer.
  std::optional<std::string> print_system_default = std::nullopt;
};

class DefaultPort : public ::testing::TestWithParam<PortCase> {};

// The command names only the input file, so the port must come from one of the layers filled in
// here.
TEST_P(DefaultPort, LayersInOrder) {
  ProgramHarness h;
  h.files.files["in.txt"] = "x\n";
  h.environment = GetParam().environment;
  h.configuration.port = GetParam().configured;
  h.ports.print_system_default = GetParam().print_system_default;
  ASSERT_EQ(h.run({"in.txt"}), 0);
  // Comparing the whole list also catches a second port being opened, not just a wrong one.
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{GetParam().port});
}

// From weakest to strongest the rows establish: the record's LPT1:, the print system's default,
// PRINTER, LPDEST, the configuration, TOLVERN_PORT. Names from the print system, PRINTER and
// LPDEST get the prefix "cups:", so "office" opens as "cups:office"; the configuration's port and
// TOLVERN_PORT are opened as written. Each row sets a layer together with a weaker one, so a
// swapped order shows up.
INSTANTIATE_TEST_SUITE_P(
    Layers, DefaultPort,
    ::testing::Values(
        PortCase{"RecordAlone", Environment{}, std::nullopt, "LPT1:"},
        PortCase{"PrinterOverTheRecord", with({{kPrinter, "office"}}), std::nullopt, "cups:office"},
        PortCase{"LpdestOverPrinter", with({{kLpdest, "hall"}, {kPrinter, "office"}}), std::nullopt,
                 "cups:hall"},
        PortCase{"ConfigurationOverLpdest", with({{kLpdest, "hall"}}), "socket://p:9100",
                 "socket://p:9100"},
        PortCase{"TolvernPortOverAll", with({{kTolvernPort, "out.pcl"}, {kLpdest, "hall"}}),
                 "socket://p:9100", "out.pcl"},
        PortCase{"PrintSystemDefaultOverTheRecord", Environment{}, std::nullopt, "cups:Laser",
                 "Laser"},
        PortCase{"PrinterOverThePrintSystemDefault", with({{kPrinter, "office"}}), std::nullopt,
                 "cups:office", "Laser"},
        PortCase{"ConfigurationOverThePrintSystemDefault", Environment{}, "socket://p:9100",
                 "socket://p:9100", "Laser"}),
    [](const ::testing::TestParamInfo<PortCase>& p) { return p.param.name; });

// The second word on the command line is the port, and it beats even TOLVERN_PORT, the strongest
// of the layers.
TEST(DefaultPort, NamedPortWinsOverEveryLayer) {
  ProgramHarness h;
  h.files.files["in.txt"] = "x\n";
  h.environment.tolvern_port = "env.pcl";
  h.ports.print_system_default = "Laser";
  ASSERT_EQ(h.run({"in.txt", "named.pcl"}), 0);
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{"named.pcl"});
}

// The print system is asked only when the job goes to the default port.
TEST(DefaultPort, PrintSystemAskedOnlyWhenNoPortIsNamed) {
  for (const std::vector<std::string>& words : {std::vector<std::string>{"in.txt", "named.pcl"},
                                                {"--output", "o.pcl", "in.txt"},
                                                {"-d", "Office", "in.txt"},
                                                {"--batch", "--preview", "in.txt"}}) {
    // A new harness for each command keeps the count of questions from carrying over.
    ProgramHarness h;
    h.files.files["in.txt"] = "x\n";
    h.ports.print_system_default = "Laser";
    // The exit code is left unchecked because only the number of questions matters here.
    h.run(words);
    EXPECT_EQ(h.ports.default_asked, 0) << words.front();
  }
  // The counterpart to the loop: it proves that the counter does move, and that a single job asks
  // once and not repeatedly.
  ProgramHarness h;
  h.files.files["in.txt"] = "x\n";
  h.ports.print_system_default = "Laser";
  ASSERT_EQ(h.run({"in.txt"}), 0);
  EXPECT_EQ(h.ports.default_asked, 1);
}

// The settings: built-in defaults, then the files, then the options.
TEST(ConfiguredSettings, OptionsWinOverTheConfiguration) {
  ProgramHarness h;
  h.files.files["in.txt"] = "x\n";
  // The text goes through the real reader into the harness's configuration, as if a file had been
  // read before the run.
  ASSERT_FALSE(read_configuration_text("paper = a4\nlpi = 8\ncopies = 4\n", "t", h.configuration));
  ASSERT_EQ(h.run({"--lpi", "6", "in.txt", "out.pcl"}), 0);
  // The 36 characters are the job's start, where a4 gives "26a" and 4 copies give "4X". The
  // option's 6 lines per inch give "8c", since the spacing is in 1/48 inch and 48 / 6 = 8; the
  // configured 8 would give "6c". The literal is split before "E" because a hex escape would
  // otherwise take that letter as another digit.
  EXPECT_EQ(h.printed().substr(0, 36),
            "\x1b*c0F\x1b"
            "E\x1b&l26a0o8c70p0h4X\x1b(s12H\x1b&k10H");
}

TEST(ConfiguredSettings, FontPathOfTheConfigurationOverTheRecord) {
  ProgramHarness h;
  h.records.font_path_record = std::string(kFontPathMarker) + std::string(kFontPathArea, 'x');
  h.files.files["in.txt"] = "x\n";
  // Set directly, the path skips the reader, so it already carries the final slash that the reader
  // would add.
  h.configuration.font_path = "/fonts/";
  // The record alone could not be cut (error 5); the configuration's path stands in.
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
}

}  // namespace
}  // namespace tolvern::testing
