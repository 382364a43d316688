#pragma once
// Holders that give the rest of the module one well-known instance of a class. Each closed type
// has its own slot; the slots are process-wide on purpose and tests reset them between cases.

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

/// One instance of `TYPE` per process, made by its parameterless constructor on the first
/// GetInstance() call and kept to the end of the process (never released, so nothing that it
/// holds is torn down after the engine's libraries have shut down).
template <class TYPE>
class Singleton {
public:
    /// The instance; the first call constructs it.
    static TYPE& GetInstance() {
        if (!instance) instance = new TYPE();
        return *instance;
    }
    /// True once GetInstance() has made the instance.
    static bool HasInstance() { return instance != nullptr; }
    /// Deletes the instance, so that the next GetInstance() makes a fresh one: a module torn
    /// down lets its caches go with its engine. No reference to the old instance may be kept.
    static void Release() {
        delete instance;
        instance = nullptr;
    }

protected:
    Singleton() = default;

private:
    static inline TYPE* instance = nullptr;
};

/// Base class of the components of which a scene holds one. Each T registers itself when it is
/// created (awake); the newest one wins. Nothing clears the slot when that component goes away:
/// the handle then reads none but still says destroyed() until the next T is created. Work that
/// must survive that window (VantaOrMove::MoveCommon) is a static function, so no caller ever
/// reaches into a destroyed object.
template <class T>
class SceneSingleton : public engine::Component {
public:
    /// The registered instance, unchanged since the newest T was created: unset before the
    /// first, reading none (destroyed() true) after that T is gone. Neither searches nor creates.
    static const engine::Ref<T>& Instance() { return m_instance; }
    /// Writes the slot (null unsets it, as before the first T).
    static void SetInstance(T* value) {
        if (value) m_instance = value; else m_instance = nullptr;
    }

    /// Registers this component. A derived class that overrides awake calls this first.
    void awake() override { SetInstance(dynamic_cast<T*>(this)); }

protected:
    SceneSingleton() = default;

private:
    static inline engine::Ref<T> m_instance;
};

/// A component found among the loaded scenes: the first active T, searched again whenever the
/// stored one is none or destroyed.
template <class T>
class LookupSingleton {
public:
    /// The stored T, or the first active T of the loaded scenes (null if there is none; the
    /// next call searches again).
    static T* GetInstance() {
        if (!_instance.get()) {
            auto* engine = engine::Engine::currentOrNull();
            T* found = engine ? engine->findObjectOfType<T>() : nullptr;
            if (found) _instance = found; else _instance = nullptr;
        }
        return _instance.get();
    }
private:
    static inline engine::Ref<T> _instance;
};
