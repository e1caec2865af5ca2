#pragma once
// Debug hooks for two buttons: an interstitial, and a rewarded advert labelled "Test".
#include "engine/core/Component.h"

namespace vantrel {

class AdmobTest : public engine::Component {
  public:
    AdmobTest() = default;

    void ShowIn();
    void ShowVideo();
};

}  // namespace vantrel
