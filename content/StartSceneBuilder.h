#pragma once
// Build index 0, from scenes/start.json: where the app begins.
//   "Consent Canvas"   the backdrop and "Consent Panel" (GameInitializer),
//                      with "Accept Button" and "Decline Button"; once
//                      consent is stored the panel hides itself and the
//                      loader moves on to build index 1 at once
//   "Scene Loader"     the persistent SceneLoader on its own canvas, drawn
//                      above everything; its "Loading Panel" covers the
//                      screen and takes every pointer while a load runs, with
//                      "Loading Bar" (LoadingSlider) and "Percentage"
//                      (PersentageText)
//   "No Network"       the persistent CheckInternetConnection on a canvas of
//                      its own, with its "No Network Panel"
// and the game's services (GameServicesBuilder.h).
#include <memory>

#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kConsentPanelName = "Consent Panel";
inline constexpr const char* kAcceptButtonName = "Accept Button";
inline constexpr const char* kDeclineButtonName = "Decline Button";
inline constexpr const char* kSceneLoaderName = "Scene Loader";
inline constexpr const char* kLoadingPanelName = "Loading Panel";
inline constexpr const char* kNoNetworkName = "No Network";
// Above every scene's canvases and the HUD; the ad overlay draws above all UI.
inline constexpr int kLoadingSortOrder = 1000;
inline constexpr int kNoNetworkSortOrder = 900;

class StartSceneBuilder {
public:
    StartSceneBuilder(std::shared_ptr<const ContentLibrary> library, const StartSceneData& data)
        : library_(std::move(library)), data_(data) {}

    void build(eng::Scene& scene) const;

    // For a run that starts in a later scene (the command line's --scene):
    // puts the start scene's persistent loader into `scene`, so that its loads
    // show the loading panel like every other. Nothing when the build list
    // has no start scene or a loader already exists.
    static void addSceneLoader(eng::Scene& scene, const ContentLibrary& library);

private:
    std::shared_ptr<const ContentLibrary> library_;
    StartSceneData data_;
};

}  // namespace content
