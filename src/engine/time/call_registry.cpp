/*
 * Stores callable entries by component type and then by name; CallTable::add fills the table and
 * CallRegistry::find reads it without creating entries.
 */
#include "engine/time/call_registry.h"

#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/core/component.h"

namespace engine {
namespace {

using NameTable = std::map<std::string, CallEntry, std::less<>>;

std::unordered_map<std::type_index, NameTable>& tables() {
    static std::unordered_map<std::type_index, NameTable> t;
    return t;
}

}  // namespace

void CallTable::add(std::string name, CallEntry entry) { tables()[type_][std::move(name)] = std::move(entry); }

const CallEntry* CallRegistry::find(const Component& c, std::string_view name) {
    auto& all = tables();
    // Looks up the exact dynamic type; names registered only for a base class are not searched.
    auto t = all.find(std::type_index(typeid(c)));
    if (t == all.end()) return nullptr;
    auto e = t->second.find(name);
    return e == t->second.end() ? nullptr : &e->second;
}

}  // namespace engine
