#pragma once
// The few GoogleTest macros the blit kernel test uses, for a build where GoogleTest is not at
// hand (WebAssembly through emcc): a failed check prints where and why and exits non-zero.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace gtest_lite {
struct Test {
    const char* name;
    void (*run)();
};
inline std::vector<Test>& all() {
    static std::vector<Test> tests;
    return tests;
}
struct Register {
    Register(const char* name, void (*run)()) { all().push_back({name, run}); }
};
// Collects the message streamed after a failed check, then stops the program.
struct Failure {
    const char* file;
    int line;
    std::ostringstream message;
    template <class T>
    Failure& operator<<(const T& v) {
        message << v;
        return *this;
    }
    ~Failure() {
        std::printf("FAILED at %s:%d: %s\n", file, line, message.str().c_str());
        std::exit(1);
    }
};
}  // namespace gtest_lite

#define SCOPED_TRACE(what) (void)(what)
#define ASSERT_EQ(a, b) \
    if ((a) == (b)) {   \
    } else              \
        gtest_lite::Failure{__FILE__, __LINE__, {}} << #a " != " #b " "
#define EXPECT_EQ ASSERT_EQ
#define EXPECT_TRUE(a) ASSERT_EQ(static_cast<bool>(a), true)
#define EXPECT_GE(a, b) ASSERT_EQ((a) >= (b), true)
#define EXPECT_STREQ(a, b) ASSERT_EQ(std::string(a), std::string(b))
#define TEST(suite, name)                                                      \
    void suite##_##name();                                                     \
    static gtest_lite::Register suite##_##name##_registered(#suite "." #name, \
                                                            suite##_##name);  \
    void suite##_##name()
