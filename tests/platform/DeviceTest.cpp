// What all the local services share: answers worked out on the service
// thread and delivered on the main thread, after the delay; vibration as a
// screen shake; nothing delivered once the device is gone.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/MainThread.h"
#include "platform/DeviceLayer.h"
#include "platform/LocalVibrator.h"
#include "Phone.h"

namespace platform {
namespace {

using test::Phone;

// The layer's timers name what they call: one whose target went before it
// fell due does nothing, the others run in the order they were set.
TEST(DeviceLayer, ATimerWhoseTargetIsGoneDoesNothing) {
    struct Target : engine::Component {
        std::vector<std::string>* seen = nullptr;
        void note(const std::string& what) { seen->push_back(what); }
    };
    Phone phone;
    DeviceLayer& layer = *phone.device.layer();
    std::vector<std::string> seen;
    engine::SceneObject& staying = phone.engine.createObject("staying");
    engine::SceneObject& going = phone.engine.createObject("going");
    Target& stays = staying.addComponent<Target>();
    Target& goes = going.addComponent<Target>();
    stays.seen = goes.seen = &seen;
    layer.after(0.2, stays, [&stays] { stays.note("first"); });
    layer.after(0.2, goes, [&goes] { goes.note("gone"); });
    layer.after(0.2, stays, [&stays] { stays.note("second"); });
    phone.frames(1);
    phone.engine.destroyImmediate(going);
    phone.wait(0.3);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST(LocalDevice, WorkRunsOnTheServiceThreadAndTheAnswerOnTheMainThread) {
    Phone phone;
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id worker;
    std::thread::id answered;
    phone.device.later(0.5, phone.device, [&] {
        worker = std::this_thread::get_id();
        return [&] { answered = std::this_thread::get_id(); };
    });
    phone.wait(0.4);
    EXPECT_EQ(answered, std::thread::id());
    phone.wait(0.2);
    EXPECT_NE(worker, std::thread::id());
    EXPECT_NE(worker, main);
    EXPECT_EQ(answered, main);
}

TEST(LocalDevice, AnswersDueTogetherArriveInTheOrderTheyWereAsked) {
    Phone phone;
    std::vector<int> order;
    phone.device.answerLater(0.3, phone.device, [&] { order.push_back(3); });
    phone.device.answerLater(0.1, phone.device, [&] { order.push_back(1); });
    phone.device.answerLater(0.3, phone.device, [&] { order.push_back(4); });
    phone.device.answerLater(0.0, phone.device, [&] { order.push_back(0); });
    phone.wait(0.5);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4}));
}

TEST(LocalDevice, UnderAFixedStepEachFrameEndsByWaitingForTheServiceThread) {
    Phone phone;
    phone.frames(1);
    int answered = 0;
    for (int i = 0; i < 50; ++i) {
        // Slow work: without the wait the answer would often miss the next frame.
        phone.device.later(0.0, phone.device, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return [&] { ++answered; };
        });
        phone.engine.runFrame();  // asks at its end; no test-side wait
        phone.engine.runFrame();  // the answer runs as this one starts
        EXPECT_EQ(answered, i + 1);
    }
}

TEST(LocalDevice, AnAnswerForADeviceThatIsGoneIsDropped) {
    bool ran = false;
    {
        Phone phone;
        phone.device.answerLater(0.0, phone.device, [&] { ran = true; });
        phone.device.waitIdle();
        EXPECT_GE(engine::MainThread::pending(), 1u);
    }
    engine::MainThread::drain();
    EXPECT_FALSE(ran);
}

TEST(Vibration, IsRecordedAndShakesTheScreenForItsLength) {
    Phone phone;
    LocalVibrator& motor = phone.device.vibrator();
    motor.vibrate(100, 128);
    ASSERT_EQ(motor.history().size(), 1u);
    EXPECT_EQ(motor.history()[0].milliseconds, 100);
    EXPECT_EQ(motor.history()[0].amplitude, 128);
    phone.frames(1);
    const engine::Vec2 first = phone.engine.screenOffset();
    phone.frames(1);
    const engine::Vec2 second = phone.engine.screenOffset();
    EXPECT_NE(first.x, 0.f);
    EXPECT_LT(first.x * second.x, 0.f) << "side to side";
    phone.wait(0.1);
    EXPECT_EQ(phone.engine.screenOffset().x, 0.f);
    EXPECT_EQ(phone.engine.screenOffset().y, 0.f);
}

TEST(Vibration, ABuzzTheMotorCannotMakeIsRefused) {
    Phone phone;
    engine::Log::Capture log;
    for (auto [ms, amplitude] : {std::pair{0LL, 128}, {30LL, 0}, {30LL, 256}}) phone.device.vibrator().vibrate(ms, amplitude);
    EXPECT_TRUE(phone.device.vibrator().history().empty());
    EXPECT_EQ(log.lines().size(), 3u);
}

// A buzz moves where the picture is shown, not what is in it: the items stay
// as they were, so a shaken frame has nothing to paint again.
TEST(Vibration, TheShakeMovesTheShownPictureAndLeavesTheItems) {
    Phone phone;
    engine::SceneObject& canvas = phone.engine.createObject("Canvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>();
    phone.engine.createObject("plate", &canvas).addComponent<engine::RectTransform>().setSize({100.f, 60.f});
    phone.find("plate")->addComponent<engine::Image>();
    phone.frames(1);
    const std::vector<engine::DrawItem> items = phone.engine.lastDrawList().items;
    ASSERT_FALSE(items.empty());
    phone.device.vibrator().vibrate(100, 255);
    phone.frames(1);
    EXPECT_EQ(phone.engine.lastDrawList().items, items);
    EXPECT_EQ(phone.engine.lastDrawList().offset, phone.engine.screenOffset());
    EXPECT_GT(std::abs(phone.engine.lastDrawList().offset.x), 4.f);
    phone.wait(0.1);
    EXPECT_EQ(phone.engine.lastDrawList().items, items);
    EXPECT_EQ(phone.engine.lastDrawList().offset, engine::Vec2{});
}

}  // namespace
}  // namespace platform
