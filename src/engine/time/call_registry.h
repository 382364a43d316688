#pragma once
// Methods and routines that are invoked by their name as text, registered per component type.
// A component type opts in with a static function:
//
//   static void registerCalls(engine::CallTable& t) {
//       t.method("getLife", &Bird_Bird::getLife);
//       t.method("ReceiveGameConfigMessage", &VantaOrMove::ReceiveGameConfigMessage);  // one text arg
//       t.routine("GameEnd", &Bird_PipeUpOrDown::GameEnd);
//   }

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/time/routine.h"

namespace engine {

class Component;

/// One registered name of one component type.
struct CallEntry {
    std::function<void(Component&, std::string_view)> method;   // set for methods
    std::function<Routine(Component&, std::string_view)> routine;  // set for routines
};

/// The registration interface handed to a type's `registerCalls`.
class CallTable {
public:
    explicit CallTable(std::type_index type) : type_(type) {}

    template <class C> void method(std::string name, void (C::*fn)()) {
        add(std::move(name), {[fn](Component& c, std::string_view) { (static_cast<C&>(c).*fn)(); }, {}});
    }
    template <class C> void method(std::string name, void (C::*fn)(std::string_view)) {
        add(std::move(name), {[fn](Component& c, std::string_view a) { (static_cast<C&>(c).*fn)(a); }, {}});
    }
    template <class C> void method(std::string name, void (C::*fn)(const std::string&)) {
        add(std::move(name),
            {[fn](Component& c, std::string_view a) { (static_cast<C&>(c).*fn)(std::string(a)); }, {}});
    }
    template <class C> void routine(std::string name, Routine (C::*fn)()) {
        add(std::move(name), {{}, [fn](Component& c, std::string_view) { return (static_cast<C&>(c).*fn)(); }});
    }

private:
    void add(std::string name, CallEntry entry);
    std::type_index type_;
};

/// Process-wide table of names per component type (filled once per type, read-only after).
class CallRegistry {
public:
    /// The entry for `name` on the dynamic type of `c`, or null.
    static const CallEntry* find(const Component& c, std::string_view name);
};

/// Runs T::registerCalls once per process, when T first gets added to an object.
template <class T>
void registerCallsOnce() {
    if constexpr (requires(CallTable& t) { T::registerCalls(t); }) {
        static const bool done = [] {
            CallTable table{std::type_index(typeid(T))};
            T::registerCalls(table);
            return true;
        }();
        (void)done;
    }
}

}  // namespace engine
