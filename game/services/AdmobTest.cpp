/*
 * Forwards two button actions to the shared ServicesManager; while no instance exists, a press
 * does nothing.
 */
#include "game/services/AdmobTest.h"

#include "game/services/ServicesManager.h"

namespace vantrel {

void AdmobTest::ShowIn() {
    if (ServicesManager* ads = ServicesManager::instance.Get()) ads->ShowInterstitialAdmob();
}

void AdmobTest::ShowVideo() {
    if (ServicesManager* ads = ServicesManager::instance.Get())
        ads->ShowRewardedAd("Test", nullptr, nullptr);
}

}  // namespace vantrel
