#!/usr/bin/env python3
"""Writes every balance table under content/config: weapons (ZuanShiGouMai), progress
(ZuanShiQiang), fire records (weaponInfo), monster waves (Level) and bosses (BossInfo).

Run it after changing a number here: `python3 content/combat/make_tables.py`.

The economy, by the game's own rules:
- Base prices grow PRICE_GROWTH (2.1) per weapon level, a little over the 2 a merge is worth, so
  building a weapon from lower levels is never much cheaper than buying it (2.1^29 / 2^29 = 4
  over the whole range), and a sale (a tenth of the base price) never pays more than the
  cheapest build: 2.1^d / 10 < 2^d for every gap d up to 29.
- The HUD offers JinBi-1 and two levels below it. JinBi trails the best weapon by OFFER_LAG, so
  a step costs a few dozen purchases: gold, not the pace of tapping, sets the speed, and a
  rewarded advert for gold (twice the offered price) is worth a purchase or two, not a level.
  Every step the window moves up one fresh level, so prices never pile up into a wall, while
  PRICE_STEP makes the levels bought over and over dearer.
- Output grows OUTPUT_GROWTH per level, slower than prices, so each step takes a little longer
  than the one before (steps grow about 2.1/1.95 per level).
- Timed boxes hold half the best level; late in the game they are a small help.
Monster hit points follow the board the economy predicts at each game level: LEVEL_TIME says
when a level is reached, BEST_AT when a weapon level is, and a level's wave takes the predicted
board about as long as the gap to the next level; a boss takes that board 60 % of its fight
time, after a short wave that dies before the boss arrives.
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "config")
LEVELS = 300
# The boss comes with the 25th spawn call; the wave's rows must still be pending then, or a
# strong board clears the level before its boss.
BOSS_WAVE = 25

PRICE_FIRST = 8000      # gold, level 1
PRICE_GROWTH = 2.1
OUTPUT_FIRST = 5        # gold per second, level 1
OUTPUT_GROWTH = 1.96
PRICE_STEP = 1.05       # BeiShu: every purchase of a level raises its price this much
OFFER_LAG = 4           # JinBi = best weapon level - OFFER_LAG (at least 1)
DIAMOND_FIRST = 10      # arsenal diamond price of level 1, growing DIAMOND_GROWTH per level
DIAMOND_GROWTH = 1.3
NAMES = ["Pebble Pistol", "Tin Repeater", "Brass Scattergun", "Rivet Rifle", "Ember Carbine",
         "Hailstorm SMG", "Bramble Launcher", "Copperwire Sniper", "Thistle Mortar",
         "Gale Minigun", "Cinder Cannon", "Frostbite Railgun", "Quarry Howitzer", "Marsh Flamer",
         "Lantern Laser", "Harrow Rocket Pod", "Stormglass Beam", "Anvil Autocannon",
         "Wisp Swarm Launcher", "Breakwater Driver", "Ironbark Siege Gun", "Nightjar Arc Caster",
         "Basalt Disruptor", "Heron Plasma Lance", "Quill Spark Coil", "Granite Thunderer",
         "Solstice Ray", "Meridian Ion Cannon", "Aurora Annihilator", "Vantrel Sunforge"]
# When the no-advert profile reaches each best weapon level (seconds), from the simulator;
# between the points the level is interpolated in log time.
BEST_AT = [(0, 1), (47, 3), (383, 6), (903, 8), (1879, 10), (3408, 12), (6118, 14),
           (10482, 16), (17073, 18), (26409, 20), (39286, 22), (58485, 24), (82194, 26),
           (111354, 28), (146115, 30)]
# When game level n is reached (seconds): a wave sized for 35 s for each of the first 30 (they
# take about 45 s with the walk-in and the pause between levels, so a boss comes every four
# minutes while new weapons are still minutes apart), then each level about 1.9 % longer than
# the one before, to level LEVELS at about 40 h.
LEVEL_TIME_FIRST = 35.0
LEVEL_PACE_FROM = 30
CLEAR_AT_LEAST = 30.0  # seconds a wave takes at least: its monsters walk in
LEVEL_TIME_LAST = 40 * 3600.0
HIT_SHARE = 0.6  # of the shots that land
BOSS_TIME = 70.0
BOSS_WALK_IN = 12.0  # from its spawn point into range, boss speed included
BOSS_FIGHT_SHARE = 0.6

STRATEGY = ["ShootEffect.Normal"] * 5 + ["ShootEffect.CollisionShoot"] * 5 + \
    ["ShootEffect.Normal"] * 5 + ["ShootEffect.Laser"] * 5 + \
    ["ShootEffect.LaserLightning"] * 5 + ["ShootEffect.Swarm"] * 5
BULLET = ["cusp_yellow_small01"] * 5 + ["bullet_brass"] * 5 + \
    ["explode_fire", "explode_fire", "absorb_dark", "explode_fire", "absorb_dark"] + \
    ["laser_red"] * 5 + ["chain_blue"] * 5 + ["missile_green"] * 5
SUPER_BULLET = {"ShootEffect.Laser": "laser_red_super", "ShootEffect.LaserLightning": "chain_white",
                "ShootEffect.Swarm": "missile_gold"}
# The shot clips of the sound bank, named after the weapon levels they serve; levels past the
# last named one share its clip.
SHOT_CLIPS = ["lv1_2_8_11", "lv3", "lv4_7", "lv5", "lv6", "lv9_12", "lv10_13_16", "lv14", "lv15",
              "lv17", "lv18_20", "lv19", "lv21", "lv22", "lv23"]


def shot_clip(level):
    for clip in SHOT_CLIPS:
        if str(level) in clip[2:].split("_"):
            return clip
    return SHOT_CLIPS[-1]


RATE = {"ShootEffect.Normal": 2.0, "ShootEffect.CollisionShoot": 2.5, "ShootEffect.Laser": 5.0,
        "ShootEffect.LaserLightning": 1.5, "ShootEffect.Swarm": 0.6}
# Damage per shot scaled so every strategy gives the same damage per second per level: a chain
# strikes four monsters (the first and three jumps), a swarm launches six missiles per shot.
SHARE = {"ShootEffect.Normal": 1.0, "ShootEffect.CollisionShoot": 1.0, "ShootEffect.Laser": 1.0,
         "ShootEffect.LaserLightning": 1.0 / 4, "ShootEffect.Swarm": 1.0 / 6}


def dps(level):
    return 20.0 * 1.6 ** (level - 1)


def weapons():
    table = {}
    for lv in range(1, 31):
        wid = 1000 + 50 * (lv - 1)
        effect = STRATEGY[lv - 1]
        rate = RATE[effect]
        damage = dps(lv) / rate * SHARE[effect]
        # Lower levels turn into a swarm while boosted; the rest boost their own strategy.
        effect2 = "ShootEffect.Swarm" if lv <= 10 else effect
        bullet2 = SUPER_BULLET.get(effect2, BULLET[lv - 1])
        rate2 = RATE[effect2] * (1.0 if effect2 != effect else 2.0)
        damage2 = dps(lv) / RATE[effect2] * SHARE[effect2] * 1.5
        table[str(wid)] = {
            "id": str(wid), "bullet": BULLET[lv - 1], "effect": effect,
            "damage": round(damage, 1), "fireRate": rate, "audio": shot_clip(lv),
            "effect2": effect2, "damage2": round(damage2, 1), "fireRate2": rate2,
            "bullet2": bullet2}
    return table


def gold(value):
    """(mantissa, unit) of a gold amount, the mantissa as many digits as a GoldCount keeps."""
    unit = 0
    while value >= 1e6:
        value /= 1000.0
        unit += 1
    return int(value), unit


def offer_top(best):
    return max(1, best - OFFER_LAG)


def weapon_rows():
    rows = []
    for lv in range(1, 31):
        price = gold(PRICE_FIRST * PRICE_GROWTH ** (lv - 1))
        output = gold(round(OUTPUT_FIRST * OUTPUT_GROWTH ** (lv - 1)))
        resale = gold(PRICE_FIRST * PRICE_GROWTH ** (lv - 1) / 10)
        effect = STRATEGY[lv - 1]
        rows.append({"ZuanShiLv": lv, "ID": 1000 + 50 * (lv - 1), "MingCheng": NAMES[lv - 1],
                     "TuXiang": lv, "Atk": 10 + 3 * (lv - 1), "Spd": SPEED_BAR[effect] + lv,
                     "JinBiGouMai": price[0], "GouMaiDanWei": price[1], "BeiShu": PRICE_STEP,
                     "ZuanShGouMai": round(DIAMOND_FIRST * DIAMOND_GROWTH ** (lv - 1)),
                     "MiaoChan": output[0], "ChanChuDanWei": output[1],
                     "HuiShou": resale[0], "HuiWeiDanWei": resale[1]})
    return rows


def progress_rows():
    rows = []
    for best in range(1, 31):
        top = offer_top(best)
        box = max(1, best // 2)
        rows.append({"XulieID": best, "ZuanShiJiHuo": max(1, best - 1), "JiHuoFuDai": 0,
                     "JinBi": top, "ADS": min(top + 1, 29), "ZuanShiLv": min(top + 2, 30),
                     "DiaoluoZuiDi": box, "DiaoluoZuiGao": max(1, (best + 1) // 2),
                     "KuaiSu": 0})
    return rows


SPEED_BAR = {"ShootEffect.Normal": 45, "ShootEffect.CollisionShoot": 55, "ShootEffect.Laser": 70,
             "ShootEffect.LaserLightning": 40, "ShootEffect.Swarm": 30}


def best_at(seconds):
    for (t0, w0), (t1, w1) in zip(BEST_AT, BEST_AT[1:]):
        if seconds <= t1:
            if t0 <= 0:
                return w0 + (w1 - w0) * seconds / t1
            return w0 + (w1 - w0) * math.log(seconds / t0) / math.log(t1 / t0)
    return BEST_AT[-1][1]


def level_time(n):
    if n <= LEVEL_PACE_FROM:
        return LEVEL_TIME_FIRST * (n - 1)
    start = LEVEL_TIME_FIRST * (LEVEL_PACE_FROM - 1)
    growth = (LEVEL_TIME_LAST / start) ** (1.0 / (LEVELS - LEVEL_PACE_FROM))
    return start * growth ** (n - LEVEL_PACE_FROM)


def positions(best):
    # Firing positions 11-15 come with weapon levels 1, 2, 4, 7 and 10; 16 and 17 are bought.
    return 1 + sum(best >= w for w in (2, 4, 7, 10))


def board_dps(best):
    """Damage per second that lands from the board of a player whose best weapon is `best`:
    the line holds the best and the levels just below it, on average 1.5 levels down."""
    return positions(int(best)) * dps(max(1.0, best - 1.5)) * HIT_SHARE


def main():
    with open(os.path.join(OUT, "weaponInfo.json"), "w") as f:
        json.dump(weapons(), f, indent=1)
        f.write("\n")
    for name, rows in (("ZuanShiGouMai.json", weapon_rows()),
                       ("ZuanShiQiang.json", progress_rows())):
        with open(os.path.join(OUT, name), "w") as f:
            f.write("[\n" + ",\n".join(json.dumps(r) for r in rows) + "\n]\n")
    kinds = ["Zombie", "Mummy", "Orc"]
    names = {"Zombie": "zombie", "Mummy": "mummy", "Orc": "orc"}
    speed = {"Zombie": 1.6, "Mummy": 1.3, "Orc": 2.0}
    levels, bosses = [], []
    for n in range(1, LEVELS + 1):
        board = board_dps(best_at(level_time(n)))
        count = min(10 + n // 8, 24)
        # The wave takes the predicted board about as long as the gap to the next level, and at
        # least as long as its monsters take to walk in.
        clear = max(level_time(n + 1) - level_time(n), CLEAR_AT_LEAST)
        hp = max(20, int(board * clear / count))
        if n % 5 == 0:
            # Boss levels: a short wave that the board kills as it comes, so the boss does not
            # walk in behind it while its clock runs.
            count = BOSS_WAVE
            hp = max(10, int(board * 1.2 * 0.25))
        a, b = kinds[n % 3], kinds[(n + 1) % 3]
        first = count * 2 // 3
        for k, (kind, num, mul) in enumerate([(a, first, 1.0), (b, count - first, 1.3)]):
            levels.append({"XulieID": n * 10 + k + 1, "Level": n, "MingCheng": names[kind],
                           "MoXing": kind, "Shuliang": num, "HP": str(int(hp * mul)),
                           "YiDong": round(speed[kind] + min(n, 100) * 0.004, 3), "AI": 0})
        if n % 5 == 0:
            fight = (BOSS_TIME - BOSS_WALK_IN) * BOSS_FIGHT_SHARE
            boss_hp = int(board * fight)
            kind = kinds[(n // 5) % 3]
            bosses.append({"XulieID": 10000 + n, "Level": n, "Time": BOSS_TIME,
                           "MingCheng": "boss " + names[kind], "MoXing": kind, "Shuliang": 1,
                           "HP": str(boss_hp), "DiaoLuo": 5 + n // 5, "YiDong": 1.2, "AI": 0})
    for name, rows in (("Level.json", levels), ("BossInfo.json", bosses)):
        with open(os.path.join(OUT, name), "w") as f:
            f.write("[\n" + ",\n".join(json.dumps(r) for r in rows) + "\n]\n")


if __name__ == "__main__":
    main()
