// Every vector path of the blits, and drawing on several threads, against the scalar path on
// one thread: the whole frame of "RasterPreview" (raster, HUD, buttons) as a host gets it, for
// every raster kind and a table of screen sizes (odd ones among them), into a host buffer whose
// rows are padded and whose first pixel sits off the vector width.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/blit_kernels.h"
#include "frame/pano_main_base.h"
#include "host/module.h"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;

struct Size {
    int w, h;
};
// The smallest and largest screens, odd widths and heights, a phone's both ways up.
constexpr Size kSizes[] = {{16, 16},    {333, 211},   {1281, 719},
                           {2340, 1080}, {1080, 2340}, {2560, 1440}};

struct PathsReset {
    ~PathsReset() { engine::detail::useBlitKernels(nullptr); }
};

// A host buffer: `pad` spare pixels a row and the first pixel 4 bytes into the allocation.
struct HostBuffer {
    int w, h, pitch;
    std::vector<uint8_t> bytes;
    HostBuffer(Size s, int pad)
        : w(s.w),
          h(s.h),
          pitch((s.w + pad) * 4),
          bytes(static_cast<size_t>(pitch) * s.h + 8, 0xA5) {}
    uint8_t* pixels() { return bytes.data() + 4; }
    // The frame's pixels alone, rows packed.
    std::vector<uint8_t> frame() {
        std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y) * w * 4,
                        pixels() + static_cast<size_t>(y) * pitch, static_cast<size_t>(w) * 4);
        return out;
    }
};

std::unique_ptr<peepster::Module> previewModule(int kind, Size size) {
    peepster::ModuleConfig config;
    config.width = size.w;
    config.height = size.h;
    config.logToStderr = false;
    auto module = peepster::Module::create(config);
    if (!module) return nullptr;
    module->step(kFrameTime);
    const char* picture = kind >= 4 ? "spiral_blackandwhite" : "checker_redandyellow";
    module->sendConfig(R"({"SceneTime":600,"SceneName":"RasterPreview","RasterTypeID":)" +
                       std::to_string(kind) + R"(,"RasterName":")" + picture +
                       R"(","RasterSpeed":137.5})");
    for (int i = 0; i < 10 && module->activeScene() != "RasterPreview"; ++i)
        module->step(kFrameTime);
    if (auto* panel = module->engine().findObjectOfType<Pano_MainBase>())
        panel->OnButtonStartGame();
    // Past the panel's shrink, to a fractional place and angle.
    for (int i = 0; i < 47; ++i) module->step(kFrameTime);
    return module;
}

// The first pixel where two frames differ, as text ("" when they are the same).
std::string firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w) {
    if (a.size() != b.size()) return "sizes differ";
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            const size_t px = i / 4;
            return "pixel " + std::to_string(px % w) + "," + std::to_string(px / w) + " channel " +
                   std::to_string(i % 4) + ": " + std::to_string(a[i]) + " vs " +
                   std::to_string(b[i]);
        }
    return "";
}

}  // namespace

TEST(DrawPathsTest, EveryVectorPathAndFourThreadsDrawTheScalarFrameOfEveryRasterKind) {
    PathsReset reset;
    const auto sets = engine::detail::runnableBlitKernels();
    ASSERT_STREQ(sets.front()->name, "scalar");
    for (const Size size : kSizes)
        for (int kind = 0; kind <= 5; ++kind) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + ", kind " +
                         std::to_string(kind));
            auto module = previewModule(kind, size);
            ASSERT_TRUE(module);
            ASSERT_EQ(module->activeScene(), "RasterPreview");
            HostBuffer buffer(size, 3);
            // Pictures decoded and copies made before anything is compared.
            ASSERT_TRUE(module->renderInto(buffer.pixels(), size.w, size.h, buffer.pitch));
            engine::detail::useBlitKernels(sets.front());
            module->setDrawThreads(1);
            ASSERT_TRUE(module->renderInto(buffer.pixels(), size.w, size.h, buffer.pitch));
            const std::vector<uint8_t> reference = buffer.frame();
            // Nothing beyond a row's pixels is touched.
            EXPECT_EQ(buffer.pixels()[static_cast<size_t>(size.w) * 4], 0xA5);
            for (const engine::detail::BlitKernels* k : sets) {
                for (const int threads : {1, 4}) {
                    if (k == sets.front() && threads == 1) continue;
                    engine::detail::useBlitKernels(k);
                    module->setDrawThreads(threads);
                    std::memset(buffer.pixels(), 0x3C, static_cast<size_t>(buffer.pitch) * size.h);
                    ASSERT_TRUE(module->renderInto(buffer.pixels(), size.w, size.h, buffer.pitch));
                    EXPECT_EQ(firstDifference(reference, buffer.frame(), size.w), "")
                        << k->name << " on " << threads << " thread(s)";
                }
            }
            module->setDrawThreads(1);
        }
}
