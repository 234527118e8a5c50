/*
 * Checks list_chooser_entries and chooser_folder_form. A listing puts folders first, then the
 * files whose extension matches the semicolon-separated pattern, ignoring case. Each group is
 * sorted ignoring case, and names beginning with a dot are left out. A pattern of "*" or an empty
 * one lists every file, and a missing folder lists nothing. Folder forms are normalised lexically
 * and lose any trailing separator.
 */
#include "launcher/core/chooser_listing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/temp_folder.h"
#include "launcher/support/sandbox.h"

namespace fs = std::filesystem;
using launchertest::write_text;

namespace {

TEST(ChooserListing, FoldersFirstCaseIgnoredOnlyMatchingFilesAndNothingHidden) {
    testfiles::TempFolder tree;
    const fs::path root = tree.Path();
    for (const char* folder : {"Z", "c", ".hidden"}) fs::create_directories(root / folder);
    for (const char* file : {"b.zip", "A.zip", "readme.txt", "noext", "UPPER.ZIP", ".hidden/x.zip",
                             "Z/inside.zip", "dot.", "target/set.zip"})
        write_text((root / file).string(), "x");
    // A link to a folder lists as a folder and a link to a zip as a file.
    fs::create_directory_symlink(root / "target", root / "linked");
    fs::create_symlink(root / "target/set.zip", root / "link.zip");

    using Rows = std::vector<ChooserEntry>;
    // Sorted ignoring case, "c" comes before "linked" and "target", with "Z" last; ".hidden" is
    // absent.
    const Rows folders{{"c", true}, {"linked", true}, {"target", true}, {"Z", true}};
    const struct {
        const char* pattern;
        Rows files;
    } cases[] = {
        {"zip", {{"A.zip", false}, {"b.zip", false}, {"link.zip", false}, {"UPPER.ZIP", false}}},
        {"ZIP;txt", {{"A.zip", false}, {"b.zip", false}, {"link.zip", false}, {"readme.txt", false},
                     {"UPPER.ZIP", false}}},
        {"*", {{"A.zip", false}, {"b.zip", false}, {"dot.", false}, {"link.zip", false},
               {"noext", false}, {"readme.txt", false}, {"UPPER.ZIP", false}}},
        {"", {{"A.zip", false}, {"b.zip", false}, {"dot.", false}, {"link.zip", false},
              {"noext", false}, {"readme.txt", false}, {"UPPER.ZIP", false}}},
    };
    // "dot." and "noext" have no extension, so they appear only with "*" or the empty pattern.
    for (const auto& c : cases) {
        Rows expected = folders;
        expected.insert(expected.end(), c.files.begin(), c.files.end());
        EXPECT_EQ(list_chooser_entries(root, c.pattern), expected) << c.pattern;
    }
    EXPECT_TRUE(list_chooser_entries(root / "missing", "zip").empty());
}

TEST(ChooserListing, FolderFormIsNormalWithoutATrailingSeparator) {
    const struct {
        const char* given;
        const char* form;
    } cases[] = {{"/a/b/", "/a/b"}, {"/a/./b/../c", "/a/c"}, {"/", "/"}, {"/a//b", "/a/b"}};
    for (const auto& c : cases) EXPECT_EQ(chooser_folder_form(c.given), fs::path(c.form)) << c.given;
}

}  // namespace
