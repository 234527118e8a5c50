/*
 * Compares two PNG files pixel by pixel after reading both with test_png::ReadPng. count_apart
 * does the reading, the size check and the counting, and skips the ignored boxes. SamePicture then
 * allows a fraction of the pixels to differ, and SamePictureOutside a fixed count.
 */
#include "launcher/support/same_picture.h"

#include "common/png_reader.h"

namespace launchertest {

namespace {

bool channels_apart(uint32_t a, uint32_t b) {
    // Only the three low bytes are compared, not the top one. For example, 0xFF against 0xE0 in
    // one byte is 31 apart, which is over 24.
    for (int shift = 0; shift < 24; shift += 8) {
        const int step = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (step > 24 || step < -24) return true;
    }
    return false;
}

bool ignored_pixel(const std::vector<PictureBox>& boxes, int x, int y) {
    for (const PictureBox& box : boxes)
        if (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) return true;
    return false;
}

// Pixels apart by more than a small step on any channel, outside `ignored`; fails on a
// picture that cannot be read or sizes that differ.
testing::AssertionResult count_apart(const std::string& drawn, const std::string& reference,
                                     const std::vector<PictureBox>& ignored, size_t& differ,
                                     size_t& total) {
    test_png::Png a, b;
    std::string error;
    // Short-circuit: the error text comes from the first file that failed, and the second is not
    // read if the first fails.
    if (!test_png::ReadPng(drawn, a, error) || !test_png::ReadPng(reference, b, error))
        return testing::AssertionFailure() << error;
    if (a.width != b.width || a.height != b.height)
        return testing::AssertionFailure() << drawn << " is " << a.width << "x" << a.height << ", "
                                           << reference << " is " << b.width << "x" << b.height;
    differ = 0;
    total = a.pixels.size();
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        // Pixels run row by row: with width 640, index 1925 is x 5, y 3.
        const int x = int(i % a.width), y = int(i / a.width);
        if (!ignored_pixel(ignored, x, y) && channels_apart(a.pixels[i], b.pixels[i])) ++differ;
    }
    return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult SamePicture(const std::string& drawn, const std::string& reference) {
    size_t differ = 0, total = 0;
    testing::AssertionResult read = count_apart(drawn, reference, {}, differ, total);
    if (!read) return read;
    // Integer form of "more than one in a thousand": of 921600 pixels, 921 apart passes and 922
    // fails.
    if (differ * 1000 > total)
        return testing::AssertionFailure()
               << drawn << " differs from " << reference << " in " << differ << " pixels";
    return testing::AssertionSuccess();
}

testing::AssertionResult SamePictureOutside(const std::string& drawn, const std::string& reference,
                                            const std::vector<PictureBox>& ignored, size_t allowed) {
    size_t differ = 0, total = 0;
    testing::AssertionResult read = count_apart(drawn, reference, ignored, differ, total);
    if (!read) return read;
    if (differ > allowed)
        return testing::AssertionFailure()
               << drawn << " differs from " << reference << " in " << differ << " pixels";
    return testing::AssertionSuccess();
}

// VTRL_TEST_DATA is a compile-time macro that holds the test data folder.
std::string LauncherReference(const std::string& name) {
    return std::string(VTRL_TEST_DATA) + "/launcher/" + name;
}

}  // namespace launchertest
