#pragma once
// The start panel of every game scene: a title and a start button laid over the game.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/time/call_registry.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

/// Scene data of Pano_MainBase: what a copy of it keeps (see engine::Component).
struct Pano_MainBaseData {
    /// "MainPanelSet/Button_StartGame" (found when enabled).
    engine::Ref<engine::Button> btu_StartGame;
    /// "MainPanelSet/Image_Title": a text widget despite its name (found when enabled).
    engine::Ref<engine::Text> Image_Title;
    /// The title shown (scene data).
    std::string Title = "Peepster";
};

/// Start panel. Expects the child "MainPanelSet" with "Image_Title" (a text widget),
/// "Button_StartGame" (a button) and "ChooseManager" (hidden).
class Pano_MainBase : public engine::ComponentWith<Pano_MainBaseData> {
public:
    /// A list of zero-argument routines run in the order they were added. The game managers add
    /// their start routine on creation.
    class MyContinueGameDelegate {
    public:
        /// Appends `fn`.
        MyContinueGameDelegate& operator+=(std::function<void()> fn) {
            add(std::move(fn));
            return *this;
        }
        /// Appends `fn`.
        void add(std::function<void()> fn) {
            if (fn) routines_.push_back({{}, false, std::move(fn)});
        }
        /// Appends `owner->*fn`, skipped once `owner`'s object is gone (a manager that dies
        /// before the panel leaves no dangling call behind).
        template <class C>
        void add(C* owner, void (C::*fn)()) {
            if (!owner || !fn) return;
            routines_.push_back({engine::Ref<engine::Component>(owner), true, [owner, fn] { (owner->*fn)(); }});
        }
        /// Runs every routine in order. The list is copied first, so a routine may add more
        /// (they run from the next call).
        void operator()() const;
        void invoke() const { (*this)(); }
        /// Number of routines held.
        size_t size() const { return routines_.size(); }
        bool empty() const { return routines_.empty(); }
        explicit operator bool() const { return !routines_.empty(); }
        /// Forgets every routine.
        void clear() { routines_.clear(); }

    private:
        struct Entry {
            engine::Ref<engine::Component> owner;
            bool bound = false;
            std::function<void()> fn;
        };
        std::vector<Entry> routines_;
    };

    /// The start routines of the scene's game.
    MyContinueGameDelegate MyDelegate;

    Pano_MainBase() = default;

    /// "OnButtonStartGame" is callable by name (the delayed auto-start uses it).
    static void registerCalls(engine::CallTable& table);

    /// Shrinks the panel to 0 over 0.5 s and runs every start routine at once. Each press runs
    /// them again.
    void OnButtonStartGame();

    /// Finds the widgets, adds the click listener (again on every re-activation), hides
    /// "ChooseManager", shows the title, and with Pano_GameBase::IsMain false presses start by
    /// itself after 0.5 s.
    void onEnable() override;
    /// Removes the click listener.
    void onDestroy() override;
};
