"""The economy's tables: the daily reward track, the daily tasks, the battle-pass seasons, the offers and the
main offer's pack cycle, the fight gifts and the coin flight.

Called from generate_content.py with its writers and the roster's parts, story levels and big bosses; writes
only through `write`, so a rerun reproduces every file.
"""

NONE = {"_Type": -1, "_Amount": 0}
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

    coin_unlock = of_kind("Coin")
    offers = []
    popup_cycle = [1, 0, 9, 2, 3, 9, 1, 0, 2, 9]
    for i in range(10):
        pt = popup_cycle[i]
        items = []
        if pt != 9:
            items.append({"rewards": [{"rewardType": 1, "value": str(coin_unlock[i]), "percent": 0},
                                      {"rewardType": 0, "value": "500", "percent": 0}]})
            items.append({"rewards": [{"rewardType": 0, "value": str(300 + 100 * i), "percent": 0}]})
            items.append({"rewards": [{"rewardType": 2, "value": "HP", "percent": 0}]})
        offers.append({"level": str(i + 1), "popupType": pt, "duration": "", "price": str(1 + i % 3),
                       "priceChina": str(1 + i % 3), "description": f"OFFER_LEVEL_{i + 1}", "homeIcon": "icon_offer_level",
                       "scale": 1.0, "isFreeFirstItem": pt == 3, "percents": [50, 30, 20] if pt == 3 else [],
                       "items": items})
    write("DataTable/ConfigOffer.json", table(23, "level", offers))

    main_types = [4, 6, 7, 8, 10, 4]
    mains = []
    for i, pt in enumerate(main_types):
        mains.append({"level": f"main_{i + 1}", "popupType": pt, "duration": "3.00:00:00", "price": str(3 + i % 2),
                      "priceChina": str(3 + i % 2), "description": f"OFFER_MAIN_{i + 1}", "homeIcon": "icon_offer_main",
                      "scale": 1.0, "isFreeFirstItem": False, "percents": [],
                      "items": [{"rewards": [{"rewardType": 1, "value": str(coin_unlock[(i * 3) % len(coin_unlock)]), "percent": 0},
                                             {"rewardType": 0, "value": "800", "percent": 0}]},
                                {"rewards": [{"rewardType": 0, "value": str(1000 + 250 * i), "percent": 0}]},
                                {"rewards": [{"rewardType": 3, "value": str(1 + i), "percent": 0}]}]})
    write("DataTable/ConfigOfferMain.json", table(24, "level", mains))

    packs = ["starterpack", "universalpack", "monterpack", "comicpack", "commonpack", "weaponpack"]
    write("DataTable/ConfigShowOffer.json", table(25, "level", [
        {"level": m["level"], "listOfferInfo": [{"packageName": packs[(i + d) % len(packs)], "canShowPriceAds": d % 2 == 0}
                                                for d in range(7)]} for i, m in enumerate(mains)]))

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
