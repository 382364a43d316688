// The copy rule, for every component type of the engine, the frame and the games: a copy of a
// template keeps every field of the type's scene data (each level's struct and the enabled
// flag), with handles into the template pointed into the copy and handles outside kept. The
// fields are walked without naming them, so a field added to a scene-data struct is checked with
// no change here; every type the scenes use must be in the table.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/loop_animation.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/background_running.h"
#include "frame/game_end_notice.h"
#include "frame/pano_game_base.h"
#include "frame/pano_main_base.h"
#include "frame/scenes/hud_row_layout.h"
#include "frame/scenes/tip_lift.h"
#include "frame/scenes/view_fit.h"
#include "frame/tip_perfab_manager.h"
#include "frame/vanta_or_move.h"
#include "games/flapwing/flapwing_bird.h"
#include "games/flapwing/flapwing_follow_bird.h"
#include "games/flapwing/flapwing_game_manager.h"
#include "games/flapwing/flapwing_move_trigger.h"
#include "games/flapwing/flapwing_pipe.h"
#include "games/flapwing/flapwing_pipe_up_or_down.h"
#include "games/flapwing/flapwing_resources_manager.h"
#include "games/flapwing/scene/flapwing_ground.h"
#include "games/rotorace/rotorace_bullet_move.h"
#include "games/rotorace/rotorace_coin.h"
#include "games/rotorace/rotorace_drones.h"
#include "games/rotorace/rotorace_enemy.h"
#include "games/rotorace/rotorace_enemy_soldier.h"
#include "games/rotorace/rotorace_event_script.h"
#include "games/rotorace/rotorace_gun.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_normal_boss.h"
#include "games/rotorace/rotorace_player_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"
#include "games/rotorace/rotorace_stuff_on_the_road.h"
#include "games/rotorace/rotorace_ui_manager.h"
#include "games/rotorace/scene/rotorace_burst_start.h"
#include "games/rotorace/scene/rotorace_notice.h"
#include "games/rotorace/scene/rotorace_rearm.h"
#include "games/rotorace/scene/rotorace_scroll.h"
#include "games/rotorace/scene/rotorace_view_fit.h"
#include "games/skyhop/skyhop_camera_follow.h"
#include "games/skyhop/skyhop_game_manager.h"
#include "games/skyhop/skyhop_layer.h"
#include "games/skyhop/skyhop_manager_vars.h"
#include "games/skyhop/skyhop_object_pool.h"
#include "games/skyhop/skyhop_platform_script.h"
#include "games/skyhop/skyhop_platform_spawner.h"
#include "games/skyhop/skyhop_player_controller.h"
#include "games/skyhop/skyhop_sound_manager.h"
#include "host/game_catalog.h"
#include "host/module.h"
#include "resources/template_library.h"
#include "support/field_walk.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;

// Fills scene data with values that differ from their defaults, copies the object tree that holds
// it, and compares the copy with the original. The type traits choose, at compile time, how plant
// changes a field and how differs judges it. For one component type, checkCopyOf builds the trees,
// plantLevels changes the fields, instantiate makes the copy, and checkLevels compares it; a Trees
// object carries the roots and the planting counters through these steps. Planting has to come
// before copying, since it can also add components inside the template. The table of types drives
// the first test and tells the second which types found in loaded scenes are covered.
template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class E, size_t N> struct IsArray<std::array<E, N>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class E> struct IsOptional<std::optional<E>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class E> struct IsShared<std::shared_ptr<E>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class E> struct IsRef<engine::Ref<E>> : std::true_type {};
// The primary template is left empty, so asking for the type of something that is not a Ref fails
// to compile instead of giving a wrong answer.
template <class T> struct RefTarget {};
template <class E> struct RefTarget<engine::Ref<E>> { using type = E; };
template <class T> struct IsFunction : std::false_type {};
template <class S> struct IsFunction<std::function<S>> : std::true_type {};

/// The trees of one check: the template, an object inside it that handles point at, an object
/// outside it, and the copy.
struct Trees {
    GameObject* source = nullptr;
    // Two levels below source, so that finding its counterpart in the copy takes a path of more
    // than one step.
    GameObject* inside = nullptr;
    GameObject* outside = nullptr;
    GameObject* copy = nullptr;
    // Flipped by each plantRef call. Two handles planted one after the other therefore get one
    // target of each kind, whichever kind comes first.
    bool nextInside = true;  // single handles alternate between inside and outside targets
    // Raised on entry to each plant call, containers and structs included, so two successive calls
    // never see the same number.
    int planted = 0;         // counts the planted values, to make each one differ
};

// The object in the copy at the place `target` has in the source (null when it is not inside).
GameObject* mapped(const Trees& t, const GameObject* target) {
    // Child indexes from the target up to the source root, deepest first. For Source/Inside/Deeper
    // this is {0, 0}: Deeper is child 0 of Inside, which is child 0 of Source. The lookup relies
    // on the copy keeping the order of children.
    std::vector<size_t> path;
    const GameObject* o = target;
    for (; o && o != t.source; o = o->parent()) {
        const GameObject* p = o->parent();
        // A root was reached without meeting the source, so the target belongs to another tree.
        if (!p) return nullptr;
        size_t i = 0;
        while (p->child(i) != o) ++i;
        path.push_back(i);
    }
    // Reached with a null object only when the target itself was null. A target equal to the
    // source passes with an empty path and maps to the root of the copy.
    if (o != t.source) return nullptr;
    GameObject* c = t.copy;
    // The path was gathered from the bottom up, so it is read backwards to walk down from the
    // root.
    for (auto it = path.rbegin(); it != path.rend(); ++it) c = c->child(*it);
    return c;
}

// Any storage that a planted asset handle points at: copies only compare the pointer.
alignas(64) unsigned char fakeAsset[256];

template <class X>
void plant(X& x, Trees& t);

// Points a handle at the inside or the outside object, by turns. A handle to a component needs
// such a component on the target, so one is added when there is none and later handles of the same
// type share it. Inside the template this must happen before the copy is made, or the copy would
// have no counterpart to point at.
template <class E>
void plantRef(engine::Ref<E>& r, Trees& t) {
    GameObject& target = t.nextInside ? *t.inside : *t.outside;
    t.nextInside = !t.nextInside;
    if constexpr (std::is_same_v<E, GameObject>) {
        r = &target;
    } else if constexpr (std::is_same_v<E, engine::Transform>) {
        r = &target.transform();
    } else {
        E* c = target.getComponent<E>();
        if (!c) c = &target.addComponent<E>();
        r = c;
    }
}

// Changes a value from whatever it holds now, so a field the copy leaves at its default shows up
// as a difference. The order of the branches matters: bool comes before the arithmetic types,
// because adding to a true bool would leave it true; Vec3 comes before Vec2, because it also has x
// and y; and ButtonListeners comes before the general walk over aggregates, because its entries
// need chosen flags.
template <class X>
void plant(X& x, Trees& t) {
    ++t.planted;
    if constexpr (std::is_same_v<X, bool>) {
        x = !x;
    } else if constexpr (std::is_enum_v<X>) {
        // The result need not be a named enumerator; the check only asks whether the copy holds
        // the same value.
        x = static_cast<X>(static_cast<std::underlying_type_t<X>>(x) + 1);
    } else if constexpr (std::is_arithmetic_v<X>) {
        // Adds 1 to 5, depending on the counter, so neighbours with equal defaults end up
        // different and a mix-up between them is noticed. A zero Vec3 planted as number 10 gets
        // its parts as numbers 11, 12 and 13 and becomes (2, 3, 4).
        x = static_cast<X>(x + 1 + t.planted % 5);
    } else if constexpr (std::is_same_v<X, std::string>) {
        x += "+planted" + std::to_string(t.planted);
    } else if constexpr (IsRef<X>::value) {
        plantRef(x, t);
    } else if constexpr (IsVector<X>::value) {
        // Two elements: a vector of handles gets one inside the tree and one outside.
        x.emplace_back();
        // Planted before the next emplace_back, which may move the elements and leave a reference
        // to this one dangling.
        plant(x.back(), t);
        x.emplace_back();
        plant(x.back(), t);
    } else if constexpr (IsArray<X>::value) {
        for (auto& e : x) plant(e, t);
    } else if constexpr (IsOptional<X>::value) {
        // Engaged first, so that the check covers both the presence of a value and the value
        // itself.
        x.emplace();
        plant(*x, t);
    } else if constexpr (IsShared<X>::value) {
        using E = typename X::element_type;
        // The aliasing constructor with an empty owner gives a pointer that is not null but owns
        // nothing, so no deleter ever runs on the static buffer. The offset stays below 64, within
        // the 256 bytes, and makes successive handles differ. Nothing may read an asset through
        // this pointer.
        x = X(std::shared_ptr<void>(), reinterpret_cast<E*>(fakeAsset + t.planted % 64));
    } else if constexpr (IsFunction<X>::value) {
        // Accepted only by function types that can be called without arguments and return nothing;
        // a scene-data callback with another signature stops the build here.
        x = [] {};
    } else if constexpr (std::is_same_v<X, engine::detail::ButtonListeners>) {
        // One listener added while setting up (copied) and one at run time (not copied).
        engine::detail::ButtonListener setUp;
        setUp.id = 1;
        setUp.fn = [] {};
        setUp.setUp = true;
        engine::detail::ButtonListener runTime = setUp;
        runTime.id = 2;
        runTime.setUp = false;
        x.entries = {setUp, runTime};
        // The first id after the two listeners above. The copy is expected to keep this 3 although
        // it holds just one of them.
        x.nextId = 3;
    } else if constexpr (requires { x.x; x.y; x.z; }) {  // Vec3
        plant(x.x, t);
        plant(x.y, t);
        plant(x.z, t);
    } else if constexpr (requires { x.x; x.y; }) {  // Vec2
        plant(x.x, t);
        plant(x.y, t);
    } else if constexpr (std::is_aggregate_v<X>) {
        // The walker takes two objects and passes matching fields; planting needs one, so the
        // object is paired with itself and the second field is ignored.
        test_support::forEachFieldPair(x, x, [&](size_t, auto& field, auto&) { plant(field, t); });
    } else {
        // The condition depends on X, so it fails only when this branch is compiled for a real
        // type, not for the template as such.
        static_assert(sizeof(X) == 0, "a scene-data field type this test does not plant yet");
    }
}

// Empty when `copy` is what a copy of `source` must hold, else why not.
template <class X>
std::string differs(const X& copy, const X& source, const Trees& t) {
    if constexpr (std::is_arithmetic_v<X> || std::is_enum_v<X> ||
                  std::is_same_v<X, std::string> || requires { copy.x; copy.y; }) {
        return copy == source ? "" : "value not copied";
    } else if constexpr (IsRef<X>::value) {
        // The source decides which rule applies: an empty handle must stay empty, a target outside
        // the tree must be the same pointer, and a target inside it must be the counterpart found
        // by mapped.
        GameObject* target = source.objectPtr();
        if (!target) return copy.objectPtr() ? "handle set in the copy only" : "";
        GameObject* inCopy = mapped(t, target);
        if (!inCopy) return copy.get() == source.get() ? "" : "handle outside not kept";
        if (copy.objectPtr() != inCopy) return "handle inside not pointed into the copy";
        using E = typename RefTarget<X>::type;
        // Being on the right object is not enough for a component handle; it must also be that
        // object's component of the type. For GameObject and Transform handles the object settles
        // it.
        if constexpr (!std::is_same_v<E, GameObject> && !std::is_same_v<E, engine::Transform>) {
            if (copy.get() != inCopy->getComponent<E>()) return "handle to another component";
        }
        return "";
    } else if constexpr (IsVector<X>::value || IsArray<X>::value) {
        // Compared before the loop, which indexes both containers by the size of the copy.
        if (copy.size() != source.size()) return "elements not copied";
        for (size_t i = 0; i < copy.size(); ++i)
            if (std::string why = differs(copy[i], source[i], t); !why.empty())
                return "element " + std::to_string(i) + ": " + why;
        return "";
    } else if constexpr (IsOptional<X>::value) {
        if (copy.has_value() != source.has_value()) return "optional not copied";
        return copy ? differs(*copy, *source, t) : "";
    } else if constexpr (IsShared<X>::value) {
        // Both must point at the very same asset; an equal clone would fail.
        return copy.get() == source.get() ? "" : "asset handle not copied";
    } else if constexpr (IsFunction<X>::value) {
        // Two std::function objects cannot be compared with each other, so only whether each holds
        // a callable is checked.
        return static_cast<bool>(copy) == static_cast<bool>(source) ? "" : "function not copied";
    } else if constexpr (std::is_same_v<X, engine::detail::ButtonListeners>) {
        // With the two planted listeners this counts 1, so a copy with both of them, or with none,
        // fails.
        size_t setUp = 0;
        for (const auto& l : source.entries) setUp += l.setUp ? 1 : 0;
        if (copy.entries.size() != setUp) return "not exactly the set-up listeners";
        return copy.nextId == source.nextId ? "" : "listener ids not copied";
    } else {
        std::string why;
        // The walker is given non-const references, hence the casts; the callback only reads the
        // fields.
        test_support::forEachFieldPair(const_cast<X&>(copy), const_cast<X&>(source),
                                       [&](size_t i, auto& c, auto& s) {
                                           // The walk goes on after a mismatch, so later fields
                                           // are skipped to keep the first reason. Nested calls
                                           // put their place in front, as in "field 2: element 1:
                                           // value not copied".
                                           if (!why.empty()) return;
                                           why = differs(c, s, t);
                                           if (!why.empty())
                                               why = "field " + std::to_string(i) + ": " + why;
                                       });
        return why;
    }
}

// Plants every field of T's scene-data levels (from T's own down to the first), or checks them.
template <class Level, class T>
void plantLevels(T& c, Trees& t) {
    // The recursion ends at the first level that names no SceneData. The component keeps its full
    // type T throughout, while Level picks which struct of it is walked.
    if constexpr (requires { typename Level::SceneData; }) {
        using D = typename Level::SceneData;
        test_support::forEachFieldPair(static_cast<D&>(c), static_cast<D&>(c),
                                       [&](size_t, auto& field, auto&) { plant(field, t); });
        plantLevels<typename Level::SceneBase>(c, t);
    }
}

template <class Level, class T>
void checkLevels(const T& copy, const T& source, const Trees& t, int& fields) {
    if constexpr (requires { typename Level::SceneData; }) {
        using D = typename Level::SceneData;
        test_support::forEachFieldPair(
            const_cast<D&>(static_cast<const D&>(copy)),
            const_cast<D&>(static_cast<const D&>(source)), [&](size_t i, auto& c, auto& s) {
                // Counted before the comparison and across the levels, so the caller can tell a
                // walk that found no fields from one that found no differences.
                ++fields;
                const std::string why = differs(c, s, t);
                EXPECT_TRUE(why.empty()) << copy.typeName() << ", scene data of level "
                                         << typeid(D).name() << ", field " << i << ": " << why;
            });
        checkLevels<typename Level::SceneBase>(copy, source, t, fields);
    }
}

/// The check of one type: a template with a T whose every scene-data field differs from its
/// default, copied under another template (so nothing wakes), then compared field by field.
template <class T>
void checkCopyOf() {
    // Dereferenced without a check: a scene must be active before this is called.
    engine::Scene& scene = *engine::Engine::current().activeScene();
    Trees t;
    t.source = &scene.createTemplate("Source");
    // Made before the component is added and planted, because the handles need their targets by
    // then.
    t.inside = &t.source->createChild("Inside").createChild("Deeper");
    t.outside = &scene.createTemplate("Outside");
    GameObject& holder = scene.createTemplate("Holder");
    T& source = t.source->addComponent<T>();
    // Disabled so that a copy left with its flag on is told apart from one that took the flag
    // over.
    source.setEnabled(false);
    plantLevels<T>(source, t);

    t.copy = engine::Engine::current().instantiate(*t.source, &holder);
    // A failed ASSERT leaves only this function, so the caller's loop still goes on to the next
    // type.
    ASSERT_NE(t.copy, nullptr);
    T* copy = t.copy->getComponent<T>();
    ASSERT_NE(copy, nullptr) << source.typeName();
    EXPECT_FALSE(copy->enabled()) << source.typeName() << ": enabled flag not copied";
    int fields = 0;
    checkLevels<T>(*copy, source, t, fields);
    // A type with scene data has fields to check.
    if constexpr (requires { typename T::SceneData; }) {
        EXPECT_GT(fields, 0) << source.typeName();
    }
}

// Pairs a type's runtime identity with the check compiled for it, so one table can be both run and
// searched.
struct Entry {
    std::type_index type;
    void (*check)();
};

template <class T>
Entry entry() {
    return {std::type_index(typeid(T)), &checkCopyOf<T>};
}

// Every component type of the engine, the frame and the games.
const std::vector<Entry>& everyComponentType() {
    static const std::vector<Entry> all = {
        // engine
        entry<engine::Image>(), entry<engine::Text>(), entry<engine::Canvas>(),
        entry<engine::CanvasScaler>(), entry<engine::RectTransform>(), entry<engine::Button>(),
        entry<engine::AudioSource>(), entry<engine::BoxCollider2D>(),
        entry<engine::Rigidbody2D>(), entry<engine::ParticleBurst>(), entry<engine::Camera>(),
        entry<engine::SpriteRenderer>(), entry<engine::LoopAnimation>(),
        // frame
        entry<VantaOrMove>(), entry<Pano_MainBase>(), entry<BackgroundRunning>(),
        entry<Pano_GameBase>(), entry<scenes::HudRowLayout>(), entry<scenes::TipLift>(),
        entry<scenes::ViewFit>(), entry<TipPerfabManager>(), entry<GameEndNotice>(),
        // Flapwing
        entry<Bird_Bird>(), entry<Bird_GameManager>(), entry<Bird_Pipe>(),
        entry<scenes::FlapwingGround>(), entry<Bird_FollowBird>(), entry<Bird_MoveTrigger>(),
        entry<Bird_ResourcesManager>(), entry<Bird_PipeUpOrDown>(),
        // RotorAce
        entry<scenes::RotorAceScroll>(), entry<scenes::RotorAceRearm>(),
        entry<scenes::RotorAceBurstStart>(), entry<scenes::RotorAceViewFit>(),
        entry<scenes::RotorAceNotice>(),
        entry<Helicopter_HGameController>(), entry<Helicopter_Coin>(),
        entry<Helicopter_NormalBoss>(), entry<Helicopter_EventScript>(),
        entry<Helicopter_UIManager>(), entry<Helicopter_EnemySoldier>(),
        entry<Helicopter_Enemy>(), entry<Helicopter_BulletMove>(),
        entry<Helicopter_SoundManager>(), entry<Helicopter_StuffOnTheRoad>(),
        entry<Helicopter_PlayerController>(), entry<Helicopter_Drones>(),
        // Skyhop
        entry<Skyhop_ManagerVars>(), entry<Skyhop_PlatFormScript>(),
        entry<Skyhop_PlayerController>(), entry<Skyhop_GameManager>(),
        entry<Skyhop_SoundManager>(), entry<Skyhop_PlatFormSpawner>(),
        entry<Skyhop_ObjectPool>(), entry<Skyhop_CameraFollow>(), entry<Skyhop_Layer>(),
    };
    return all;
}

class ComponentCopyTest : public test_support::GameTest {
protected:
    void resetState() override { peepster::resetProcessState(); }
};

TEST_F(ComponentCopyTest, ACopyOfATemplateKeepsEveryDeclaredFieldOfEveryComponentType) {
    makeGameEngine();
    // The checks create their templates in the active scene, so one has to be loaded first.
    engine().loadScene("RasterPreview", false);
    step();
    for (const Entry& e : everyComponentType()) {
        // The failures are reported from shared helpers; the trace tells which type was being
        // checked.
        SCOPED_TRACE(e.type.name());
        e.check();
    }
}

// Every component the scenes and their templates hold is of a type the check above covers.
TEST_F(ComponentCopyTest, EveryComponentTypeTheScenesUseIsChecked) {
    std::set<std::type_index> checked;
    for (const Entry& e : everyComponentType()) checked.insert(e.type);
    std::set<std::string> missing;
    size_t seen = 0;
    auto look = [&](GameObject& root) {
        root.forEachInSubtree([&](GameObject& o) {
            for (const auto& c : o.components()) {
                ++seen;
                // Bound to a reference so that typeid gives the object's dynamic type. The match
                // is exact: a class derived from a listed one still counts as missing until it has
                // its own entry.
                const engine::Component& component = *c;
                if (!checked.count(std::type_index(typeid(component))))
                    missing.insert(component.typeName());
            }
        });
    };
    for (const peepster::GameEntry* game : peepster::gameCatalog()) {
        makeGameEngine();
        engine().loadScene(game->scene, false);
        step(3);
        std::vector<engine::Scene*> scenes;
        engine().loadedScenes(scenes);
        for (engine::Scene* s : scenes) {
            // Scene roots and scene templates are separate trees, so both are searched, in each
            // loaded scene.
            for (const auto& root : s->roots()) look(*root);
            for (const auto& tree : s->templates()) look(*tree);
        }
        // Templates from the library are searched as well; a path that yields no object is
        // skipped.
        for (const std::string& path : TemplateLibrary::paths())
            if (GameObject* tree = TemplateLibrary::get(path).get()) look(*tree);
    }
    // Without this, a run in which nothing was loaded would find no missing types and pass. The
    // count is of visits summed over the games, not of distinct components.
    EXPECT_GT(seen, 1000u);  // the scenes were built
    EXPECT_TRUE(missing.empty()) << "component types without a copy check: " << [&] {
        std::string all;
        for (const std::string& m : missing) all += m + " ";
        return all;
    }();
}

}  // namespace
