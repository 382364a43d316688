// The view fit's size for a screen: the larger of the half height it always shows and the
// height that keeps the half width it must show, at most its upper bound. Rows below, at and
// above both bounds, with the bounds of the platform game (a half width of 2.3 asks for more
// than the upper bound 5.4 only on screens taller than 9:21.1).

#include "frame/scenes/view_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ViewFitTest, SizeIsTheWidthsHeightBetweenTheBounds) {
    scenes::ViewFit fit;
    fit.minHalfHeight = 4.f;
    fit.minHalfWidth = 2.3f;
    fit.maxHalfHeight = 5.4f;
    struct Row {
        int w, h;
        float size;
        const char* why;
    };
    const Row rows[] = {
        {1280, 720, 4.f, "16:9: the width asks for 1.29, below the lower bound"},
        {1000, 1700, 4.f, "the width asks for 3.91, just below the lower bound"},
        {230, 400, 4.f, "the width asks for exactly the lower bound"},
        {1000, 1800, 4.14f, "the width asks for 4.14, just above the lower bound"},
        {1080, 2340, 4.983333f, "9:19.5, between the bounds"},
        {1080, 2520, 5.366667f, "9:21, still under the upper bound"},
        {230, 540, 5.4f, "the width asks for exactly the upper bound"},
        {1080, 2560, 5.4f, "9:21.3: the width asks for 5.45, above the upper bound"},
        {904, 2316, 5.4f, "a folding phone's cover screen: 5.89 asked"},
        {1000, 4000, 5.4f, "1:4: 9.2 asked"},
        {0, 720, 4.f, "no screen yet: the lower bound"},
        {1280, 0, 4.f, "no screen yet: the lower bound"},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(fit.sizeFor(r.w, r.h), r.size, 1e-5f)
            << r.w << "x" << r.h << ": " << r.why;
}

// The bounds are the component's fields, not constants: a game with other ones gets its own.
TEST(ViewFitTest, BoundsAreTheComponentsOwn) {
    scenes::ViewFit fit;
    fit.minHalfHeight = 5.f;
    fit.minHalfWidth = 2.8f;
    EXPECT_FLOAT_EQ(fit.sizeFor(1280, 720), 5.f);
    EXPECT_FLOAT_EQ(fit.sizeFor(1000, 2000), 5.6f);
    EXPECT_FLOAT_EQ(fit.sizeFor(1000, 10000), 28.f) << "no upper bound unless one is set";
    fit.maxHalfHeight = 6.f;
    EXPECT_FLOAT_EQ(fit.sizeFor(1000, 10000), 6.f);
}

}  // namespace
