#include "launcher/support/same_picture.h"

#include "common/png_reader.h"

namespace launchertest {

testing::AssertionResult SamePicture(const std::string& drawn, const std::string& reference) {
    test_png::Png a, b;
    std::string error;
    if (!test_png::ReadPng(drawn, a, error) || !test_png::ReadPng(reference, b, error))
        return testing::AssertionFailure() << error;
    if (a.width != b.width || a.height != b.height)
        return testing::AssertionFailure() << drawn << " is " << a.width << "x" << a.height << ", "
                                           << reference << " is " << b.width << "x" << b.height;
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int step =
                int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF);
            if (step > 24 || step < -24) {
                ++differ;
                break;
            }
        }
    }
    if (differ * 1000 > a.pixels.size())
        return testing::AssertionFailure()
               << drawn << " differs from " << reference << " in " << differ << " pixels";
    return testing::AssertionSuccess();
}

std::string LauncherReference(const std::string& name) {
    return std::string(VTRL_TEST_DATA) + "/launcher/" + name;
}

}  // namespace launchertest
