#pragma once
// The hub's story row as plain values: how many dots, which one is current, which level each dot stands for
// and what it shows. LevelBossManager builds its dots from it; nothing here touches a scene object.
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ConfigPart.h"
#include "data/tables/ConfigShowNpcOnMatch.h"

class ConfigFightGift;

struct RowModel {
    static constexpr int BaseDots = 5;
    inline static const std::string ColourPassed = "#DB8B11";
    inline static const std::string ColourBoss = "#DD3848";
    inline static const std::string ColourWhite = "#FFFFFF";
    static constexpr float BossDotSize = 37.0f;
    static constexpr float PassedDotScale = 0.8f;

    enum class Kind { Passed, Current, Coming, BossPreview }; // BossPreview: the last item shows the next boss
    enum class Sprite { Keep, White, Current, Next, Gift };
    enum class Size { Native, Boss, Scaled }; // native, 37 x 37, native x 0.8

    struct Item {
        Kind kind = Kind::Coming;
        int levelIndex = -1; // the list index the dot stands for; -1 for the boss preview
        bool bossMark = false;
        bool giftMark = false;
        Sprite sprite = Sprite::Keep;
        std::string colour; // empty: the template's colour stays
        Size size = Size::Native;
        int previewPartId = -1; // the head shown in the item's part preview; -1 hides the preview
        bool arrow = false;
    };

    bool hidden = false;   // the story list is exhausted
    int levelNumber = 0;   // shown above the row
    int dotCount = BaseDots; // dots before the last item
    int levelCounter = 0;  // mLevelCounter
    int current = 0;       // C
    int startPreviewPartId = -1; // head of the last beaten Boss level's hero; -1 leaves the first item as it was
    std::vector<Item> items;     // the dots, then the last item

    // Dots come from one template and may lack a gift mark, as may the fixed last item.
    static RowModel Build(const std::vector<ConfigShowNpcOnMatchRecord>& levels, int progress,
                          const ConfigFightGift* gifts, const std::vector<ConfigPart>& parts, bool dotsHaveGift = true,
                          bool lastHasGift = true);

    // With `isPass` the nearest index before `level` of that kind, else the first at or after it; none when
    // there is none.
    static std::optional<size_t> GetConfigLevelBoss(const std::vector<ConfigShowNpcOnMatchRecord>& levels, int level,
                                                    bool isPass, eBossType bossType);
    // The first Head part of a hero, or -1.
    static int HeadPartOf(const std::vector<ConfigPart>& parts, int characterId);
};
