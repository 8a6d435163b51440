/*
 * Writes configuration files into a temporary folder, points an Environment at them and checks
 * what load_run_defaults makes of them. The parameterized test lays the system file and then the
 * user file over a starting configuration and compares three settings. The tests after it look at
 * the font folder, a refused file and the bytes of a printed job. Where the defaults are read, the
 * test first asserts that the load gave some and shows its error if not.
 */
#include "core/run_defaults.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/temp_dir.h"
#include "support/program_harness.h"

namespace tolvern::testing {
namespace {

// The files an environment names, the settings a program puts under them,
// and what the run starts from.
struct DefaultsCase {
  std::string name;
  std::optional<std::string> system_file;  // in the file TOLVERN_SYSTEM_CONFIG names
  std::optional<std::string> user_file;    // in $XDG_CONFIG_HOME/tolvern/tolvern.conf
  std::string under;                       // configuration text read onto `under` first
  std::string page_size;
  std::string lines_per_inch;
  std::string paper_source;
};

class RunDefaultsLayers : public ::testing::TestWithParam<DefaultsCase> {};

TEST_P(RunDefaultsLayers, FilesOfTheEnvironmentOverWhatLiesUnder) {
  const DefaultsCase& row = GetParam();
  TempDir dir;
  Environment environment;
  // Both places are named in each row, even where no file is written, so NoFile also shows that a
  // named but absent file is no error.
  environment.system_config = dir / "system.conf";
  environment.xdg_config_home = dir / "xdg";
  std::filesystem::create_directories(dir / "xdg/tolvern");
  if (row.system_file) dir.write_file("system.conf", *row.system_file);
  if (row.user_file) dir.write_file("xdg/tolvern/tolvern.conf", *row.user_file);
  Configuration under;
  // An empty result means the text was taken. A typing mistake in a row's text stops the row here,
  // before it can look like a wrong load.
  ASSERT_FALSE(read_configuration_text(row.under, "under", under));

  const auto loaded = load_run_defaults(environment, read_config_records(), under);

  ASSERT_TRUE(loaded.defaults) << loaded.error;
  const JobSettings& settings = loaded.defaults->configuration.settings;
  EXPECT_EQ(settings.page_size, row.page_size);
  EXPECT_EQ(settings.lines_per_inch, row.lines_per_inch);
  EXPECT_EQ(settings.paper_source, row.paper_source);
  EXPECT_EQ(loaded.defaults->environment.system_config, environment.system_config);
}

// Settings are layered key by key, not file by file. In FilesOverWhatLiesUnder the text below
// gives 2, 8 and 2; the system file holds paper alone, so only the page size changes, to 26.
INSTANTIATE_TEST_SUITE_P(
    Layers, RunDefaultsLayers,
    ::testing::Values(DefaultsCase{"NoFile", std::nullopt, std::nullopt, "", "2", "6", "0"},
                      DefaultsCase{"SystemFile", "paper = a4\nlpi = 8\n", std::nullopt, "", "26",
                                   "8", "0"},
                      DefaultsCase{"UserFileOverTheSystemFile", "paper = a4\nlpi = 8\n",
                                   "paper = legal\n", "", "3", "8", "0"},
                      DefaultsCase{"FilesOverWhatLiesUnder", "paper = a4\n", std::nullopt,
                                   "paper = letter\nlpi = 8\ntray = manual\n", "26", "8", "2"},
                      DefaultsCase{"WhatLiesUnderWithoutFiles", std::nullopt, std::nullopt,
                                   "paper = executive\n", "1", "6", "0"}),
    [](const ::testing::TestParamInfo<DefaultsCase>& p) { return p.param.name; });

TEST(RunDefaultsFiles, TheSystemFileNamesTheFontFolder) {
  TempDir dir;
  Environment environment;
  environment.system_config =
      dir.write_file("system.conf", "font-path = " + (dir / "fonts") + "\n");
  const auto loaded = load_run_defaults(environment, read_config_records());
  ASSERT_TRUE(loaded.defaults) << loaded.error;
  // The file gives the path without a slash at its end; the loaded one has it.
  EXPECT_EQ(loaded.defaults->configuration.font_path, dir / "fonts/");
}

TEST(RunDefaultsFiles, ABadFileGivesItsMessageAndNoDefaults) {
  TempDir dir;
  Environment environment;
  environment.system_config = dir.write_file("system.conf", "paper = a4\n");
  // With no xdg_config_home set, the user file is found in .config/tolvern under home.
  environment.home = dir.path();
  std::filesystem::create_directories(dir / ".config/tolvern");
  dir.write_file(".config/tolvern/tolvern.conf", "lpi = 8\ncolour = red\n");
  const auto loaded = load_run_defaults(environment, read_config_records());
  EXPECT_FALSE(loaded.defaults);
  EXPECT_EQ(loaded.error, (dir / ".config/tolvern/tolvern.conf") + ":2: unknown key 'colour'");
}

// The loaded defaults are what a job prints with.
TEST(RunDefaultsFiles, AJobPrintsWithTheFilesSettings) {
  TempDir dir;
  Environment environment;
  environment.system_config = dir.write_file("system.conf", "paper = a4\nlpi = 8\n");
  const auto loaded = load_run_defaults(environment, read_config_records());
  ASSERT_TRUE(loaded.defaults) << loaded.error;
  ProgramHarness with_files;
  with_files.configuration = loaded.defaults->configuration;
  with_files.files.files["t.txt"] = "x\r\n";
  ASSERT_EQ(with_files.run({"t.txt", "out.pcl"}), 0);
  ProgramHarness with_options;
  with_options.files.files["t.txt"] = "x\r\n";
  ASSERT_EQ(with_options.run({"--paper", "a4", "--lpi", "8", "t.txt", "out.pcl"}), 0);
  EXPECT_EQ(with_files.printed(), with_options.printed());
  // Equal output would also come from two runs that both ignored their settings, so the job must
  // not start as a default one does.
  EXPECT_NE(with_files.printed().rfind(kDefaultJobStart, 0), 0u);
}

}  // namespace
}  // namespace tolvern::testing
