/*
 * Holds a complete input action description as JSON text in one compile-time constant, so that it
 * can be parsed without reading a file. Control reaches an action by name: each entry of
 * "bindings" names the action it drives, and that name has to match an entry of "actions".
 * Pressing W therefore leads from "<Keyboard>/w" through the part "up" to "Direction". The
 * identifiers take no part in this linking, but have to differ across maps, actions and bindings.
 */
#pragma once
// The flight controls' action description: one map "Plane" with the actions
// "Direction" (a W/A/S/D 2D-vector composite) and "Touch" (a tap on the
// touch screen), written as the game's wrapper hands it to the parser.
namespace eng::test {

// Order matters in "bindings": the entry with isComposite opens the 2D vector and the four
// isPartOfComposite entries after it belong to it, so a part moved ahead of it would follow no
// composite and be refused. The part names up, down, left and right pick the direction. The nine
// ids (1 map + 2 actions + 6 bindings) are all different, so a copied entry needs a new one. The
// raw string ends only at its )json" delimiter, so the quotes inside need no escaping. inline lets
// several source files include the header and share one constant.
inline constexpr const char* kPlaneInputsJson = R"json({
    "name": "PlaneInputs",
    "maps": [
        {
            "name": "Plane",
            "id": "6c1f0b9e-2a51-4d6e-9b0c-4f2d8e5a7c10",
            "actions": [
                {
                    "name": "Direction",
                    "type": "Value",
                    "id": "a3d7e2c4-81b6-4f39-a5e0-7c9b2d4f6e81",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Touch",
                    "type": "Button",
                    "id": "f0e9d8c7-b6a5-4948-8372-6150a4b3c2d1",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "Tap",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "2D Vector",
                    "id": "11a2b3c4-d5e6-4f70-8192-a3b4c5d6e7f8",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Direction",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "22b3c4d5-e6f7-4081-92a3-b4c5d6e7f809",
                    "path": "<Keyboard>/w",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Direction",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "33c4d5e6-f708-4192-a3b4-c5d6e7f8091a",
                    "path": "<Keyboard>/s",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Direction",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "44d5e6f7-0819-42a3-b4c5-d6e7f8091a2b",
                    "path": "<Keyboard>/a",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Direction",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "55e6f708-192a-43b4-c5d6-e7f8091a2b3c",
                    "path": "<Keyboard>/d",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Direction",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "66f70819-2a3b-44c5-d6e7-f8091a2b3c4d",
                    "path": "<Touchscreen>/Press",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Touch",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": []
})json";

}  // namespace eng::test
