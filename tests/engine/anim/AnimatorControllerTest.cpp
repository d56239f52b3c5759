// Reading animator controllers from JSON, and the clear errors for
// malformed data.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorController.h"

namespace eng::test {
namespace {

// Parses animator controllers from JSON text and from structs, and checks both the resolved result
// and the error text. The stairs document below is the one valid base: the first test reads it
// whole, and stairsWith makes copies of it with a single edit, so a rejected copy can be traced to
// that edit. Edits match the text literally, spacing included, so reformatting the document breaks
// the cases that search it. The last test skips JSON and hands a hand-built controller straight to
// finish.
const char* kStairs = R"({
  "name": "Stairs",
  "parameters": [ { "name": "Entering", "type": "bool", "default": false },
                  { "name": "Steps", "type": "int", "default": 3 } ],
  "clips": [ { "name": "Unfold", "length": 1.5, "loop": false,
               "curves": [ { "path": "Steps", "property": "rotation", "interpolation": "smooth",
                             "keys": [ { "time": 0, "value": [90, 0, 0] },
                                       { "time": 1.5, "value": [0, 0, 0] } ] } ],
               "events": [ { "time": 0.5, "name": "Clunk" } ] } ],
  "layers": [ { "name": "Base", "defaultState": "Folded",
                "states": [ { "name": "Folded" },
                            { "name": "Unfold", "clip": "Unfold", "speed": 2 } ],
                "transitions": [ { "from": "Folded", "to": "Unfold",
                                   "conditions": [ { "parameter": "Entering", "mode": "true" } ],
                                   "exitTime": 0.5, "duration": 0.25 },
                                 { "from": "Any State", "to": "Folded",
                                   "conditions": [ { "parameter": "Steps", "mode": "equals", "threshold": 0 } ] } ] } ]
})";

// Names in the document come back as indices in document order, and the checks below rely on that:
// Folded is state 0, Unfold is state 1, Entering is parameter 0 and Steps is parameter 1.
TEST(AnimatorController, ReadsStatesTransitionsClipsAndParameters) {
    const AnimatorControllerRef c = AnimatorController::fromJson(kStairs);
    EXPECT_EQ(c->name, "Stairs");
    ASSERT_EQ(c->parameters.size(), 2u);
    EXPECT_EQ(c->parameters[1].type, ParameterType::Int);
    EXPECT_EQ(c->parameters[1].defaultInt, 3);
    ASSERT_EQ(c->layers.size(), 1u);
    const AnimatorLayer& base = c->layers[0];
    // The default state is stored as a signed index, hence the cast before it can subscript the
    // vector.
    EXPECT_EQ(base.states[static_cast<std::size_t>(base.defaultState)].name, "Folded");
    const AnimatorState& unfold = base.states[1];
    ASSERT_TRUE(unfold.clip);
    // Compares the pointers, not the contents: the state and the lookup by name must share one
    // clip object.
    EXPECT_EQ(unfold.clip.get(), c->clip("Unfold").get());
    EXPECT_FLOAT_EQ(unfold.speed, 2.0f);
    EXPECT_FLOAT_EQ(base.states[0].length(), 1.0f);  // no clip: a second
    const AnimatorTransition& t = base.transitions[0];
    EXPECT_EQ(t.from, 0);
    EXPECT_EQ(t.to, 1);
    EXPECT_TRUE(t.hasExitTime);
    EXPECT_FLOAT_EQ(t.exitTime, 0.5f);
    EXPECT_FLOAT_EQ(t.duration, 0.25f);
    EXPECT_EQ(t.conditions[0].parameterIndex, 0);
    // "Any State" is not an entry in the states list, so it resolves to a reserved value instead
    // of an index.
    EXPECT_EQ(base.transitions[1].from, AnimatorTransition::kAnyState);
    // The second transition has no exitTime key, and that absence has to stay distinguishable from
    // an exit time of 0.
    EXPECT_FALSE(base.transitions[1].hasExitTime);
    const AnimationCurve& curve = unfold.clip->curves[0];
    EXPECT_EQ(curve.path, "Steps");
    EXPECT_EQ(curve.property, CurveProperty::Rotation);
    EXPECT_EQ(curve.interpolation, Interpolation::Smooth);
    EXPECT_EQ(curve.keys[0].value, Vec3(90, 0, 0));
    EXPECT_EQ(unfold.clip->events[0].name, "Clunk");
}

// The stairs document with one piece of text replaced.
std::string stairsWith(const std::string& from, const std::string& to) {
    std::string s = kStairs;
    // Only the first match is replaced, so the searched text must be long enough to hit the
    // intended place: "Unfold" alone would hit the clip's name, while "\"to\": \"Unfold\"" hits
    // the transition.
    const auto at = s.find(from);
    // EXPECT and not ASSERT, because a fatal assertion returns void and cannot be used in a
    // function that returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    // Calling replace at npos would throw std::out_of_range, so a missed search returns the
    // document unchanged after the failure above is recorded.
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST(AnimatorController, MalformedDataNamesTheFaultAndThePlace) {
    struct Case {
        std::string json;
        // A fragment is enough, so a case can leave out the leading part of the path and the
        // controller's name.
        std::string message;  // contained in the error
    };
    // Some edits cause a second fault as well, and the expected text settles which is reported:
    // renaming "layers" also leaves it missing, yet the unknown key is named. The three large
    // numbers fail at different limits: 1E400 exceeds a double, 1e39 fits a double but not a
    // float, and 3000000000 exceeds a 32-bit int. In the nesting case the object is level 1 and
    // the first bracket stands in column 29, so the 64th bracket, in column 92, opens level 65.
    const Case cases[] = {
        {"{ \"name\": \"Stairs\", ", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {stairsWith("\"layers\"", "\"layer\""), "animator controller 'Stairs': layer: unknown key"},
        {R"({ "name": "Bare" })", "animator controller 'Bare': layers: missing"},
        {stairsWith("\"exitTime\"", "\"exittime\""), "layers[0].transitions[0].exittime: unknown key"},
        {stairsWith("\"to\": \"Unfold\"", "\"to\": \"Unfol\""), "layers[0].transitions[0].to: no state 'Unfol'"},
        {stairsWith("\"parameter\": \"Entering\"", "\"parameter\": \"Entring\""),
         "layers[0].transitions[0].conditions[0].parameter: no parameter 'Entring'"},
        {stairsWith("\"mode\": \"true\"", "\"mode\": \"greater\""),
         "conditions[0].mode: does not fit the bool parameter 'Entering'"},
        {stairsWith("\"mode\": \"true\"", "\"mode\": \"bigger\""),
         "conditions[0].mode: 'bigger' is not one of greater, less, equals, notEqual, true, false"},
        {stairsWith("\"mode\": \"equals\"", "\"mode\": \"true\""), "does not fit the int parameter 'Steps'"},
        {stairsWith("{ \"name\": \"Folded\" }", "{ \"name\": \"Unfold\" }"), "'Unfold' is declared twice"},
        {stairsWith("{ \"time\": 1.5, \"value\"", "{ \"time\": 0, \"value\""), "keys[1].time: keys must be in rising time"},
        {stairsWith("\"length\": 1.5", "\"length\": 0"), "clips[0].length: must be above 0"},
        {stairsWith("\"clip\": \"Unfold\"", "\"clip\": \"Walk\""), "layers[0].states[1].clip: no clip 'Walk'"},
        {stairsWith("[90, 0, 0]", "[90, 0]"), "keys[0].value: must be three numbers"},
        {stairsWith("\"type\": \"int\"", "\"type\": \"string\""), "'string' is not one of float, int, bool, trigger"},
        {stairsWith("\"default\": 3", "\"default\": 2.5"), "parameters[1].default: must be a whole number"},
        {stairsWith("\"defaultState\": \"Folded\"", "\"defaultState\": \"Open\""), "layers[0].defaultState: no state 'Open'"},
        {stairsWith("{ \"name\": \"Folded\" }", "{ \"name\": \"Any State\" }"), "'Any State' cannot name a state"},
        {stairsWith("\"length\": 1.5", "\"length\": 1E400"), "the number 1E400 is too large"},
        {stairsWith("\"length\": 1.5", "\"length\": 1e39"), "clips[0].length: the number is out of range"},
        {stairsWith("\"default\": 3", "\"default\": 3000000000"), "parameters[1].default: the number is out of range"},
        {"{ \"name\": \"Deep\", \"layers\": " + std::string(10000, '[') + std::string(10000, ']') + " }",
         "line 1, column 92: lists and objects nest more than 64 levels deep"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::fromJson(c.json);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted; expected: " << c.message;
        } catch (const AnimatorControllerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "error: " << e.what() << "\nexpected: " << c.message;
        }
    }
}

TEST(AnimatorController, ATransitionNeedsAConditionOrAnExitTime) {
    // The trailing comma goes with the list, otherwise the remaining text would be invalid JSON
    // and fail for the wrong reason.
    const std::string noCondition = stairsWith("\"conditions\": [ { \"parameter\": \"Entering\", \"mode\": \"true\" } ],", "");
    EXPECT_NO_THROW(AnimatorController::fromJson(noCondition));  // it still has its exit time
    // Cuts from the already edited text, since stairsWith would start again from the full document
    // and bring the condition back.
    const std::string neither = [&] {
        std::string s = noCondition;
        const auto at = s.find("\"exitTime\": 0.5, ");
        // If the text were not found, erase would throw std::out_of_range, so a lost edit cannot
        // pass unnoticed.
        return s.erase(at, std::string("\"exitTime\": 0.5, ").size());
    }();
    try {
        AnimatorController::fromJson(neither);
        ADD_FAILURE() << "accepted a transition that could never be decided";
    } catch (const AnimatorControllerError& e) {
        EXPECT_NE(std::string(e.what()).find("layers[0].transitions[0]: needs a condition or an exit time"),
                  std::string::npos)
            << e.what();
    }
}

TEST(AnimatorController, ControllersBuiltInCodeAreCheckedTheSameWay) {
    AnimatorController c;
    c.name = "Code";
    AnimatorLayer base;
    base.name = "Base";
    // The only state, so 0 is the only valid index for a transition's ends.
    base.states.push_back(AnimatorState{.name = "Idle"});
    c.layers.push_back(base);
    // The exit time satisfies the rule that a transition needs a condition or an exit time, which
    // leaves the target 3 as the fault under test.
    c.layers[0].transitions.push_back(AnimatorTransition{.from = 0, .to = 3, .conditions = {}, .hasExitTime = true});
    EXPECT_THROW(AnimatorController::finish(c), AnimatorControllerError);
    // Repairs just the target in the same controller. A transition from a state to itself is
    // accepted.
    c.layers[0].transitions[0].to = 0;
    EXPECT_NO_THROW(AnimatorController::finish(c));
}

}  // namespace
}  // namespace eng::test
