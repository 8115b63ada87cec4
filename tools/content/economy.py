"""The economy's tables: the daily reward track, the daily tasks, the battle-pass seasons, the offers and the
main offer's pack cycle, the shop's pack list, the fight gifts and the coin flight.

Called from generate_content.py with its writers and the roster's parts, story levels and big bosses; writes
only through `write`, so a rerun reproduces every file.
"""

NONE = {"_Type": -1, "_Amount": 0}
OFFER = dict(Coin=0, Part=1, Booster=2, Char=3, Ads=4)
POPUP = dict(REWARD=0, PART_OFFER=1, REWARD_1=2, REWARD_2=3, REWARD_4=4, REWARD_5=5, REWARD_6=6, REWARD_7=7,
             REWARD_8=8, NONE=9, REWARD_000=10)
BOOSTERS = ["HPBOOST", "DMGBOOST", "MPBOOST", "JSBOOST"]


def generate(write, table, reward, v2, parts, levels, bosses, unlock, first_part):
    def of_kind(kind):
        return [p["partId"] for p in parts if p["unlockType"] == unlock[kind]]

    # Seven days; days 3 and 7 (the special day) add a part, given as coins to a player who owns it.
    daily_parts = of_kind("DailyReward")
    days = []
    for d in range(7):
        with_part = d in (2, 6)
        days.append({"rewardGold": reward("COIN", 100 * (d + 1)),
                     "rewardPart": reward("PART", daily_parts[d % len(daily_parts)]) if with_part else NONE,
                     "rewardAlternative": reward("COIN", 250 * (d + 1)) if with_part else NONE,
                     "isSpecial": d == 6})
    write("DataTable/ConfigDailyReward.json", table(20, "", days))

    # Row i is the task of type i. A task grants one thing: its coins, or its part (coins when owned), so a
    # row with a part has no coins to show. The special task's target is the other tasks.
    mission_parts = of_kind("DailyMisson")
    tasks = [("DAILY_TASK_WIN_BATTLE", 3, reward("COIN", 150), None),
             ("DAILY_TASK_WATCH_ADS", 2, reward("COIN", 100), None),
             ("DAILY_TASK_DEFEAT_HERO", 1, None, mission_parts[0]),
             ("DAILY_TASK_COMPLETE_ALL", 3, None, mission_parts[1])]
    write("DataTable/ConfigDailyTask.json", table(21, "taskType", [
        {"description": d, "id": i, "taskType": i, "targetPointReward": target, "rewardGold": gold or NONE,
         "rewardPart": reward("PART", part) if part is not None else NONE,
         "rewardAlternative": reward("COIN", 400) if part is not None else NONE}
        for i, (d, target, gold, part) in enumerate(tasks)]))

    # Ten columns per big boss: two ad gifts (coins and a booster), a free level gift (coins, a booster or,
    # in columns 5 and 10, a battle-pass part) and, in the last column, the grand reward.
    bp_parts = of_kind("BattlePass")
    bp = []
    for season, boss in enumerate(bosses):
        for col in range(10):
            if col in (4, 9):
                level_gift = reward("PART", bp_parts[(2 * season + col // 5) % len(bp_parts)])
            elif col % 2 == 0:
                level_gift = reward("COIN", 150 + 50 * col)
            else:
                level_gift = reward(BOOSTERS[(col // 2 + season) % 4], 1)
            bp.append({"nameBigBoss": boss[0], "limitTime": "7:0", "id": season,
                       "listRewardDataAds": [reward("COIN", 100 + 40 * col), reward(BOOSTERS[(col + season) % 4], 1 + col // 5)],
                       "rewardDataLevel": level_gift,
                       "listRewardDataGrand": [reward("COIN", 2000 + 500 * season), reward(BOOSTERS[season % 4], 3)],
                       "tagetProgress": col + 1})
    write("DataTable/ConfigBattlePassNew.json", table(22, "id", bp))

    # Level offers, one row per story level of the first ten; each layout has a panel (NONE: no offer).
    coin_unlock = of_kind("Coin")

    def entry(kind, value):
        return {"rewardType": OFFER[kind], "value": str(value), "percent": 0}

    def item(*entries):
        return {"rewards": [entry(k, v) for k, v in entries]}

    def offer_row(level, layout, items, percents=(), free_first=False, description="", duration="", price=""):
        return {"level": level, "popupType": POPUP[layout], "duration": duration, "price": price, "priceChina": price,
                "description": description, "homeIcon": "icon_offer_level" if not duration else "icon_offer_main",
                "scale": 1.0, "isFreeFirstItem": free_first, "percents": list(percents), "items": items}

    part = lambda n: coin_unlock[n % len(coin_unlock)]
    offers = []
    for i, layout in enumerate(["PART_OFFER", "REWARD", "NONE", "REWARD_1", "REWARD_2", "NONE", "PART_OFFER",
                                "REWARD", "REWARD_1", "NONE"]):
        level, desc = str(i + 1), f"OFFER_LEVEL_{i + 1}"
        if layout == "PART_OFFER":
            items = [item(("Part", part(i)), ("Coin", 900)), item(("Part", part(i + 1)), ("Coin", 500), ("Ads", 1)),
                     item(("Part", part(i + 2)), ("Coin", 1200))]
            offers.append(offer_row(level, layout, items, description=desc))
        elif layout in ("REWARD", "REWARD_2"):
            items = [item(("Coin", 300 + 50 * i)), item(("Part", part(i))), item(("Booster", "HP"))]
            percents = [20, 50, 30] if layout == "REWARD" else [50, 30, 20]
            offers.append(offer_row(level, layout, items, percents, free_first=layout == "REWARD_2", description=desc))
        elif layout == "REWARD_1":
            prizes = [("Coin", 100), ("Part", part(i)), ("Coin", 300), ("Booster", "DMG"), ("Coin", 500),
                      ("Booster", "HP"), ("Coin", 200), ("Part", part(i + 3)), ("Coin", 1000), ("Booster", "MP")]
            offers.append(offer_row(level, layout, [item(p) for p in prizes], [15, 5, 15, 10, 10, 10, 15, 5, 5, 10],
                                    description=desc))
        else:
            offers.append(offer_row(level, layout, [], description=desc))
    write("DataTable/ConfigOffer.json", table(23, "level", offers))

    # The main offer's rotation: pack-of-the-day layouts only, each with a hero or a part to show on the hub.
    mains = []
    for i, layout in enumerate(["REWARD_4", "REWARD_6", "REWARD_7", "REWARD_8", "REWARD_4", "REWARD_7"]):
        prize = item(("Char", 1 + i)) if layout == "REWARD_4" else item(("Part", part(3 * i)), ("Coin", 800))
        items = [prize] if layout in ("REWARD_4", "REWARD_6") else [
            item(("Part", part(3 * i)), ("Coin", 800)), item(("Coin", 1000 + 250 * i)), item(("Char", 1 + i))]
        mains.append(offer_row(f"main_{i + 1}", layout, items, description=f"OFFER_MAIN_{i + 1}",
                               duration="3.00:00:00", price=str(3 + i % 2)))
    write("DataTable/ConfigOfferMain.json", table(24, "level", mains))

    cycle = ["starterpack", "universalpack", "monterpack", "comicpack", "commonpack", "weaponpack"]
    write("DataTable/ConfigShowOffer.json", table(25, "level", [
        {"level": m["level"], "listOfferInfo": [{"packageName": cycle[(i + d) % len(cycle)], "canShowPriceAds": d % 2 == 0}
                                                for d in range(7)]} for i, m in enumerate(mains)]))

    # The shop's pack list: the packs of the cycle and the shop, the remove-ads pack and the gold items. A
    # pack's contents are what the claim for rewarded ads grants.
    heroes = {"monterpack": 8, "comicpack": 12, "weaponpack": 16}
    def pack(name, title, icon, contents, bonus, price):
        return {"packageName": name, "rewards": [{"name": n, "amount": a} for n, a in contents],
                "bonus": reward("COIN", bonus), "priceAds": price, "title": title, "icon": icon}
    packs = [
        pack("starterpack", "PACK_STARTER", "icon_pack_starter", [("part", part(7)), ("gold", 2000)], 500, 3),
        pack("universalpack", "PACK_UNIVERSAL", "icon_pack_universal", [("universalpack", 1)], 3000, 10),
        pack("monterpack", "PACK_MONSTER", "icon_pack_monster", [("character", heroes["monterpack"])], 1000, 5),
        pack("comicpack", "PACK_COMIC", "icon_pack_comic", [("character", heroes["comicpack"])], 1000, 5),
        pack("commonpack", "PACK_COMMON", "icon_pack_common", [("part", part(9)), ("part", part(10)), ("gold", 1000)],
             300, 4),
        pack("weaponpack", "PACK_WEAPON", "icon_pack_weapon", [("character", heroes["weaponpack"])], 1500, 6),
        pack("removeads", "PACK_REMOVE_ADS", "icon_pack_removeads", [("removeads", 1)], 0, 5),
        pack("gold01", "GOLD_FREE", "coin_pile_1", [("gold", 50)], 30, 1),
        pack("gold02", "GOLD_SMALL", "coin_pile_2", [("gold", 500)], 50, 2),
        pack("gold03", "GOLD_MEDIUM", "coin_pile_3", [("gold", 1500)], 200, 4),
        pack("gold04", "GOLD_LARGE", "coin_pile_4", [("gold", 4000)], 800, 8),
    ]
    write("DataTable/ShopPackList.json", {"packs": packs})

    gifts = []
    for n, lvl in enumerate([3, 6, 10, 15, 20, 25]):
        hero = levels[lvl - 1]["characterId"]
        gifts.append({"level": lvl, "rewardData": reward("PART", first_part(hero) + 2),
                      "rewardDataAlternative": reward("COIN", 400 + 100 * n)})
    write("DataTable/ConfigFightGift.json", table(26, "level", gifts))

    coins = []
    for target, count in [(0, 5), (50, 8), (200, 12), (1000, 16)]:
        coins.append({"targetAmount": target, "areaRandomSpawnInitX": v2(-120, 120), "areaRandomSpawnInitY": v2(-80, 80),
                      "areaRandomPosMiddleMoveX": v2(-300, 300), "areaRandomPosMiddleMoveY": v2(100, 350),
                      "randomPlusScale": v2(0, 0.3),
                      "listMoveCoinInfo": [{"randomDelaySpawn": v2(0.1 + 0.02 * k, 0.15 + 0.02 * k), "randomSpeed": v2(1.1, 1.6)}
                                           for k in range(count)]})
    write("DataTable/ConfigMoveCoin.json", table(27, "targetAmount", coins, lengthSpawnAwake=16,
                                                 durationCounterCurrency=1.2))
