// Removal while iterating: marks made during a pass wait for the outermost one to end, and what a
// sweep frees may remove more without the sweep running inside itself.
#include "engine/core/deferred_removal.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;

TEST(DeferredRemoval, SweepsAtOnceOutsideAPassAndAfterTheOutermostInside) {
    int sweeps = 0;
    DeferredRemoval removal([&] { ++sweeps; });
    removal.marked();
    EXPECT_EQ(sweeps, 1);
    {
        DeferredRemoval::Pass outer(removal);
        {
            DeferredRemoval::Pass inner(removal);  // a handler that dispatches again
            removal.marked();
        }
        EXPECT_EQ(sweeps, 1);
        EXPECT_TRUE(removal.inPass());
    }
    EXPECT_EQ(sweeps, 2);
    EXPECT_FALSE(removal.inPass());
    { DeferredRemoval::Pass nothingMarked(removal); }
    EXPECT_EQ(sweeps, 2);
}

TEST(DeferredRemoval, RemovalsMadeWhileSweepingGetAnotherRoundNotANestedSweep) {
    struct Entry {
        int id;
        bool dead;
    };
    std::vector<Entry> entries{{1, false}, {2, true}, {3, false}, {4, false}};
    std::vector<int> swept;
    bool sweeping = false;
    DeferredRemoval* self = nullptr;
    DeferredRemoval removal([&] {
        EXPECT_FALSE(sweeping);
        sweeping = true;
        for (const Entry& gone : extractIf(entries, [](const Entry& e) { return e.dead; })) {
            swept.push_back(gone.id);
            // Freeing 2 removes 4, as a destructor that unschedules another callback.
            if (gone.id == 2) {
                entries.back().dead = true;
                self->marked();
            }
        }
        sweeping = false;
    });
    self = &removal;
    removal.marked();
    EXPECT_EQ(swept, (std::vector<int>{2, 4}));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, 1);  // the rest keep their order
    EXPECT_EQ(entries[1].id, 3);
}
