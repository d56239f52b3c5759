// The renderer's record of GL state against a recording function table (no
// context needed): what is set again unchanged costs no call, every change
// does, and whatever may have changed behind the record's back (the
// frame's start, a name handed out again after a delete, another program)
// is sent again rather than trusted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/GlState.h"

namespace eng {
namespace {

// The names of the GL functions called, in order (the fake entries are
// plain functions, so they log into this one list).
std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
}

GlApi recordingTable() {
    GlApi gl;
    gl.UseProgram.fn_ = [](GLuint) { calls().push_back("UseProgram"); };
    gl.BindVertexArray.fn_ = [](GLuint) { calls().push_back("BindVertexArray"); };
    gl.BindBuffer.fn_ = [](GLenum, GLuint) { calls().push_back("BindBuffer"); };
    gl.ActiveTexture.fn_ = [](GLenum) { calls().push_back("ActiveTexture"); };
    gl.BindTexture.fn_ = [](GLenum, GLuint) { calls().push_back("BindTexture"); };
    gl.BindSampler.fn_ = [](GLuint, GLuint) { calls().push_back("BindSampler"); };
    gl.Enable.fn_ = [](GLenum) { calls().push_back("Enable"); };
    gl.Disable.fn_ = [](GLenum) { calls().push_back("Disable"); };
    gl.BlendFuncSeparate.fn_ = [](GLenum, GLenum, GLenum, GLenum) { calls().push_back("BlendFuncSeparate"); };
    gl.DepthMask.fn_ = [](GLboolean) { calls().push_back("DepthMask"); };
    gl.DepthFunc.fn_ = [](GLenum) { calls().push_back("DepthFunc"); };
    gl.CullFace.fn_ = [](GLenum) { calls().push_back("CullFace"); };
    gl.FrontFace.fn_ = [](GLenum) { calls().push_back("FrontFace"); };
    gl.Viewport.fn_ = [](GLint, GLint, GLsizei, GLsizei) { calls().push_back("Viewport"); };
    gl.Scissor.fn_ = [](GLint, GLint, GLsizei, GLsizei) { calls().push_back("Scissor"); };
    gl.Uniform1f.fn_ = [](GLint, GLfloat) { calls().push_back("Uniform1f"); };
    gl.Uniform2f.fn_ = [](GLint, GLfloat, GLfloat) { calls().push_back("Uniform2f"); };
    gl.Uniform3f.fn_ = [](GLint, GLfloat, GLfloat, GLfloat) { calls().push_back("Uniform3f"); };
    gl.Uniform4f.fn_ = [](GLint, GLfloat, GLfloat, GLfloat, GLfloat) { calls().push_back("Uniform4f"); };
    gl.UniformMatrix3fv.fn_ = [](GLint, GLsizei, GLboolean, const GLfloat*) { calls().push_back("UniformMatrix3fv"); };
    gl.UniformMatrix4fv.fn_ = [](GLint, GLsizei, GLboolean, const GLfloat*) { calls().push_back("UniformMatrix4fv"); };
    return gl;
}

class GlStateTest : public ::testing::Test {
protected:
    void SetUp() override { calls().clear(); }
    // The calls `f` makes.
    std::vector<std::string> during(const std::function<void()>& f) {
        calls().clear();
        f();
        return calls();
    }

    GlApi gl = recordingTable();
    GlState state{gl};
};

using Calls = std::vector<std::string>;

// Each setting: the calls it makes the first time, none when repeated, the
// calls again when given another value (none when that is repeated), and a
// call when set back.
TEST_F(GlStateTest, EachSettingIsSentOnceUntilItsValueChanges) {
    struct Case {
        const char* name;
        std::function<void(GlState&)> first, other;
        Calls firstCalls, otherCalls;
    };
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    float pair[32], pairMoved[32];
    std::copy(identity, identity + 16, pair);
    std::copy(identity, identity + 16, pair + 16);
    std::copy(pair, pair + 32, pairMoved);
    pairMoved[31] = 2;
    const std::vector<Case> cases = {
        {"program", [](GlState& s) { s.useProgram(3); }, [](GlState& s) { s.useProgram(4); }, {"UseProgram"}, {"UseProgram"}},
        {"vertex array", [](GlState& s) { s.bindVertexArray(7); }, [](GlState& s) { s.bindVertexArray(0); },
         {"BindVertexArray"}, {"BindVertexArray"}},
        {"array buffer", [](GlState& s) { s.bindArrayBuffer(2); }, [](GlState& s) { s.bindArrayBuffer(9); },
         {"BindBuffer"}, {"BindBuffer"}},
        {"texture (unit 0 chosen once)", [](GlState& s) { s.bindTexture(5); }, [](GlState& s) { s.bindTexture(6); },
         {"ActiveTexture", "BindTexture"}, {"BindTexture"}},
        {"sampler", [](GlState& s) { s.bindSampler(1); }, [](GlState& s) { s.bindSampler(2); }, {"BindSampler"},
         {"BindSampler"}},
        {"blend switch", [](GlState& s) { s.setEnabled(GL_BLEND, true); }, [](GlState& s) { s.setEnabled(GL_BLEND, false); },
         {"Enable"}, {"Disable"}},
        {"scissor switch", [](GlState& s) { s.setEnabled(GL_SCISSOR_TEST, false); },
         [](GlState& s) { s.setEnabled(GL_SCISSOR_TEST, true); }, {"Disable"}, {"Enable"}},
        {"blend function", [](GlState& s) { s.blendFunc(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); },
         [](GlState& s) { s.blendFunc(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE); }, {"BlendFuncSeparate"}, {"BlendFuncSeparate"}},
        {"depth writes", [](GlState& s) { s.depthMask(true); }, [](GlState& s) { s.depthMask(false); }, {"DepthMask"},
         {"DepthMask"}},
        {"depth function", [](GlState& s) { s.depthFunc(GL_LESS); }, [](GlState& s) { s.depthFunc(GL_LEQUAL); },
         {"DepthFunc"}, {"DepthFunc"}},
        {"cull face", [](GlState& s) { s.cullFace(GL_BACK); }, [](GlState& s) { s.cullFace(GL_FRONT); }, {"CullFace"},
         {"CullFace"}},
        {"front face", [](GlState& s) { s.frontFace(GL_CW); }, [](GlState& s) { s.frontFace(GL_CCW); }, {"FrontFace"},
         {"FrontFace"}},
        {"viewport", [](GlState& s) { s.viewport(0, 0, 320, 180); }, [](GlState& s) { s.viewport(0, 0, 320, 181); },
         {"Viewport"}, {"Viewport"}},
        {"scissor box", [](GlState& s) { s.scissor(1, 2, 3, 4); }, [](GlState& s) { s.scissor(2, 2, 3, 4); }, {"Scissor"},
         {"Scissor"}},
        {"float uniform", [](GlState& s) { s.uniform(2, 1.0f); }, [](GlState& s) { s.uniform(2, 0.0f); }, {"Uniform1f"},
         {"Uniform1f"}},
        {"vec4 uniform, one component changed", [](GlState& s) { s.uniform(1, 1.0f, 2.0f, 3.0f, 4.0f); },
         [](GlState& s) { s.uniform(1, 1.0f, 2.0f, 3.0f, 4.5f); }, {"Uniform4f"}, {"Uniform4f"}},
        {"zero's sign is a change", [](GlState& s) { s.uniform(3, 0.0f, 0.0f); }, [](GlState& s) { s.uniform(3, -0.0f, 0.0f); },
         {"Uniform2f"}, {"Uniform2f"}},
        {"matrix uniform", [&](GlState& s) { s.uniformMatrix4(0, identity); }, [&](GlState& s) { s.uniformMatrix4(0, moved); },
         {"UniformMatrix4fv"}, {"UniformMatrix4fv"}},
        {"two matrices, the second changed", [&](GlState& s) { s.uniformMatrix4(5, pair, 2); },
         [&](GlState& s) { s.uniformMatrix4(5, pairMoved, 2); }, {"UniformMatrix4fv"}, {"UniformMatrix4fv"}},
        {"same location, another shape", [&](GlState& s) { s.uniform(4, 1.0f, 0.0f, 0.0f); },
         [&](GlState& s) { s.uniformMatrix3(4, identity); }, {"Uniform3f"}, {"UniformMatrix3fv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlState fresh(gl);
        fresh.useProgram(10);  // uniforms belong to the program in use
        EXPECT_EQ(during([&] { c.first(fresh); }), c.firstCalls);
        EXPECT_EQ(during([&] { c.first(fresh); }), Calls{});
        EXPECT_EQ(during([&] { c.other(fresh); }), c.otherCalls);
        EXPECT_EQ(during([&] { c.other(fresh); }), Calls{});
        EXPECT_FALSE(during([&] { c.first(fresh); }).empty());  // back to the first value
    }
}

// The frame's start forgets the bindings (another user of the context may
// have changed them) but not the uniforms, which live in the programs:
// every program keeps its own; forgetAll drops them too.
TEST_F(GlStateTest, BindingsAreForgottenAtTheFrameStartUniformsPerProgramUntilForgetAll) {
    auto setAll = [&] {
        state.useProgram(1);
        state.uniform(0, 0.5f);
        state.bindVertexArray(4);
        state.bindTexture(8);
        state.setEnabled(GL_CULL_FACE, true);
        state.depthMask(false);
    };
    setAll();
    EXPECT_EQ(during(setAll), Calls{});
    state.forgetBindings();
    EXPECT_EQ(during(setAll),
              (Calls{"UseProgram", "BindVertexArray", "ActiveTexture", "BindTexture", "Enable", "DepthMask"}));

    // Program 2's location 0 is not program 1's.
    EXPECT_EQ(during([&] {
                  state.useProgram(2);
                  state.uniform(0, 0.5f);
              }),
              (Calls{"UseProgram", "Uniform1f"}));
    EXPECT_EQ(during([&] {
                  state.useProgram(1);
                  state.uniform(0, 0.5f);
              }),
              Calls{"UseProgram"});

    state.forgetAll();
    EXPECT_EQ(during([&] {
                  state.useProgram(1);
                  state.uniform(0, 0.5f);
              }),
              (Calls{"UseProgram", "Uniform1f"}));
}

// GL unbinds an object deleted while bound and may hand its name to the
// next new object: binding that one must reach GL.
TEST_F(GlStateTest, ANameHandedOutAgainIsBoundAgain) {
    state.bindTexture(5);
    state.bindVertexArray(5);
    state.bindArrayBuffer(6);
    state.newObject(5);
    EXPECT_EQ(during([&] {
                  state.bindTexture(5);
                  state.bindVertexArray(5);
                  state.bindArrayBuffer(6);
              }),
              (Calls{"BindTexture", "BindVertexArray"}));
}

TEST_F(GlStateTest, UniformsWithoutAKnownProgramOrPlaceAreSentEveryTimeAndMissingOnesNever) {
    // No program set through the record since the frame began: it cannot
    // know whose uniforms these are.
    state.forgetBindings();
    EXPECT_EQ(during([&] {
                  state.uniform(0, 1.0f);
                  state.uniform(0, 1.0f);
              }),
              (Calls{"Uniform1f", "Uniform1f"}));
    state.useProgram(3);
    EXPECT_EQ(during([&] {
                  state.uniform(-1, 1.0f);             // not in the program: GL would ignore it
                  state.uniform(500, 1.0f, 2.0f);      // beyond the cached locations
                  state.uniform(500, 1.0f, 2.0f);
              }),
              (Calls{"Uniform2f", "Uniform2f"}));
    // A NaN with the same bits is the same value to GL.
    const float nan = std::nanf("");
    EXPECT_EQ(during([&] {
                  state.uniform(1, nan);
                  state.uniform(1, nan);
              }),
              Calls{"Uniform1f"});
}

}  // namespace
}  // namespace eng
