/*
 * Checks a process-wide table that maps an event code to a list of typed callbacks, through its
 * static add, remove and broadcast calls. Listeners write their names into a journal as they are
 * called, so comparing the journal shows who ran and in which order, while errorOf captures the
 * message of a refused call. An event is either unknown, registered without a callback, or bound
 * to one callback type, and the outcome of a call depends on which of these holds.
 */
#include "frame/event_center.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A listener that writes what it received into a shared journal.
struct Listener {
    std::string name;
    std::vector<std::string>* journal;

    void Call() { journal->push_back(name); }
    void Other() { journal->push_back(name + ".Other"); }
    void Int(int v) { journal->push_back(name + ":" + std::to_string(v)); }
    void Text(const std::string& s) { journal->push_back(name + ":" + s); }
    void Five(int a, float b, std::string c, bool d, char e) {
        journal->push_back(name + ":" + std::to_string(a) + "," + std::to_string(b) + "," + c +
                           "," + (d ? "true" : "false") + "," + e);
    }
    void Const() const { journal->push_back(name + ".Const"); }
};

// A listener that runs arbitrary code when called (for changes made during a broadcast).
struct Hook {
    // Set after the Hook exists, since a body may need the Hook's own address to unregister it.
    std::function<void()> body;
    void Run() { body(); }
};

class EventCenterTest : public ::testing::Test {
protected:
    // Entries left by an earlier test would change the results here, and entries left by this one
    // would point at listeners that die with the fixture.
    void SetUp() override { EventCenter::Clear(); }
    void TearDown() override { EventCenter::Clear(); }

    // The message of the EventCenterError that `action` throws (empty if none).
    static std::string errorOf(const std::function<void()>& action) {
        // Catches only the event centre's own error; another type of exception passes through and
        // fails the test.
        try {
            action();
        } catch (const EventCenterError& e) {
            return e.what();
        }
        return {};
    }

    std::vector<std::string> journal;
    Listener a{"A", &journal};
    Listener b{"B", &journal};
    static constexpr EventDefine kEvent = EventDefine::Show_Skyhop_AddScore;
};

TEST(CallBackTest, EqualityIsSameTargetAndSameFunction) {
    std::vector<std::string> journal;
    Listener a{"A", &journal};
    Listener b{"B", &journal};
    // The two sides are built separately, as in a RemoveListener call, which is handed a new
    // callback and has to find the stored one by value.
    EXPECT_EQ(CallBack<>(&a, &Listener::Call), CallBack<>(&a, &Listener::Call));
    EXPECT_NE(CallBack<>(&a, &Listener::Call), CallBack<>(&b, &Listener::Call));
    EXPECT_NE(CallBack<>(&a, &Listener::Call), CallBack<>(&a, &Listener::Other));
    EXPECT_NE(CallBack<>(&a, &Listener::Call), CallBack<>());
    EXPECT_EQ(CallBack<>(), CallBack<>());
    EXPECT_TRUE(CallBack<>(static_cast<Listener*>(nullptr), &Listener::Call).IsNull());

    CallBack<int>(&b, &Listener::Int)(7);
    CallBack<>(&a, &Listener::Const)();
    CallBack<>()();  // the null callback does nothing
    EXPECT_EQ(journal, (std::vector<std::string>{"B:7", "A.Const"}));
}

TEST(CallBackTest, TypeNamesAreReadable) {
    // These names appear in the messages for mismatched types, so later tests depend on this exact
    // spelling, with no space after the comma.
    EXPECT_EQ(CallBack<>::TypeName(), "CallBack");
    EXPECT_EQ(CallBack<int>::TypeName(), "CallBack<int>");
    EXPECT_EQ((CallBack<std::string, float>::TypeName()), "CallBack<std::string,float>");
    EXPECT_EQ((CallBack<int, float, std::string, bool, char>::TypeName()),
              "CallBack<int,float,std::string,bool,char>");
    EXPECT_EQ(CallBack<Listener*>::TypeName(), "CallBack<(anonymous namespace)::Listener*>");
}

// With no entry for the event there is no type to compare, so the call without arguments and the
// call with an int both pass.
TEST_F(EventCenterTest, BroadcastWithoutListenersDoesNothing) {
    EXPECT_NO_THROW(EventCenter::Broadcast(kEvent));
    EXPECT_NO_THROW(EventCenter::Broadcast<int>(kEvent, 1));
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventCenterTest, CallsInRegistrationOrderAndRemovesTheLastEqualEntry) {
    EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Call));
    EventCenter::AddListener(kEvent, CallBack<>(&b, &Listener::Call));
    EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Call));
    EventCenter::Broadcast(kEvent);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "A"}));

    journal.clear();
    // The last match goes: A, B, A becomes A, B. Dropping the first match would leave B, A
    // instead.
    EventCenter::RemoveListener(kEvent, CallBack<>(&a, &Listener::Call));  // built anew
    EventCenter::Broadcast(kEvent);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventCenterTest, RemovingWhatWasNeverAddedChangesNothing) {
    EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Call));
    // Another target, another function and the null callback each match no entry. The event is
    // known and the types agree, so this is no error, unlike removal from an unknown event.
    EXPECT_NO_THROW(EventCenter::RemoveListener(kEvent, CallBack<>(&b, &Listener::Call)));
    EXPECT_NO_THROW(EventCenter::RemoveListener(kEvent, CallBack<>(&a, &Listener::Other)));
    EXPECT_NO_THROW(EventCenter::RemoveListener(kEvent, CallBack<>()));
    EventCenter::Broadcast(kEvent);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
}

TEST_F(EventCenterTest, RemovingTheLastCallbackForgetsTheEvent) {
    EXPECT_FALSE(EventCenter::IsRegistered(kEvent));
    EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Call));
    EventCenter::AddListener(kEvent, CallBack<>(&b, &Listener::Call));
    EventCenter::RemoveListener(kEvent, CallBack<>(&b, &Listener::Call));
    EXPECT_TRUE(EventCenter::IsRegistered(kEvent)) << "one callback is left";
    EventCenter::RemoveListener(kEvent, CallBack<>(&a, &Listener::Call));
    EXPECT_FALSE(EventCenter::IsRegistered(kEvent));
    EXPECT_NO_THROW(EventCenter::Broadcast(kEvent));
    EXPECT_TRUE(journal.empty());
    // The same removal that succeeded above now fails, because the event went with its last
    // callback.
    EXPECT_EQ(
        errorOf([&] { EventCenter::RemoveListener(kEvent, CallBack<>(&a, &Listener::Call)); }),
        "移除监听错误：没有事件码Show_Skyhop_AddScore");
    // Forgotten means free: another callback type may take the event now.
    EventCenter::AddListener(kEvent, CallBack<int>(&a, &Listener::Int));
    EventCenter::Broadcast(kEvent, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:3"}));
}

TEST_F(EventCenterTest, RemovingFromAnUnknownEventFails) {
    EventCenter::AddListener(EventDefine::Show_Skyhop_DecidePath, CallBack<>(&a, &Listener::Call));
    EXPECT_EQ(errorOf([&] {
                  EventCenter::RemoveListener(EventDefine::Show_Skyhop_PlayerMove,
                                              CallBack<>(&a, &Listener::Call));
              }),
              "移除监听错误：没有事件码Show_Skyhop_PlayerMove");
}

TEST_F(EventCenterTest, AddingAnotherTypeFailsAndKeepsTheList) {
    EventCenter::AddListener(EventDefine::Show_Skyhop_DecidePath, CallBack<>(&a, &Listener::Call));
    EXPECT_EQ(errorOf([&] {
                  EventCenter::AddListener(EventDefine::Show_Skyhop_DecidePath,
                                           CallBack<int>(&b, &Listener::Int));
              }),
              "尝试为事件Show_Skyhop_DecidePath添加不同类型的委托，当前事件所对应的委托是CallBack，"
              "要添加的委托类型为CallBack<int>");
    // The refused add must leave the list as it was: A is still called and B is not.
    EventCenter::Broadcast(EventDefine::Show_Skyhop_DecidePath);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
}

TEST_F(EventCenterTest, ArgumentTypesAreBoundToo) {
    EventCenter::AddListener(kEvent, CallBack<int>(&a, &Listener::Int));
    EXPECT_EQ(
        errorOf(
            [&] { EventCenter::AddListener(kEvent, CallBack<std::string>(&a, &Listener::Text)); }),
        "尝试为事件Show_Skyhop_AddScore添加不同类型的委托，当前事件所对应的委托是CallBack<int>，"
        "要添加的委托类型为CallBack<std::string>");
    EXPECT_EQ(errorOf([&] { EventCenter::Broadcast<std::string>(kEvent, "x"); }),
              "广播事件错误：事件Show_Skyhop_AddScore对应委托具有不同的类型");
    // Argument types must match the bound ones exactly: 2.5 is refused rather than converted to 2,
    // while the literal 4 below is an int and gets through.
    EXPECT_EQ(errorOf([&] { EventCenter::Broadcast(kEvent, 2.5); }),  // a double is not an int
              "广播事件错误：事件Show_Skyhop_AddScore对应委托具有不同的类型");
    EventCenter::Broadcast(kEvent, 4);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:4"}));
}

TEST_F(EventCenterTest, RemovingAnotherTypeFails) {
    EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Call));
    // A callback of the wrong type is an error, not a removal that quietly matches nothing, and
    // the stored list stays intact.
    EXPECT_EQ(
        errorOf([&] { EventCenter::RemoveListener(kEvent, CallBack<int>(&a, &Listener::Int)); }),
        "移除监听错误：尝试为事件Show_Skyhop_AddScore移除不同类型的委托，当前委托类型为CallBack，"
        "要移除的委托类型为CallBack<int>");
    EventCenter::Broadcast(kEvent);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
}

TEST_F(EventCenterTest, BroadcastOfAnotherTypeFailsAndCallsNobody) {
    EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Call));
    // The type check comes before the first call, so a refused broadcast reaches nobody.
    EXPECT_EQ(errorOf([&] { EventCenter::Broadcast<int>(kEvent, 1); }),
              "广播事件错误：事件Show_Skyhop_AddScore对应委托具有不同的类型");
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventCenterTest, NullCallbackRegistersTheEventWithoutACallback) {
    // Adding a null callback makes the event known but stores nothing to call. Broadcast then
    // fails, with the wording used for mismatched types, whereas an unknown event is passed over
    // silently; removal fails with a message of its own.
    EventCenter::AddListener(kEvent, CallBack<>());
    EXPECT_TRUE(EventCenter::IsRegistered(kEvent));
    EXPECT_EQ(errorOf([&] { EventCenter::Broadcast(kEvent); }),
              "广播事件错误：事件Show_Skyhop_AddScore对应委托具有不同的类型");
    EXPECT_EQ(
        errorOf([&] { EventCenter::RemoveListener(kEvent, CallBack<>(&a, &Listener::Call)); }),
        "移除监听错误：事件Show_Skyhop_AddScore没有对应的委托");
    // The empty value binds no type: the first real callback decides it.
    EventCenter::AddListener(kEvent, CallBack<int>(&a, &Listener::Int));
    EventCenter::Broadcast(kEvent, 9);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:9"}));
}

TEST_F(EventCenterTest, NullCallbackAddsNoEntryToAList) {
    EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Call));
    EventCenter::AddListener(kEvent, CallBack<>());
    EventCenter::Broadcast(kEvent);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
    EventCenter::RemoveListener(kEvent, CallBack<>(&a, &Listener::Call));
    // Removing a null callback is harmless while a list exists, but here the last callback has
    // gone and the event with it, so even this call fails.
    EXPECT_NE(errorOf([&] { EventCenter::RemoveListener(kEvent, CallBack<>()); }), "");
}

TEST_F(EventCenterTest, MessagesNameTheEvent) {
    struct Case {
        EventDefine event;
        int32_t value;
        std::string name;
    };
    // The numeric values are checked as well as the names, so reordering the enumerators shows up
    // here.
    for (const auto& c :
         {Case{EventDefine::Show_Skyhop_DecidePath, 0, "Show_Skyhop_DecidePath"},
          Case{EventDefine::Show_Skyhop_AddScore, 1, "Show_Skyhop_AddScore"},
          Case{EventDefine::Show_Skyhop_PlayerMove, 2, "Show_Skyhop_PlayerMove"},
          Case{EventDefine::Show_Skyhop_AddDiamond, 3, "Show_Skyhop_AddDiamond"},
          Case{EventDefine::Show_Skyhop_UpdetaDiamond, 4, "Show_Skyhop_UpdetaDiamond"}}) {
        EXPECT_EQ(static_cast<int32_t>(c.event), c.value);
        // A null callback is enough to provoke the message, since the event itself is not
        // registered.
        EXPECT_EQ(errorOf([&] { EventCenter::RemoveListener(c.event, CallBack<>()); }),
                  "移除监听错误：没有事件码" + c.name);
    }
    EXPECT_EQ(EventDefineName(static_cast<EventDefine>(17)), "17");
}

TEST_F(EventCenterTest, EventsAreIndependent) {
    EventCenter::AddListener(EventDefine::Show_Skyhop_AddScore, CallBack<>(&a, &Listener::Call));
    // The two events hold different callback types at once, so a type is bound per event. The
    // journal follows the order of the broadcasts, not of the registrations.
    EventCenter::AddListener(EventDefine::Show_Skyhop_AddDiamond,
                             CallBack<int>(&b, &Listener::Int));
    EventCenter::Broadcast(EventDefine::Show_Skyhop_AddDiamond, 2);
    EventCenter::Broadcast(EventDefine::Show_Skyhop_AddScore);
    EXPECT_EQ(journal, (std::vector<std::string>{"B:2", "A"}));
}

// A scene reload: the old scene's listener unregisters after the new one registered; removal by
// target leaves the new one in place.
TEST_F(EventCenterTest, RemovalMatchesByTarget) {
    Listener oldOne{"old", &journal};
    Listener newOne{"new", &journal};
    EventCenter::AddListener(kEvent, CallBack<>(&oldOne, &Listener::Call));
    EventCenter::AddListener(kEvent, CallBack<>(&newOne, &Listener::Call));
    // Both entries share the function Call. Matching by function alone from the end of the list
    // would remove newOne and leave oldOne.
    EventCenter::RemoveListener(kEvent, CallBack<>(&oldOne, &Listener::Call));
    EventCenter::Broadcast(kEvent);
    EXPECT_EQ(journal, (std::vector<std::string>{"new"}));
}

TEST_F(EventCenterTest, ChangesDuringABroadcastCountFromTheNextOne) {
    Hook hook;
    // The broadcast works through the list as it was when it began. The hook removes B, which
    // still runs, and adds A.Other, which has to wait. Afterwards the list holds A and A.Other,
    // and that is what the second broadcast writes.
    hook.body = [&] {
        journal.push_back("hook");
        EventCenter::RemoveListener(kEvent, CallBack<>(&hook, &Hook::Run));
        EventCenter::RemoveListener(kEvent, CallBack<>(&b, &Listener::Call));
        EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Other));
    };
    EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Call));
    EventCenter::AddListener(kEvent, CallBack<>(&hook, &Hook::Run));
    EventCenter::AddListener(kEvent, CallBack<>(&b, &Listener::Call));
    EventCenter::Broadcast(kEvent);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "hook", "B"}));
    journal.clear();
    EventCenter::Broadcast(kEvent);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "A.Other"}));
}

TEST_F(EventCenterTest, ResetDuringABroadcastFinishesTheListThatWasRead) {
    Hook hook;
    // Clearing the table does not cut the running broadcast short, so A, which follows the hook,
    // is still called. The second broadcast finds no event and does nothing.
    hook.body = [&] { EventCenter::Clear(); };
    EventCenter::AddListener(kEvent, CallBack<>(&hook, &Hook::Run));
    EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Call));
    EventCenter::Broadcast(kEvent);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
    journal.clear();
    EventCenter::Broadcast(kEvent);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventCenterTest, AThrowingCallbackStopsTheBroadcast) {
    Hook hook;
    hook.body = [] { throw std::runtime_error("boom"); };
    EventCenter::AddListener(kEvent, CallBack<>(&a, &Listener::Call));
    EventCenter::AddListener(kEvent, CallBack<>(&hook, &Hook::Run));
    EventCenter::AddListener(kEvent, CallBack<>(&b, &Listener::Call));
    // The callback's own exception reaches the caller with its type unchanged. A ran before it,
    // and B, next in line, is not reached.
    EXPECT_THROW(EventCenter::Broadcast(kEvent), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
}

TEST_F(EventCenterTest, EveryArgumentReachesEveryListener) {
    using Five = CallBack<int, float, std::string, bool, char>;
    EventCenter::AddListener(kEvent, Five(&a, &Listener::Five));
    EventCenter::AddListener(kEvent, Five(&b, &Listener::Five));
    // The types are spelled out because a string literal is not deduced as std::string, which the
    // bound callback type requires. The 0.5f shows up as 0.500000, since std::to_string prints six
    // decimals.
    EventCenter::Broadcast<int, float, std::string, bool, char>(kEvent, 1, 0.5f, "s", true, 'z');
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A:1,0.500000,s,true,z", "B:1,0.500000,s,true,z"}));

    journal.clear();
    EventCenter::AddListener(EventDefine::Show_Skyhop_DecidePath,
                             CallBack<std::string>(&a, &Listener::Text));
    EventCenter::Broadcast<std::string>(EventDefine::Show_Skyhop_DecidePath, "hello");
    EXPECT_EQ(journal, (std::vector<std::string>{"A:hello"}));
}

}  // namespace
