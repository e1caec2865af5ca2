// The settings files a player or an operator edits by hand: settings.json (window, volume),
// services.json (server addresses, answer cap) and ads.json (simulated advert network). The
// first byte picks the file.
#include "desktop/Settings.h"
#include "FuzzSupport.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/analytics/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantrel_fuzz::QuietLogs();
    if (size == 0) return 0;
    const std::string_view text = vantrel_fuzz::AsText(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            const auto file = vantrel_fuzz::WriteFile("settings.json", text);
            const engine::desktop::DesktopSettings s = engine::desktop::LoadSettings(file);
            engine::desktop::SaveSettings(file, s);
            break;
        }
        case 1:
            engine::LoadServiceSettings(vantrel_fuzz::WriteFile("services.json", text));
            break;
        default:
            engine::LoadAdSettings(vantrel_fuzz::WriteFile("ads.json", text));
            break;
    }
    return 0;
}
