/*
 * Checks the built-in transition classes against the renderer table, the string table and the
 * loadable modules. Create makes a tool from its base name, and the tests then render generated
 * images through Execute, which takes a progress value, or RenderStep, which takes a frame count
 * and position. Both ends of a transition must reproduce the source pictures exactly, arbitrary
 * records must still render, and a module must match its class byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "TransitionsSupport.h"
#include "res/Strings.h"
#include "transitions/TransitionToolList.h"
#include "transitions/builtin/TransitionClasses.h"
#include "transitions/builtin/TransitionExt.h"
#include "transitions/render/RenderTable.h"

namespace {
// Finds the class through the framework's runtime registry, so "Crossfade" looks up CTr_Crossfade.
// An unregistered name gives null, which callers that need a tool assert on.
std::unique_ptr<CTransitionTool> Create(const char* baseName)
{
    const CString className = CString("CTr_") + baseName;
    const CRuntimeClass* cls = CRuntimeClass::FromName(className.c_str());
    if (!cls) return nullptr;
    return std::unique_ptr<CTransitionTool>(dynamic_cast<CTransitionTool*>(cls->CreateObject()));
}

// Keeps the resampler's table alive between the many frames a test makes and drops.
struct KeepImages {
    CImage one{CSize(1, 1)};
};

std::vector<std::unique_ptr<CTransitionTool>> AllClasses()
{
    int count = 0;
    const TransitionClass* classes = TransitionClasses(&count);
    std::vector<std::unique_ptr<CTransitionTool>> tools;
    for (int i = 0; i < count; ++i) tools.push_back(Create(classes[i].baseName));
    return tools;
}

// The working record with every declared setting switched on.
CTransitionParameters AllOn(const CTransitionTool& tool)
{
    // Starting from the tool's own record keeps its support flags, which decide below whether
    // push-out and a 45 degree angle are switched on.
    CTransitionParameters p = tool.m_params;
    p.m_nBorderSize = 5;
    p.m_bColorBorder = 1;
    p.m_crBorder = LONG(RGB(255, 0, 128));
    p.m_nSmoothing = 2;
    p.m_bPushOut = p.m_bPushOutSupported;
    p.m_nAngle = p.m_bAngleSupported ? 45 : 0;
    return p;
}
}

TEST(BuiltInTransitions, EachClassIsCreatedByNameWithItsRenderersName)
{
    int count = 0;
    const TransitionClass* classes = TransitionClasses(&count);
    int rendererCount = 0;
    const TrRenderer* renderers = TrRenderers(&rendererCount);
    // These are assertions because the loop indexes `renderers` with the class count; tables of
    // different length must stop the test here.
    ASSERT_EQ(count, 22);
    ASSERT_EQ(rendererCount, 22);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(classes[i].baseName);
        EXPECT_STREQ(classes[i].baseName, renderers[i].baseName) << "the table's order";
        auto tool = Create(classes[i].baseName);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetRuntimeClass(), classes[i].runtimeClass);
        EXPECT_EQ(tool->GetName(), renderers[i].displayName);
        // Names occupy consecutive string ids in table order, from 61400 for the first class to
        // 61421 for the last of 22, so moving a table entry means moving its string too.
        EXPECT_EQ(tool->GetName(), LoadString(61400 + UINT(i)));
        EXPECT_EQ(tool->GetModule(), nullptr);
        // The record's tool name and the defaults are left to whoever offers the tool.
        EXPECT_EQ(tool->m_params.m_strToolName, "");
        EXPECT_TRUE(tool->m_defaults == CTransitionParameters());
        // These four must not derive from CTransitionExt; every other class in the table must.
        const bool direct = CString(classes[i].baseName) == "Crossfade" || CString(classes[i].baseName) == "BandSlide" ||
                            CString(classes[i].baseName) == "IrisRound" || CString(classes[i].baseName) == "RollAway";
        EXPECT_EQ(tool->IsKindOf(RUNTIME_CLASS(CTransitionExt)), !direct);
    }
}

TEST(BuiltInTransitions, ShowAAtTheStartAndBAtTheEndAtAnySize)
{
    const KeepImages keep;
    const CSize sizes[] = {{1, 1}, {2, 1}, {1, 3}, {3, 2}, {7, 5}, {161, 9}, {40, 33}};
    for (auto& tool : AllClasses()) {
        SCOPED_TRACE(tool->GetName());
        for (const CSize size : sizes) {
            CImage a(size), b(size), dst(size);
            FillPattern(a, 1);
            FillPattern(b, 2);
            const CTransitionParameters params = AllOn(*tool);
            for (int angle : {0, 90, 135, 180, 270}) {
                CTransitionParameters p = params;
                // Tools without angle support keep the 0 set by AllOn.
                if (p.m_bAngleSupported) p.m_nAngle = angle;
                // Progress runs from 0 to 10000. Even with border, smoothing and push-out on, the
                // first end must be exactly A and the last exactly B.
                tool->Execute(&a, &b, 0, p, &dst);
                // Compares the three bytes of each pixel row by row, leaving out any padding at
                // the end of a row.
                for (int y = 0; y < size.cy; ++y)
                    ASSERT_EQ(std::memcmp(dst.GetRow(y), a.GetRow(y), size_t(3 * size.cx)), 0)
                        << size.cx << "x" << size.cy << " angle " << angle << " row " << y << " at 0";
                tool->Execute(&a, &b, 10000, p, &dst);
                for (int y = 0; y < size.cy; ++y)
                    ASSERT_EQ(std::memcmp(dst.GetRow(y), b.GetRow(y), size_t(3 * size.cx)), 0)
                        << size.cx << "x" << size.cy << " angle " << angle << " row " << y << " at 10000";
            }
        }
    }
}

TEST(BuiltInTransitions, HostileRecordsRenderWithinTheFrame)
{
    const KeepImages keep;
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(17);
    const int32_t extremes[] = {INT32_MIN, -100000, -1, 0, 1, 2, 3, 7, 45, 90, 361, 10001, 100000, INT32_MAX};
    // About two draws in three take a listed extreme; the rest are arbitrary 32-bit values.
    auto pick = [&] { return random() % 3 ? extremes[random() % std::size(extremes)] : int32_t(random()); };
    const CSize sizes[] = {{1, 1}, {2, 2}, {5, 1}, {1, 6}, {17, 11}};
    for (auto& tool : AllClasses()) {
        SCOPED_TRACE(tool->GetName());
        for (int round = 0; round < 150; ++round) {
            CTransitionParameters p = tool->m_params;
            // kFields holds member pointers, so each field listed there is overwritten, whatever
            // the tool put in it.
            for (auto f : CTransitionParameters::kFields) p.*f = pick();
            p.m_nCustomValue = pick();
            p.m_nCustomMax = pick();
            // Cycles through the five sizes, 30 rounds each: round 7 uses 5x1.
            const CSize size = sizes[round % std::size(sizes)];
            CImage a(size), b(size), dst(size);
            FillPattern(a, 1);
            FillPattern(b, 2);
            // Progress is drawn the same way and may lie far outside 0 to 10000. No pixels are
            // compared; the call only has to return.
            tool->Execute(&a, &b, pick(), p, &dst);
        }
    }
}

TEST(BuiltInTransitions, ShippedModulesRenderWhatTheirClassesRender)
{
    CTransitionToolList modules;
    modules.LoadTransitionModules();
    // On a wrong count the load report is printed, and the pairing below is not attempted.
    ASSERT_EQ(modules.GetCount(), 22) << modules.FormatLoadReport();
    EXPECT_EQ(modules.FormatLoadReport(), "");
    const CSize size(37, 23);
    CImage a(size), b(size), fromModule(size), fromClass(size);
    FillPattern(a, 1);
    FillPattern(b, 2);
    int count = 0;
    const TransitionClass* classes = TransitionClasses(&count);
    for (int i = 0; i < count; ++i) {
        auto tool = Create(classes[i].baseName);
        ASSERT_NE(tool, nullptr);
        SCOPED_TRACE(tool->GetName());
        CTransitionTool* module = modules.FindTransitionTool(tool->GetName());
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->GetName(), tool->GetName()) << "the class's name is its module's";
        for (int variant = 0; variant < 48; ++variant) {
            // Both sides render this one record. It comes from the module because a tool made by
            // Create has only default-constructed m_defaults.
            CTransitionParameters p = module->m_defaults;
            // Different divisors mix the settings. Variant 10 gives angle 45 where supported, no
            // push-out, reverse on, border 9, coloured border, smoothing 2, start point (7329,
            // 9168) and 7 frames.
            p.m_nAngle = p.m_bAngleSupported ? (variant % 9) * 45 : 0;
            p.m_bPushOut = p.m_bPushOutSupported && variant % 2;
            p.m_bReverse = variant % 5 == 0;
            p.m_nBorderSize = (variant / 3) % 4 * 3;
            p.m_bColorBorder = variant % 3 != 0;
            p.m_crBorder = LONG(RGB(variant * 5, 200, 30));
            p.m_nSmoothing = variant % 4;
            p.m_nCustomValue = variant % 9;
            // The remainder by 10001 keeps both start coordinates within 0 to 10000.
            p.m_nStartX = (variant * 1733) % 10001;
            p.m_nStartY = (variant * 2917) % 10001;
            const int frames = 7 + variant % 5;
            for (int position = 0; position < frames; ++position) {
                // Both outputs are reset to the same third pattern before each step, so a pixel
                // written by only one side shows up instead of being hidden by the previous
                // position's result.
                FillPattern(fromModule, 3);
                FillPattern(fromClass, 3);
                module->RenderStep(&a, &b, frames, position, p, &fromModule);
                tool->RenderStep(&a, &b, frames, position, p, &fromClass);
                ASSERT_EQ(Bytes(fromModule), Bytes(fromClass)) << "variant " << variant << " position " << position;
            }
        }
    }
}
