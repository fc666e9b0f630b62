/*
 * Sorts clip pointers with qsort and ComparePanesByPosition and checks that their starts ascend.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "project/ComparePanes.h"
#include "project/TestClipsSupport.h"

TEST(ComparePanes, SortsClipsByStartWhateverTheirStrips)
{
    std::vector<std::unique_ptr<CTestVideoClip>> clips;
    // The large start lies 2148482999 above the unplaced clip's -999999, more than an int holds,
    // so a comparison by plain subtraction would overflow. Only starts are checked, as the two 40s
    // may come out either way round.
    const int starts[] = {40, 7, 40, 2147483000, 0};
    const int strips[] = {0, 3, 1, 0, 4};
    std::vector<CPane*> order;
    for (int i = 0; i < 5; ++i) {
        clips.push_back(MakeClip<CTestVideoClip>(starts[i], strips[i], 0, 10));
        order.push_back(clips.back().get());
    }
    // A clip never placed has no start, far below every other one.
    clips.push_back(std::make_unique<CTestVideoClip>("/media/bin.avi", 15000));
    order.insert(order.begin() + 2, clips.back().get());
    std::qsort(order.data(), order.size(), sizeof(CPane*), ComparePanesByPosition);
    std::vector<int> sorted;
    for (CPane* p : order) sorted.push_back(p->GetStart());
    EXPECT_EQ(sorted, (std::vector<int>{-999999, 0, 7, 40, 40, 2147483000}));
}
