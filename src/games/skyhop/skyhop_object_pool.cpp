/*
 * Stocks lists of inactive copies and hands out the first free one from the list asked for.
 * Nothing is marked as taken on the way out: a copy counts as in use only once the caller
 * activates it, so two requests without an activation between them return the same object.
 * Deactivating a copy gives it back. When a list has no free copy, a new one is made and kept, so
 * lists grow to the peak demand and never shrink.
 */
#include "games/skyhop/skyhop_object_pool.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/random.h"
#include "games/skyhop/skyhop_manager_vars.h"

namespace {

engine::GameObject* firstFree(const std::vector<engine::Ref<engine::GameObject>>& list) {
    for (const auto& entry : list)
        if (engine::GameObject* o = entry.get(); o && !o->activeInHierarchy()) return o;
    return nullptr;
}

}  // namespace

void Skyhop_ObjectPool::awake() {
    SceneSingleton<Skyhop_ObjectPool>::awake();
}

void Skyhop_ObjectPool::start() {
    // Stocking waits for start because Init reads Skyhop_ManagerVars, which registers itself in
    // its own awake.
    Init();
}

void Skyhop_ObjectPool::Init() {
    Skyhop_ManagerVars* vars = Skyhop_ManagerVars::Instance().get();
    if (!vars || InitSpawnCount <= 0) return;
    const int n = InitSpawnCount;
    // With InitSpawnCount 5, a NormalSpawnCount of 0 gives 5 plain platforms and one of 40 gives
    // 40.
    const int normal = std::max(n, static_cast<int>(NormalSpawnCount));
    // Each list takes its whole stock in one allocation instead of growing through it.
    const auto stock = static_cast<size_t>(n);
    normalPlatformList.reserve(normalPlatformList.size() + static_cast<size_t>(normal));
    commonPlatformList.reserve(commonPlatformList.size() + stock * vars->commonPlatformGrop.size());
    grassPlatformList.reserve(grassPlatformList.size() + stock * vars->grassPlatformGrop.size());
    winterPlatformList.reserve(winterPlatformList.size() + stock * vars->winterPlatformGrop.size());
    for (List* list : {&spikePlatformLeft, &spikePlatformRight, &deathEffectList, &diamontList})
        list->reserve(list->size() + stock);
    for (int i = 0; i < normal; ++i) InstantiateObj(vars->normalPlatformPre, normalPlatformList);
    // Templates alternate in the list: A, B, C, A, B, C for three of them. As firstFree scans from
    // the front, stocking all of A first would hand out every A before the first B.
    for (int i = 0; i < n; ++i)
        for (const auto& pre : vars->commonPlatformGrop) InstantiateObj(pre, commonPlatformList);
    for (int i = 0; i < n; ++i)
        for (const auto& pre : vars->grassPlatformGrop) InstantiateObj(pre, grassPlatformList);
    for (int i = 0; i < n; ++i)
        for (const auto& pre : vars->winterPlatformGrop) InstantiateObj(pre, winterPlatformList);
    for (int i = 0; i < n; ++i) InstantiateObj(vars->SpikePlatFormLeft, spikePlatformLeft);
    for (int i = 0; i < n; ++i) InstantiateObj(vars->SpikePlatFormRight, spikePlatformRight);
    for (int i = 0; i < n; ++i) InstantiateObj(vars->DeathEffectPre, deathEffectList);
    for (int i = 0; i < n; ++i) InstantiateObj(vars->DiamondPre, diamontList);
}

engine::GameObject* Skyhop_ObjectPool::InstantiateObj(const engine::Ref<engine::GameObject>& pre,
                                                      List& list) {
    const engine::GameObject* source = pre.get();
    if (!source) return nullptr;
    engine::GameObject* copy = engine::Engine::current().instantiate(*source, &gameObject());
    // Inactive means free: left active, the new copy would count as taken though nobody has placed
    // it.
    copy->setActive(false);
    list.emplace_back(copy);
    return copy;
}

engine::GameObject* Skyhop_ObjectPool::take(List& list,
                                            const engine::Ref<engine::GameObject>& pre) {
    if (engine::GameObject* free = firstFree(list)) return free;
    return InstantiateObj(pre, list);
}

// Chance plays a part only when a copy has to be made; free copies go out in list order, whichever
// template they came from.
engine::GameObject* Skyhop_ObjectPool::takeFromGroup(
    List& list, const std::vector<engine::Ref<engine::GameObject>>& group) {
    if (engine::GameObject* free = firstFree(list)) return free;
    // An empty group leaves no index to draw. Below, the upper bound is exclusive, so three
    // templates give 0 to 2.
    if (group.empty()) return nullptr;
    const auto r = static_cast<size_t>(engine::random().range(0, static_cast<int>(group.size())));
    return InstantiateObj(group[r], list);
}

namespace {

// A pool in a scene without shared variables still hands out what it already holds.
template <class Field>
const Field& fieldOfVars(Field Skyhop_ManagerVarsData::*field) {
    // The result is a reference, so the fallback must outlive the call. It is an empty reference
    // or an empty group, with which take and takeFromGroup return null once no free copy is left.
    static const Field none{};
    const Skyhop_ManagerVars* vars = Skyhop_ManagerVars::Instance().get();
    return vars ? vars->*field : none;
}

}  // namespace

engine::GameObject* Skyhop_ObjectPool::GetNormalPlatform() {
    return take(normalPlatformList, fieldOfVars(&Skyhop_ManagerVars::normalPlatformPre));
}
engine::GameObject* Skyhop_ObjectPool::GetCommonPlatform() {
    return takeFromGroup(commonPlatformList, fieldOfVars(&Skyhop_ManagerVars::commonPlatformGrop));
}
engine::GameObject* Skyhop_ObjectPool::GetGrassPlatform() {
    return takeFromGroup(grassPlatformList, fieldOfVars(&Skyhop_ManagerVars::grassPlatformGrop));
}
engine::GameObject* Skyhop_ObjectPool::GetWinterPlatform() {
    return takeFromGroup(winterPlatformList, fieldOfVars(&Skyhop_ManagerVars::winterPlatformGrop));
}
engine::GameObject* Skyhop_ObjectPool::GetLeftSpikePlatform() {
    return take(spikePlatformLeft, fieldOfVars(&Skyhop_ManagerVars::SpikePlatFormLeft));
}
engine::GameObject* Skyhop_ObjectPool::GetRightSpikePlatform() {
    return take(spikePlatformRight, fieldOfVars(&Skyhop_ManagerVars::SpikePlatFormRight));
}
engine::GameObject* Skyhop_ObjectPool::GetDeathEffectPre() {
    return take(deathEffectList, fieldOfVars(&Skyhop_ManagerVars::DeathEffectPre));
}
engine::GameObject* Skyhop_ObjectPool::GetDiamondPre() {
    return take(diamontList, fieldOfVars(&Skyhop_ManagerVars::DiamondPre));
}

// Values fill Counts by position, so their order must follow the struct's fields; all are size_t,
// and a swapped pair would still compile.
Skyhop_ObjectPool::Counts Skyhop_ObjectPool::counts() const {
    return {normalPlatformList.size(), commonPlatformList.size(), grassPlatformList.size(),
            winterPlatformList.size(), spikePlatformLeft.size(),  spikePlatformRight.size(),
            deathEffectList.size(),    diamontList.size()};
}
