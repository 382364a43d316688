#pragma once
// Callbacks of the event bus: a target object bound to one of its member functions. Two
// callbacks built separately for the same object and function are equal, which is how a
// component finds its own registration again when it unregisters.

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace callback_detail {

inline std::string demangle(const char* name) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    if (status == 0 && text) return text.get();
#endif
    return name;
}

/// Readable name of an argument type for the bus's messages ("int", "std::string", ...).
template <class T>
struct ArgName {
    static std::string get() { return demangle(typeid(T).name()); }
};
template <class T>
struct ArgName<const T> {
    static std::string get() { return "const " + ArgName<T>::get(); }
};
template <class T>
struct ArgName<T&> {
    static std::string get() { return ArgName<T>::get() + "&"; }
};
template <class T>
struct ArgName<T&&> {
    static std::string get() { return ArgName<T>::get() + "&&"; }
};
template <class T>
struct ArgName<T*> {
    static std::string get() { return ArgName<T>::get() + "*"; }
};
// The standard library's own spellings are long and implementation specific.
template <>
struct ArgName<std::string> {
    static std::string get() { return "std::string"; }
};
template <>
struct ArgName<std::string_view> {
    static std::string get() { return "std::string_view"; }
};

// Large enough for a member function pointer on every ABI we build for (two words on Itanium,
// up to four with virtual inheritance elsewhere).
using MethodBytes = std::array<unsigned char, 4 * sizeof(void*)>;

}  // namespace callback_detail

/// A callback of the event bus taking `Args...` (none to five arguments) and returning nothing:
/// `CallBack<>` is the zero-argument one, `CallBack<int>`, `CallBack<std::string, float>` and so
/// on. It is either null (default-constructed) or a target object with one of its member
/// functions. The target is not owned: whoever registers a callback removes it before the target
/// goes away.
template <class... Args>
class CallBack {
    static_assert(sizeof...(Args) <= 5, "CallBack takes at most five arguments");

public:
    /// The null callback.
    CallBack() = default;

    /// Binds `method` to `target`, e.g. `CallBack<>(this, &Skyhop_GameManager::AddGameScore)`.
    /// The method may be const, inherited or take its arguments by value or by const reference.
    /// A null target or method gives the null callback.
    // clang-format off
    template <class Target, class Method>
        requires std::is_member_function_pointer_v<Method> &&
                 std::is_invocable_v<Method, Target*, const Args&...>
    CallBack(Target* target, Method method) {
        // clang-format on
        static_assert(sizeof(Method) <= sizeof(callback_detail::MethodBytes));
        static_assert(std::is_trivially_copyable_v<Method>);
        if (target == nullptr || method == nullptr) return;
        target_ = const_cast<void*>(static_cast<const void*>(target));
        std::memcpy(method_.data(), &method, sizeof(Method));
        methodType_ = &typeid(Method);
        invoke_ = [](void* t, const callback_detail::MethodBytes& bytes, const Args&... args) {
            Method m;
            std::memcpy(&m, bytes.data(), sizeof(Method));
            (static_cast<Target*>(t)->*m)(args...);
        };
        sameMethod_ = [](const callback_detail::MethodBytes& a,
                         const callback_detail::MethodBytes& b) {
            Method ma, mb;
            std::memcpy(&ma, a.data(), sizeof(Method));
            std::memcpy(&mb, b.data(), sizeof(Method));
            return ma == mb;
        };
    }

    /// True for the null callback.
    bool IsNull() const { return invoke_ == nullptr; }
    /// True for a bound callback.
    explicit operator bool() const { return !IsNull(); }

    /// Calls the member function on the target; the null callback does nothing.
    void operator()(const Args&... args) const {
        if (invoke_) invoke_(target_, method_, args...);
    }

    /// Same target object and same member function (two null callbacks are equal too).
    friend bool operator==(const CallBack& a, const CallBack& b) {
        if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
        return a.target_ == b.target_ && *a.methodType_ == *b.methodType_ &&
               a.sameMethod_(a.method_, b.method_);
    }

    /// How this callback type is written in the bus's messages: "CallBack" without arguments,
    /// else e.g. "CallBack<int>" or "CallBack<std::string,float>".
    static std::string TypeName() {
        if constexpr (sizeof...(Args) == 0) {
            return "CallBack";
        } else {
            std::string name = "CallBack<";
            ((name += callback_detail::ArgName<Args>::get(), name += ','), ...);
            name.back() = '>';
            return name;
        }
    }

private:
    void* target_ = nullptr;
    callback_detail::MethodBytes method_{};
    const std::type_info* methodType_ = nullptr;
    void (*invoke_)(void*, const callback_detail::MethodBytes&, const Args&...) = nullptr;
    bool (*sameMethod_)(const callback_detail::MethodBytes&,
                        const callback_detail::MethodBytes&) = nullptr;
};
