#pragma once
// One stage's layout: how many lands of each special kind, and the castle's starting defence.

struct LayoutRecord {
    int mine = 0;
    int dungeon = 0;
    int vertical = 0;
    int horizontal = 0;
    int bomb = 0;
    int army = 0;
    int wizard = 0;
    int relics = 0;
    int lastblock = 0;

    bool operator==(const LayoutRecord&) const = default;
};
