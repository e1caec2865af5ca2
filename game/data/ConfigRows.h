#pragma once
// Rows of the balance tables, filled from the JSON files by property name. Columns marked
// "not read" are carried so that the files round-trip, but no part of the game uses them.
#include <string>

namespace vantrel {

// Weapon table, one row per weapon level.
struct ZuanShiGouMai {
    int ZuanShiLv = 0;  // weapon level 1-30, the key
    int ID = 0;         // weapon id of the fire records
    std::string MingCheng;
    int TuXiang = 0;  // icon sprite name and "wuqi/" model number
    int Atk = 0;      // panel bars, out of 100
    int Spd = 0;
    int JinBiGouMai = 0;  // base gold price = GoldCount(JinBiGouMai, GouMaiDanWei)
    int GouMaiDanWei = 0;
    double BeiShu = 0.0;   // price factor per purchase with gold
    int ZuanShGouMai = 0;  // diamond price
    int MiaoChan = 0;      // gold per second = GoldCount(MiaoChan, ChanChuDanWei)
    int ChanChuDanWei = 0;
    int HuiShou = 0;       // not read
    int HuiWeiDanWei = 0;  // not read
};

// Progress table, one row per highest weapon level reached.
struct ZuanShiQiang {
    int XulieID = 0;        // highest weapon level 1-30, the key
    int ZuanShiJiHuo = 0;   // not read
    int JiHuoFuDai = 0;     // not read
    int JinBi = 0;          // levels 1..JinBi sell for gold
    int ADS = 0;            // JinBi+1..ADS for an advert
    int ZuanShiLv = 0;      // ADS+1..ZuanShiLv for diamonds
    int DiaoluoZuiDi = 0;   // timed box level, half of the drops
    int DiaoluoZuiGao = 0;  // the other half
    int KuaiSu = 0;         // not read
};

// Board layout, one row per slot in slot-number order: the merge slots, then the firing
// positions. The number names the slot's scene object and its saved keys.
struct BoardSlot {
    int Slot = 0;      // slot number from 1, the key
    std::string Kind;  // "merge" or "firing"
    double X = 0.0;    // where it stands on the board
    double Z = 0.0;
    std::string Unlock;  // firing positions: "start", "weaponLevel" or "diamonds"
    int Value = 0;       // the weapon level or the diamond price that Unlock names
};

// Airdrop wheel segment.
struct Kongtouxiang {
    int Xulie = 0;   // segment 1-6, the key
    int Wupin = 0;   // not read
    int Beishu = 0;  // gold income multiplier
    int Gailu = 0;   // chance in percent
};

// Lucky wheel segment.
struct ZhuJieMian {
    int Xulie = 0;     // segment 1-6, the key
    int Wupin = 0;     // 1 gold, 2 four boxes, 3 fire speed-up, 4 diamonds, other: x5 income
    int Shuliang = 0;  // diamonds for kind 4
    int Beishu = 0;    // not read
    int Second = 0;    // seconds of output for kind 1
    int Gailu = 0;     // chance in percent
};

}  // namespace vantrel
