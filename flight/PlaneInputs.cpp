#include "flight/PlaneInputs.h"

namespace flight {

const std::string_view PlaneInputs::kDescription = R"json({
    "name": "PlaneInputs",
    "maps": [
        {
            "name": "Plane",
            "id": "9422c33c-4589-400b-9037-9e93e54d41fd",
            "actions": [
                {
                    "name": "Direction",
                    "type": "Value",
                    "id": "91475966-9ca3-4df3-a21a-3ee858623c3c",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Touch",
                    "type": "Button",
                    "id": "9a98f0f4-3361-4e56-a092-1805985f5718",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "Tap",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "2D Vector",
                    "id": "3bd916dc-48a4-47d5-94c9-d5ce5046f9d2",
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
                    "id": "5f54ced4-7ab4-413d-b095-323802878b55",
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
                    "id": "4105bfdd-2398-4ba6-9453-0275ee8868a2",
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
                    "id": "2528258f-5596-49e5-b1f8-1e81dadfef37",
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
                    "id": "54248b42-5dc4-48d7-80bf-86a2d1f46149",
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
                    "id": "d8c6045b-b124-46c3-bc63-0234ae3df041",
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

PlaneInputs::PlaneInputs(const eng::InputSystem* input)
    : asset_(eng::InputActionAsset::fromJson(kDescription, input)),
      plane_(&asset_.findMap("Plane")),
      direction_(&plane_->findAction("Direction")),
      touch_(&plane_->findAction("Touch")) {}

}  // namespace flight
