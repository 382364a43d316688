#pragma once
// The process-wide event bus. Listeners register a CallBack under an EventDefine; a broadcast
// calls every callback registered under that id in registration order. While an id has
// listeners it is bound to one callback type, and using it with another type is a programming
// error that throws EventCenterError.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "frame/callback.h"
#include "frame/event_define.h"

/// Misuse of the event bus (mismatched callback type, removing from an unknown event, ...). Its
/// what() is the bus's fixed message with the event's and the callback types' names filled in.
class EventCenterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The event bus. All functions are static and run on the main thread only.
class EventCenter {
public:
    /// Appends `callBack` to the list of `eventType` (the same callback added twice is called
    /// twice). Adding the null callback registers the id without a callback. Throws
    /// EventCenterError if the id holds callbacks of another type.
    template <class... Args>
    static void AddListener(EventDefine eventType, CallBack<Args...> callBack);

    /// Removes the last registration equal to `callBack` (same target and function); nothing is
    /// removed if none is equal. When the list becomes empty the id is forgotten. Throws
    /// EventCenterError if the id is unknown, holds no callback, or holds another type.
    template <class... Args>
    static void RemoveListener(EventDefine eventType, CallBack<Args...> callBack);

    /// Calls every callback of `eventType` in registration order with `args`. The list is the
    /// one read at the start: changes made by the callbacks count from the next broadcast. An id
    /// nobody listens to does nothing. Throws EventCenterError if the id holds no callback or
    /// callbacks of another type than CallBack<Args...>. An exception thrown by a callback
    /// propagates and the callbacks after it are not called.
    template <class... Args>
    static void Broadcast(EventDefine eventType, Args... args);

    /// Whether `eventType` is registered: it holds callbacks, or was added with the null one
    /// only. An id whose last callback was removed is not.
    static bool IsRegistered(EventDefine eventType);
    /// Forgets every registration (a new module life; the table otherwise lives for the whole
    /// process).
    static void Clear();

private:
    /// The callback list of one id with its callback type. `entries` points at an immutable
    /// `const std::vector<CallBack<Args...>>`; null is the empty value (an id registered with
    /// the null callback only).
    struct Listeners {
        const std::type_info* type = nullptr;
        std::string (*typeName)() = nullptr;
        std::shared_ptr<const void> entries;
    };

    /// The callback type of an add or remove request, for the checks.
    struct Request {
        const std::type_info& type;
        std::string (*typeName)();
    };

    template <class... Args>
    static Request RequestOf() {
        return {typeid(CallBack<Args...>), &CallBack<Args...>::TypeName};
    }

    template <class... Args>
    static std::shared_ptr<const std::vector<CallBack<Args...>>> EntriesOf(const Listeners& l) {
        return std::static_pointer_cast<const std::vector<CallBack<Args...>>>(l.entries);
    }

    /// Registers the id if it is new; throws if it holds callbacks of another type.
    static void OnListenerAdding(EventDefine eventType, const Request& callBack);
    /// Throws if the id is unknown, holds no callback, or holds another type.
    static void OnListenerRemoving(EventDefine eventType, const Request& callBack);
    /// Forgets the id when its list is now empty.
    static void OnListenerRemoved(EventDefine eventType);
    [[noreturn]] static void ThrowBroadcastMismatch(EventDefine eventType);

    /// Every registration of the process, by event id.
    static std::map<EventDefine, Listeners> m_EventTable;
};

template <class... Args>
void EventCenter::AddListener(EventDefine eventType, CallBack<Args...> callBack) {
    OnListenerAdding(eventType, RequestOf<Args...>());
    if (callBack.IsNull()) return;  // a null callback adds no entry
    Listeners& slot = m_EventTable[eventType];
    auto entries = std::make_shared<std::vector<CallBack<Args...>>>();
    if (slot.entries) *entries = *EntriesOf<Args...>(slot);
    entries->push_back(callBack);
    slot = {&typeid(CallBack<Args...>), &CallBack<Args...>::TypeName, std::move(entries)};
}

template <class... Args>
void EventCenter::RemoveListener(EventDefine eventType, CallBack<Args...> callBack) {
    OnListenerRemoving(eventType, RequestOf<Args...>());
    Listeners& slot = m_EventTable[eventType];
    const auto old = EntriesOf<Args...>(slot);
    // The last equal entry goes, so that add A, B, A then remove A leaves A, B.
    for (auto it = old->rbegin(); !callBack.IsNull() && it != old->rend(); ++it) {
        if (!(*it == callBack)) continue;
        auto entries = std::make_shared<std::vector<CallBack<Args...>>>(*old);
        entries->erase(entries->begin() + (old->rend() - it - 1));
        if (entries->empty()) {
            slot = {};
        } else {
            slot.entries = std::move(entries);
        }
        break;
    }
    OnListenerRemoved(eventType);
}

template <class... Args>
void EventCenter::Broadcast(EventDefine eventType, Args... args) {
    auto found = m_EventTable.find(eventType);
    if (found == m_EventTable.end()) return;
    if (!found->second.entries || *found->second.type != typeid(CallBack<Args...>))
        ThrowBroadcastMismatch(eventType);
    // Holding the list keeps it alive and unchanged whatever the callbacks do to the table.
    const auto entries = EntriesOf<Args...>(found->second);
    for (const CallBack<Args...>& callBack : *entries) callBack(args...);
}
