// Event lists, comparable actions and typed events.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/EventList.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {
namespace {

// Binds component methods to event lists and typed events, invokes them, and compares the strings
// the methods leave behind, which shows both how many calls ran and in what order. The listeners
// made by the fixture write to one shared vector, so calls on different targets land in one
// sequence. A listener needs its calls pointer set before it is invoked, which the fixture does,
// and its list pointer set as well before Leave runs. Destroyed objects stay until a step has
// passed, so the tests step between destroying a target and invoking.
struct Listener : Component {
    std::vector<std::string>* calls = nullptr;
    void A() { calls->push_back("A"); }
    void B() { calls->push_back("B"); }
    // The casts drop the fraction toward zero, so Take(-0.5, 3) records "0,3".
    void Take(float y, float x) { calls->push_back(std::to_string(int(y)) + "," + std::to_string(int(x))); }
    void Leave() {
        calls->push_back("leave");
        list->removeListener(this, &Listener::Leave);
    }
    EventList* list = nullptr;
};

class EventTest : public ::testing::Test, public EngineFixture {
protected:
    // Every call makes a new object, so two listeners are different targets even though their
    // objects share a name.
    Listener& make() {
        auto& l = scene->createObject("L").addComponent<Listener>();
        l.calls = &calls;
        return l;
    }
    // Destroyed before the engine, since a derived class's members go before its bases. Listener
    // must therefore not record anything during scene teardown.
    std::vector<std::string> calls;
};

TEST_F(EventTest, ConfiguredListenersRunFirstAndSurviveClearing) {
    auto& l = make();
    EventList list;
    // B is added first on purpose: the expected A, B order then comes from A being configured, not
    // from the order of adding.
    list.addListener(&l, &Listener::B);
    list.addConfigured(Action(&l, &Listener::A));
    list.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

    calls.clear();
    list.removeAllListeners();
    list.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    EXPECT_EQ(list.configuredCount(), 1u);
    EXPECT_EQ(list.runtimeCount(), 0u);
}

TEST_F(EventTest, ActionsCompareByTargetAndMember) {
    auto& l1 = make();
    auto& l2 = make();
    EXPECT_EQ(Action(&l1, &Listener::A), Action(&l1, &Listener::A));
    EXPECT_FALSE(Action(&l1, &Listener::A) == Action(&l1, &Listener::B));
    EXPECT_FALSE(Action(&l1, &Listener::A) == Action(&l2, &Listener::A));
    Action lambda([] {});
    // A lambda has no target and member to compare, so an action made from one equals itself but
    // not another made separately, even with the same empty body.
    EXPECT_EQ(lambda, lambda);
    EXPECT_FALSE(lambda == Action([] {}));

    EventList list;
    list.addListener(&l1, &Listener::A);
    list.addListener(&l2, &Listener::A);
    // Duplicates are kept: three entries, less the one removed, leave two calls.
    list.addListener(&l1, &Listener::A);
    list.removeListener(&l1, &Listener::A);  // removes one, by equality
    list.invoke();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(EventTest, ListenerMayRemoveItselfWhileInvokedAndDestroyedTargetsAreSkipped) {
    auto& l = make();
    auto& gone = make();
    EventList list;
    l.list = &list;
    list.addListener(&l, &Listener::Leave);
    list.addListener(&gone, &Listener::A);
    list.addListener(&l, &Listener::B);
    gone.object().destroy();
    // Frees the destroyed target while its entry is still in the list.
    step();
    // The first call records "leave" and "B", so removing an entry during the call does not make
    // the list skip the one after it. The second call records just "B".
    list.invoke();
    list.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"leave", "B", "B"}));
}

// A list handed on by reference: the adopter changes the maker's own list,
// and the list outlives the component that made it.
struct ListMaker : Component {
    // Held by a shared pointer, so copying the member shares the list and keeps it alive after
    // this component is freed.
    SharedEventList list = std::make_shared<EventList>();
};

TEST_F(EventTest, ASharedListIsAdoptedByReferenceAndOutlivesItsMaker) {
    auto& l = make();
    auto& maker = scene->createObject("Maker").addComponent<ListMaker>();
    maker.list->addConfigured(Action(&l, &Listener::A));
    SharedEventList adopted = maker.list;
    adopted->addListener(&l, &Listener::B);
    EXPECT_EQ(maker.list->runtimeCount(), 1u) << "the adopter changed the maker's list, not a copy";

    maker.object().destroy();
    step();
    // Drops the B added earlier, while the configured A stays. With B added again the list runs A,
    // B, and B appears once.
    adopted->removeAllListeners();
    adopted->addListener(&l, &Listener::B);
    adopted->invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

    l.object().destroy();  // the listeners' target goes too: the list runs nothing, safely
    step();
    calls.clear();
    adopted->invoke();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, TypedEventCarriesArgumentsAndRemovesByEquality) {
    auto& l = make();
    Event<float, float> look;
    look.add(&l, &Listener::Take);
    look.invoke(-0.5f, 3.0f);
    look.remove(&l, &Listener::Take);
    // Would add "1,1" to the calls if the removal had not matched the binding by target and
    // member.
    look.invoke(1.0f, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"0,3"}));
    EXPECT_EQ(look.listenerCount(), 0u);
}

TEST_F(EventTest, SubscriptionEndsWithItsHolderAndMovesWithoutEnding) {
    auto& l = make();
    // Declared before the subscriptions, so it still exists when they end.
    Event<float, float> event;
    {
        Subscription outer;
        {
            Subscription inner = event.subscribe(&l, &Listener::Take);
            EXPECT_TRUE(inner.active());
            // The binding passes to outer, which leaves inner with nothing to end when its block
            // closes. The listener goes when outer's block closes.
            outer = std::move(inner);
            EXPECT_FALSE(inner.active());
        }
        event.invoke(1.0f, 2.0f);
        EXPECT_EQ(calls, (std::vector<std::string>{"1,2"})) << "a moved-from subscription does not end the binding";
    }
    EXPECT_EQ(event.listenerCount(), 0u);
    event.invoke(3.0f, 4.0f);
    EXPECT_EQ(calls.size(), 1u);

    // Ending early, then again at destruction, removes once: a second listener
    // equal to the first stays.
    Subscription sub = event.subscribe(&l, &Listener::Take);
    event.add(&l, &Listener::Take);
    // Two equal bindings exist here, and ending the subscription takes away one of them.
    sub.reset();
    EXPECT_EQ(event.listenerCount(), 1u);
}

}  // namespace
}  // namespace eng::test
