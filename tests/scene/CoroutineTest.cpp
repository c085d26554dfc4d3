#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

class Sequencer : public Behaviour {
    ENGINE_COMPONENT(Sequencer)
public:
    Coroutine Wait(std::string name, float seconds) {
        g_log.push_back(name + ".begin");
        co_await WaitForSeconds(seconds);
        g_log.push_back(name + "@" + std::to_string(Time::FrameCount()));
    }
    Coroutine Frames(std::string name) {
        co_await WaitForNextFrame{};
        g_log.push_back(name + "@" + std::to_string(Time::FrameCount()));
        co_await WaitForNextFrame{};
        g_log.push_back(name + "@" + std::to_string(Time::FrameCount()));
    }
    // A sequence whose frame holds `Bytes` of its own across a wait, written before and read after it.
    template <size_t Bytes>
    Coroutine Holding(int tag, float seconds) {
        std::array<unsigned char, Bytes> mine;
        mine.fill(static_cast<unsigned char>(tag));
        co_await WaitForSeconds(seconds);
        size_t same = 0;
        for (unsigned char b : mine) same += b == static_cast<unsigned char>(tag) ? 1 : 0;
        g_log.push_back(std::to_string(tag) + (same == Bytes ? ".kept" : ".lost"));
    }
    Coroutine StopsItself() {
        co_await WaitForSeconds(0.1f);
        g_log.push_back("self.before");
        StopAllCoroutines();
        co_await WaitForSeconds(0.1f);
        g_log.push_back("self.after");  // never
    }
};

class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        g_log.clear();
        seq = scene.CreateGameObject("s")->AddComponent<Sequencer>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(0.1f);
    }
    Scene scene;
    Sequencer* seq = nullptr;
};
}  // namespace

TEST_F(CoroutineTest, RunAtOnceToTheFirstWaitAndResumeInStartOrder) {
    scene.RunFrame(0.1f);  // frame 1, t = 0.1
    // The names run against the alphabet, so sorting by name could not pass for start order.
    seq->StartCoroutine(seq->Wait("b", 0.2f));
    seq->StartCoroutine(seq->Wait("a", 0.2f));
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.begin", "a.begin"}));
    Frames(2);  // t = 0.3: both due in frame 3, in start order
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.begin", "a.begin", "b@3", "a@3"}));
}

TEST_F(CoroutineTest, WaitsForExactlyTheRightFrame) {
    scene.RunFrame(0.1f);
    seq->StartCoroutine(seq->Wait("two", 2.0f));  // 20 frames of 0.1 s, summed in floating point
    seq->StartCoroutine(seq->Frames("f"));
    Frames(20);
    // Started in frame 1, the wait of 20 frames must end in frame 21, the last one run; resuming a
    // frame late would leave no entry at all.
    EXPECT_EQ(g_log, (std::vector<std::string>{"two.begin", "f@2", "f@3", "two@21"}));
}

TEST_F(CoroutineTest, StopAllAndDestructionEndSequences) {
    seq->StartCoroutine(seq->Wait("x", 0.5f));
    seq->StartCoroutine(seq->StopsItself());
    Frames(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.begin", "self.before"}));
    EXPECT_EQ(scene.Coroutines().CountOf(seq->Id()), 0u);
    Frames(10);
    EXPECT_EQ(g_log.size(), 2u);

    seq->StartCoroutine(seq->Wait("y", 0.3f));
    scene.Destroy(seq->GetGameObject());
    Frames(5);
    EXPECT_EQ(g_log.back(), "y.begin");  // the object died at the end of the next frame: never resumed
    EXPECT_EQ(scene.Coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, DeactivatingTheObjectEndsItsSequences) {
    seq->StartCoroutine(seq->Wait("z", 0.1f));
    seq->GetGameObject()->SetActive(false);
    seq->GetGameObject()->SetActive(true);
    // The wait was due after 0.1 s, so three frames show that reactivating does not revive it.
    Frames(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"z.begin"}));
}

// Frames of every size, more at once than the recycled blocks of a size (the heap serves the rest), each
// keeping its own bytes across its wait, ended in an order other than their start's; then a second round
// over the storage the first gave back.
TEST_F(CoroutineTest, ManySequencesOfEverySizeAtOnceKeepTheirOwnState) {
    for (const float seconds : {0.5f, 0.3f}) {
        g_log.clear();
        int started = 0;
        for (int i = 0; i < 80; ++i) {
            const float wait = i % 2 == 0 ? seconds : seconds - 0.1f;  // every other one ends a frame sooner
            seq->StartCoroutine(seq->Holding<16>(started++ % 250, wait));
            seq->StartCoroutine(seq->Holding<400>(started++ % 250, wait));
            if (i % 2 == 0) seq->StartCoroutine(seq->Holding<900>(started++ % 250, wait));
            if (i % 8 == 0) seq->StartCoroutine(seq->Holding<4000>(started++ % 250, wait));
        }
        EXPECT_EQ(scene.Coroutines().Count(), static_cast<size_t>(started));
        Frames(6);
        ASSERT_EQ(g_log.size(), static_cast<size_t>(started));
        for (const std::string& line : g_log) EXPECT_EQ(line.substr(line.find('.')), ".kept") << line;
        EXPECT_EQ(scene.Coroutines().Count(), 0u);
    }
}
