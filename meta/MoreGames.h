#pragma once
// A button that opens the maker's page in the store (or another link set
// by scene content).
#include <string>

#include "engine/core/Component.h"

namespace meta {

class MoreGames : public eng::Component {
public:
    // Empty: the developer page of the platform's settings, filled in when
    // the component is created.
    std::string MoreGamesLink;

    void onCreate() override;
    void onFirstFrame() override;
    void MoreGameOpen();
};

}  // namespace meta
