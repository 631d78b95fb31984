#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/render/WorkerPool.h"

namespace fd {
namespace {

// Every part runs exactly once, on a worker of the pool, and everything the parts wrote is
// there when Run returns: for pools of one, two and many, over jobs of no part, one part,
// fewer parts than workers and many more, one job right after the other, some of them
// announced (once or twice) with Ready.
TEST(WorkerPool, RunsEveryPartOnceAndReturnsWhenAllAreDone) {
    for (int count : {1, 2, 5, 16}) {
        WorkerPool pool(count);
        ASSERT_EQ(pool.count(), count);
        for (int parts : {0, 1, 3, 40, 1000}) {
            for (int job = 0; job < 20; ++job) {
                if (job % 2 == 0) pool.Ready();
                if (job % 6 == 0) pool.Ready();
                std::vector<int> runs(static_cast<std::size_t>(parts), 0);
                std::vector<int> by(static_cast<std::size_t>(parts), -1);
                pool.Run(parts, [&](int part, int worker) {
                    ++runs[static_cast<std::size_t>(part)];  // each part is its own slot
                    by[static_cast<std::size_t>(part)] = worker;
                });
                for (int part = 0; part < parts; ++part) {
                    ASSERT_EQ(runs[static_cast<std::size_t>(part)], 1)
                        << count << " workers, part " << part << " of " << parts;
                    const int worker = by[static_cast<std::size_t>(part)];
                    ASSERT_TRUE(worker >= 0 && worker < count) << worker;
                }
            }
        }
    }
}

// Jobs that alternate few and many parts, back to back: a thread that comes late to a job
// (it read where the job stood just before it ended) must take nothing of the next one, whose
// count of parts is larger, nor count a part of its own toward it.
TEST(WorkerPool, ALateThreadTakesNoPartOfTheNextJob) {
    WorkerPool pool(16);
    std::vector<int> runs(64, 0);
    for (int job = 0; job < 20000; ++job) {
        const int parts = job % 2 == 0 ? 3 : 64;
        std::fill(runs.begin(), runs.end(), 0);
        pool.Run(parts, [&runs, job](int part, int) {
            (void)job;
            ++runs[static_cast<std::size_t>(part)];
        });
        for (int part = 0; part < 64; ++part) {
            ASSERT_EQ(runs[static_cast<std::size_t>(part)], part < parts ? 1 : 0)
                << "job " << job << ", part " << part << " of " << parts;
        }
    }
}

// One worker is the caller alone: the parts run in order, on the calling thread.
TEST(WorkerPool, OneWorkerRunsThePartsInOrderOnTheCaller) {
    WorkerPool pool(1);
    pool.Ready();
    std::vector<int> order;
    pool.Run(5, [&](int part, int worker) {
        EXPECT_EQ(worker, 0);
        order.push_back(part);
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(WorkerPool, CountsOutsideTheRangeAreClampedOrRefused) {
    EXPECT_EQ(WorkerPool(0).count(), 1);
    EXPECT_EQ(WorkerPool(-3).count(), 1);
    EXPECT_EQ(WorkerPool(WorkerPool::kMaxCount + 5).count(), WorkerPool::kMaxCount);
    const int d = WorkerPool::DefaultCount();
    EXPECT_TRUE(d >= 1 && d <= 8) << d;
    const struct {
        std::string_view text;
        std::optional<int> count;
    } cases[] = {{"1", 1},
                 {"8", 8},
                 {"16", 16},
                 {"0", std::nullopt},
                 {"17", std::nullopt},
                 {"", std::nullopt},
                 {"-2", std::nullopt},
                 {"4 ", std::nullopt},
                 {"x", std::nullopt},
                 {"999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(WorkerPool::ParseCount(c.text), c.count) << c.text;
}

}  // namespace
}  // namespace fd
