#pragma once
#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "support/xvfb_display.h"

namespace apptest {

// Tests on an X server of their own, started once for the suite, each with a fresh folder.
class XvfbTest : public testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new XvfbDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(display_->Ready()) << "Xvfb did not start"; }

    inline static XvfbDisplay* display_ = nullptr;
    testfiles::TempFolder folder_;
};

}  // namespace apptest
