#pragma once
// Saved user identity from the reporting server and the advert levels it hands out. Each value is
// read from the store on first use and then cached; a setter writes store and cache together.
// The caches belong to the world whose store they came from.
#include <string>

namespace vantrel {

class PrefsAds {
  public:
    PrefsAds() = delete;

    static std::string UserID();  // "" until the server registered the user
    static void SetUserID(const std::string& value);
    static std::string UserName();
    static void SetUserName(const std::string& value);
    static int LoseAdLevel();  // 5 until the server says otherwise
    static void SetLoseAdLevel(int value);
    static int WinAdLevel();  // 4 until the server says otherwise
    static void SetWinAdLevel(int value);
};

}  // namespace vantrel
