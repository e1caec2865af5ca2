// One saved value as a damaged or hand-edited save could hold it: the first byte picks the key
// and how the value was written (int, float or text), the rest is the value. It is then read
// back through the saved store and the game's accessors, as a start would read it.
#include "FuzzSupport.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"
#include "game/core/GoldCount.h"
#include "game/data/Prefs.h"

#include <array>
#include <cstring>
#include <stdexcept>

using vantrel::Prefs;

namespace {

constexpr std::array<const char*, 18> kKeys = {
    "UserJB",          "UserJBUnit",          "UserZS",
    "UserWeaponLevel", "UserLevel",           "Versions",
    "guide",           "OldLoginTime",        "FreeGetZS",
    "FreeGetZSADSNum", "CheckInOldLoginTime", "CheckInCount",
    "WeaponGold7",     "WeaponGoldCount7",    "BoxWeaponLevel3",
    "BoxHaveMan12",    "WeaponGold30",        "BoxWeaponLevel11"};

void ReadEverything() {
    (void)Prefs::UserJB().ToShowString();
    (void)Prefs::UserZS();
    (void)Prefs::UserWeaponLevel();
    (void)Prefs::UserLevel();
    (void)Prefs::Versions();
    (void)Prefs::Guide();
    (void)Prefs::OldLoginTime();
    (void)Prefs::FreeGetZS();
    (void)Prefs::FreeGetZSADSNum();
    (void)Prefs::CheckInOldLoginTime();
    (void)Prefs::CheckInCount();
    for (int id : {7, 30}) {
        const std::string price = Prefs::GetWeaponGold(id);
        if (!price.empty()) (void)vantrel::GoldCount(price).ToShowString();
        (void)Prefs::GetWeaponGoldCount(id);
    }
    for (int id : {3, 11, 12}) {
        (void)Prefs::GetBoxWeaponLevel(id);
        (void)Prefs::GetBoxHaveMan(id);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantrel_fuzz::QuietLogs();
    if (size == 0) return 0;
    const char* key = kKeys[data[0] % kKeys.size()];
    const int kind = (data[0] / kKeys.size()) % 3;
    const std::string value(vantrel_fuzz::AsText(data + 1, size - 1));

    // Written into a real save file and read back by a fresh start of the store.
    const auto file = vantrel_fuzz::WriteFile("save.db", "");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path part = file;
        part += suffix;
        std::filesystem::remove(part);
    }
    {
        auto store = engine::OpenSqliteStore(file);
        if (!store) return 0;
        if (kind == 0) {
            int i = 0;
            std::memcpy(&i, value.data(), std::min(value.size(), sizeof i));
            store->SetInt(key, i);
        } else if (kind == 1) {
            float f = 0.0f;
            std::memcpy(&f, value.data(), std::min(value.size(), sizeof f));
            store->SetFloat(key, f);
        } else {
            store->SetString(key, value);
        }
    }
    engine::WorldOptions options;
    options.store = engine::OpenSqliteStore(file);
    if (!options.store) return 0;
    engine::World world(std::move(options));
    try {
        ReadEverything();
    } catch (const std::exception&) {
        // Refused by design: the engine logs what a component throws and that operation stops.
    }
    return 0;
}
