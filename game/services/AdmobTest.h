#pragma once
// Debug hooks for two buttons: an interstitial, and a rewarded advert labelled "Test".
#include "engine/core/Component.h"

namespace vantrel {

class AdmobTest : public engine::Component {
  public:
    AdmobTest() = default;
    AdmobTest(const AdmobTest& other) : engine::Component(other) {}

    void ShowIn();
    void ShowVideo();
};

}  // namespace vantrel
