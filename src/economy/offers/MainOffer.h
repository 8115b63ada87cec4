#pragma once
// The main timed offer's shared rules: the pack of the day in an offer's 7-day cycle, the countdown text,
// and ending the offer once its pack was claimed. The main offer runs on the device's local clock.
#include <string>

#include "data/tables/ShowOfferInfo.h"
#include "framework/time/DateTime.h"

struct ShopPackInfo;

class MainOffer {
public:
    // The pack of today (DailyRewardManager::dayOfferPack, made 0 when negative, held within the cycle) for
    // an offer's level key; null when the level has no cycle.
    static const ShowOfferInfo* DayPack(const std::string& level);
    // The pack list's entry of a pack, or null.
    static const ShopPackInfo* PackInfo(const std::string& packageName);
    // The pack was claimed already (the claimed-pack record the claim fills).
    static bool IsPackClaimed(const std::string& packageName);
    // "HH:MM:SS" of what is left, hours 0..23 (whole days are not shown); anything not above 0 reads 00:00:00.
    static std::string CountdownText(const TimeSpan& left);
    static DateTime LocalNow() { return DateTime::Now(); }
    // The main offer's pack was claimed: the offer ends (stored as local now - 1 day, seen, bought, to change)
    // and the hub hides its offer button.
    static void EndMainOffer();
};
