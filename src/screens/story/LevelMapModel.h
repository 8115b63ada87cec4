#pragma once
// The big bosses' page and progress as plain values: which bosses a page of the level map shows, which node
// is current and which are greyed, and how far the player is from the next big boss.
#include <string>
#include <vector>

struct LevelMapModel {
    struct Node {
        int bossIndex = -1;
        int mapData = -1; // index into the template's map data; -1: a plain node
        bool current = false;
        bool grey = false;
    };

    // S: the first boss of the page that holds boss I (the one just beaten).
    static int StartIndex(int indexBigBoss, int nodes);
    // T: the place among the nodes that is marked current; the places before it are greyed.
    static int CurrentPlace(int indexBigBoss, int nodes) { return nodes > 0 ? indexBigBoss % nodes + 1 : 0; }
    // The shown nodes, in place order: one per boss from S on, at most `nodes`. A boss without map data gets a
    // plain node.
    static std::vector<Node> Page(int indexBigBoss, int nodes, const std::vector<std::string>& bossNames,
                                  const std::vector<std::string>& mapDataNames);
};

struct BigBossProgress {
    int period = 5;     // P
    int remainder = 0;  // R
    int levelsLeft = 5; // P - R
    float fill = 0.0f;  // F
    bool ready = false; // F is 1: the fight button shows

    static constexpr float BarWidth = 383.77f;

    static BigBossProgress Of(bool canShowFirstBoss, int levelCounterBigBoss);
};
