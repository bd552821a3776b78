/*
 * Checks that callbacks tied to an owner go quiet once the owner is gone, whether the owner is a
 * component or a plain object with a Lifetime. The tests wrap member functions and lambdas, or
 * connect them to an event, call them while the owner lives, end the owner and call again. Totals
 * that outlive the owner, or stay unchanged, show that the later calls did nothing.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Bound.h"
#include "engine/Event.h"
#include "engine/Lifetime.h"

namespace engine::test {
namespace {

// Its count outlives it, so a call that reached it once it was gone shows.
struct Counter : Component {
    void add(int n) { *total += n; }
    std::shared_ptr<int> total = std::make_shared<int>(0);
};

// A plain object that hands out callbacks, as the game manager and the
// device do.
struct Service {
    void add(int n) { total += n; }
    const Lifetime& lifetime() const { return lifetime_; }
    int total = 0;
    Lifetime lifetime_;
};

class BoundTest : public EngineFixture {};

TEST_F(BoundTest, AMemberCallOnAComponentDoesNothingOnceItIsDestroyed) {
    SceneObject& object = engine.createObject("counter");
    Counter& counter = object.addComponent<Counter>();
    const std::shared_ptr<int> total = counter.total;
    std::function<void(int)> call = bound(counter, &Counter::add);
    // The lambda holds a bare reference, so running it after the destruction would touch a dead
    // component; the check has to come before the call.
    std::function<void()> callable = bound(counter, [&counter] { counter.add(10); });
    call(2);
    callable();
    EXPECT_EQ(*total, 12);
    engine.destroyImmediate(object);
    call(2);
    callable();
    EXPECT_EQ(*total, 12);
}

TEST_F(BoundTest, APlainObjectsCallbacksEndWithItsLifetimeAndACopyIsANewLife) {
    auto service = std::make_unique<Service>();
    std::function<void(int)> call = bound(*service, &Service::add);
    call(3);
    EXPECT_EQ(service->total, 3);

    // The copy starts with the total of 3 but must have a life of its own.
    Service copy = *service;
    std::function<void(int)> onCopy = bound(copy, &Service::add);
    copy.lifetime_.end();
    onCopy(5);
    // onCopy(5) must be dropped, leaving the copy at 3, while this call still reaches the
    // original: 3 + 1 = 4.
    call(1);
    EXPECT_EQ(copy.total, 3) << "the copy's callback ran after its life ended";
    EXPECT_EQ(service->total, 4) << "ending the copy's life ended the original's";

    service.reset();
    // With the service freed there is no total left to read; the call just has to return without
    // touching it.
    call(1);
}

TEST_F(BoundTest, AConnectionEndsWithItsOwnerAndIsDropped) {
    Event<int> event;
    std::vector<int> plain;
    event.addListener([&plain](int n) { plain.push_back(n); });
    SceneObject& object = engine.createObject("listener");
    Counter& counter = object.addComponent<Counter>();
    const std::shared_ptr<int> total = counter.total;
    event.connect(counter, &Counter::add);
    std::optional<Service> service(std::in_place);
    event.connect(*service, [&service](int n) { service->add(n * 100); });
    EXPECT_EQ(event.listenerCount(), 3u);

    event.invoke(1);
    EXPECT_EQ(*total, 1);
    EXPECT_EQ(service->total, 100);

    engine.destroyImmediate(object);
    service.reset();
    // The plain listener has no owner and stays; the two owned connections must be gone from the
    // count even before the next invoke.
    EXPECT_EQ(event.listenerCount(), 1u) << "connections whose owners are gone still count";
    event.invoke(2);
    EXPECT_EQ(plain, (std::vector<int>{1, 2}));
    EXPECT_EQ(*total, 1);
}

}  // namespace
}  // namespace engine::test
