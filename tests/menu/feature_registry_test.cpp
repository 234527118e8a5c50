/*
 * Checks port's single feature registry. Before anything registers it is empty and has no hooks.
 * register_features fills it with eleven features and two training commands, however often it
 * runs. Its listing matches a golden text file exactly, and that file parses back to
 * feature_descs().
 */
#include <gtest/gtest.h>

#include <cstring>

#include "menu/feature_listing.h"
#include "menu/feature_registry.h"
#include "menu/ini/feature_list.h"
#include "support/text_file.h"

using port::feature_registry;

// Runs first: nothing has registered yet.
TEST(FeatureRegistry, StartsEmptyWithoutHooks) {
    const port::FeatureRegistry& registry = feature_registry();
    EXPECT_TRUE(registry.features.empty());
    EXPECT_TRUE(registry.commands.empty());
    EXPECT_EQ(registry.pre_frame, nullptr);
    EXPECT_EQ(registry.post_frame, nullptr);
    EXPECT_EQ(registry.state, nullptr);
    // Each call returns the same object.
    EXPECT_EQ(&registry, &feature_registry());
}

TEST(FeatureRegistry, StartUpRegistersTheElevenFeaturesAndTwoCommandsOnce) {
    port::register_features();
    // The second call must add nothing, so the keys below number eleven, not twenty-two.
    port::register_features();
    const port::FeatureRegistry& registry = feature_registry();
    std::vector<std::string> keys;
    for (const port::FeatureDecl& f : registry.features) keys.push_back(f.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"free_play", "no_damage", "no_damage_2", "infinite_time", "one_hit",
                                              "full_gauge", "input_display", "run_ahead", "display_scaling",
                                              "display_shape", "window_size"}));
    ASSERT_EQ(registry.commands.size(), 2u);
    const char* titles[] = {"Training mode", "End training"};
    const char* command_keys[] = {"training_mode", "end_training"};
    for (size_t i = 0; i < 2; ++i) {
        const port::CommandDecl& c = registry.commands[i];
        EXPECT_STREQ(c.key, command_keys[i]);
        EXPECT_STREQ(c.group, "Training");
        EXPECT_STREQ(c.title, titles[i]);
        EXPECT_GT(std::strlen(c.help), 0u);
        EXPECT_NE(c.callback, nullptr);
        EXPECT_EQ(c.key_number, 0);
    }
}

TEST(FeatureRegistry, ListingMatchesTheGoldenFileAndReadsBackIntoTheRegistry) {
    // The path is the VTRL_TEST_DATA string joined at compile time with the file name.
    const std::string golden = menutest::ReadText(VTRL_TEST_DATA "/features/list_features.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(port::feature_listing(), golden);

    std::vector<ornast::FeatureDesc> read = ornast::parse_feature_list(golden);
    EXPECT_EQ(read, port::feature_descs());
}
