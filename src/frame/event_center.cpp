/*
 * Holds the process's one listener table and the checks, independent of callback type, that the
 * header's templates run around each change to it. Adding checks first and then appends; removing
 * checks first, takes out an entry and finally drops an id left empty. A failed check throws
 * before any callback list changes.
 */
#include "frame/event_center.h"

std::map<EventDefine, EventCenter::Listeners> EventCenter::m_EventTable;

bool EventCenter::IsRegistered(EventDefine eventType) {
    return m_EventTable.contains(eventType);
}

void EventCenter::Clear() {
    m_EventTable.clear();
}

void EventCenter::OnListenerAdding(EventDefine eventType, const Request& callBack) {
    const Listeners& stored = m_EventTable[eventType];  // a new id starts with the empty value
    // An id added with only the null callback has no entries, so a callback of any type may still
    // claim it.
    if (stored.entries && *stored.type != callBack.type) {
        throw EventCenterError("尝试为事件" + EventDefineName(eventType) +
                               "添加不同类型的委托，当前事件所对应的委托是" + stored.typeName() +
                               "，要添加的委托类型为" + callBack.typeName());
    }
}

void EventCenter::OnListenerRemoving(EventDefine eventType, const Request& callBack) {
    auto found = m_EventTable.find(eventType);
    if (found == m_EventTable.end())
        throw EventCenterError("移除监听错误：没有事件码" + EventDefineName(eventType));
    const Listeners& stored = found->second;
    if (!stored.entries)
        throw EventCenterError("移除监听错误：事件" + EventDefineName(eventType) +
                               "没有对应的委托");
    // RemoveListener casts the untyped list straight after this check, so a mismatch has to throw
    // here.
    if (*stored.type != callBack.type) {
        throw EventCenterError("移除监听错误：尝试为事件" + EventDefineName(eventType) +
                               "移除不同类型的委托，当前委托类型为" + stored.typeName() +
                               "，要移除的委托类型为" + callBack.typeName());
    }
}

void EventCenter::OnListenerRemoved(EventDefine eventType) {
    auto found = m_EventTable.find(eventType);
    if (found != m_EventTable.end() && !found->second.entries) m_EventTable.erase(found);
}

void EventCenter::ThrowBroadcastMismatch(EventDefine eventType) {
    throw EventCenterError("广播事件错误：事件" + EventDefineName(eventType) +
                           "对应委托具有不同的类型");
}
