#!/usr/bin/env python3
"""Writes the combat tables under content/config from the balance curve.

Weapon damage grows 1.6x per weapon level; a level's monster hit points are set so that five
weapons of the level a player typically holds there (from the economy run: level 5 within a
minute, 10 near game level 38, 20 near game level 200) clear its wave in about a minute, and a
boss takes about 40% of its time limit.
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "config")
LEVELS = 200
BOSS_WAVE = 28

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
# Damage per shot scaled so every strategy gives about the same damage per second per level
# (a chain strikes four monsters, a swarm launches six missiles).
SHARE = {"ShootEffect.Normal": 1.0, "ShootEffect.CollisionShoot": 1.0, "ShootEffect.Laser": 1.0,
         "ShootEffect.LaserLightning": 0.5, "ShootEffect.Swarm": 0.6}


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


def weapon_level_at(n):
    if n <= 5:
        return 3 + n * 0.4
    if n <= 38:
        return 5 + 5 * math.log(n / 5) / math.log(38 / 5)
    return 10 + 10 * math.log(n / 38) / math.log(200 / 38)


def main():
    with open(os.path.join(OUT, "weaponInfo.json"), "w") as f:
        json.dump(weapons(), f, indent=1)
        f.write("\n")
    kinds = ["Zombie", "Mummy", "Orc"]
    names = {"Zombie": "zombie", "Mummy": "mummy", "Orc": "orc"}
    speed = {"Zombie": 1.6, "Mummy": 1.3, "Orc": 2.0}
    levels, bosses = [], []
    for n in range(1, LEVELS + 1):
        w = weapon_level_at(n)
        count = min(10 + n // 8, 24)
        if n % 5 == 0:
            # The boss comes with the 25th spawn call; the wave's own rows must still be
            # pending then, or a strong board clears the level before its boss.
            count = BOSS_WAVE
        wave_hp = 5 * dps(w) * 0.6 * 60  # five weapons, 60% of shots land, one minute
        hp = max(20, int(wave_hp / count))
        a, b = kinds[n % 3], kinds[(n + 1) % 3]
        first = count * 2 // 3
        for k, (kind, num, mul) in enumerate([(a, first, 1.0), (b, count - first, 1.3)]):
            levels.append({"XulieID": n * 10 + k + 1, "Level": n, "MingCheng": names[kind],
                           "MoXing": kind, "Shuliang": num, "HP": str(int(hp * mul)),
                           "YiDong": speed[kind] + min(n, 100) * 0.004, "AI": 0})
        if n % 5 == 0:
            limit = 60 + min(n, 100) * 0.3
            boss_hp = int(5 * dps(w) * 0.6 * limit * 0.4)
            kind = kinds[(n // 5) % 3]
            bosses.append({"XulieID": 10000 + n, "Level": n, "Time": limit,
                           "MingCheng": "boss " + names[kind], "MoXing": kind, "Shuliang": 1,
                           "HP": str(boss_hp), "DiaoLuo": 5 + n // 5, "YiDong": 1.2, "AI": 0})
    for name, rows in (("Level.json", levels), ("BossInfo.json", bosses)):
        with open(os.path.join(OUT, name), "w") as f:
            f.write("[\n" + ",\n".join(json.dumps(r) for r in rows) + "\n]\n")


if __name__ == "__main__":
    main()
